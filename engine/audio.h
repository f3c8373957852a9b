// Sound on 32 numbered channels. The rules live here; a Mixer backend makes the noise.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/clock.h"

namespace engine {

// A decoded sound. `label` is how traces and dumps name it (its file under the sound folder).
struct Sound {
  std::string path;
  std::string label;
  double lengthMs = 0;
  std::shared_ptr<void> data;  // backend samples
};

using SoundHandle = std::shared_ptr<Sound>;

// What a backend provides. Channels are 1..kChannels. `playing` is true while the channel
// produces sound or is paused mid-sound.
class Mixer {
 public:
  virtual ~Mixer() = default;
  virtual bool decode(Sound& sound) = 0;  // fills lengthMs and data; false if unreadable
  virtual void play(int channel, const Sound& sound, int loops, double fadeInMs) = 0;
  virtual void halt(int channel) = 0;
  virtual void pause(int channel) = 0;
  virtual void resume(int channel) = 0;
  virtual void rewind(int channel) = 0;
  virtual void setVolume(int channel, double volume) = 0;
  virtual void setMasterVolume(double volume) = 0;
  virtual bool playing(int channel) const = 0;
  virtual void update(Micros now) = 0;  // the frame's audio step
  virtual void release(Sound& sound) = 0;
};

class Audio {
 public:
  static constexpr int kChannels = 32;

  Audio(std::unique_ptr<Mixer> mixer, const Micros* clock);

  // nullptr when the file cannot be read or decoded.
  SoundHandle load(const std::string& path, const std::string& label);
  // Halts every channel playing it first, then frees it.
  void release(const SoundHandle& sound);

  // loops n plays n + 1 times; -1 forever. A sound on a busy channel replaces the one there.
  // Returns the channel, or 0 when nothing could be played.
  int play(int channel, const SoundHandle& sound, int loops, double fadeInMs = 0);
  void stop(int channel);
  void pause(int channel);
  void resume(int channel);
  void rewind(int channel);
  // A channel's volume is kept across plays.
  void setVolume(int channel, double volume);
  double volume(int channel) const;
  void setMasterVolume(double volume);
  double masterVolume() const { return master_; }

  // Playing or paused.
  bool inUse(int channel) const;
  bool paused(int channel) const;
  // The sound a channel in use holds, else nullptr.
  SoundHandle soundOn(int channel) const;

  void update(Micros now);
  Mixer& mixer() { return *mixer_; }

  std::function<void(const std::string&)> trace;

 private:
  struct Channel {
    SoundHandle sound;
    double volume = 1;
    bool paused = false;
  };
  static bool valid(int channel) { return channel >= 1 && channel <= kChannels; }
  void line(const std::string& text) const;

  std::unique_ptr<Mixer> mixer_;
  const Micros* clock_;
  std::array<Channel, kChannels + 1> channels_{};
  double master_ = 1;
};

}  // namespace engine
