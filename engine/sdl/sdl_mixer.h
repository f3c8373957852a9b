// Sound through SDL2_mixer: channel n of the engine is mixer channel n.
#pragma once

#include <SDL_mixer.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/sound/audio.h"
#include "engine/sound/sound_stream.h"

namespace engine::sdl {

// The mixer must be open (openMixer) while this object lives; one at a time.
// What the mixer's thread says (a channel finished) is only queued there, and read on the main
// thread in update(): a channel is seen to end at the frame's audio step, never in between.
// It also posts an SDL_USEREVENT, which wakes a frame loop that sleeps on a still page.
// A streamed sound plays on its channel as a silent chunk looping without end, into which the
// channel's effect copies the stream: volume, fade-in, pause and halt are the mixer's as for a
// whole sound, and the passes and the end are kept by the play.
class SdlMixer : public Mixer {
 public:
  SdlMixer();
  ~SdlMixer() override;
  SdlMixer(const SdlMixer&) = delete;
  SdlMixer& operator=(const SdlMixer&) = delete;

  bool decode(Sound& sound) override;
  std::size_t bytesOf(const Sound& sound) const override;
  void play(int channel, const Sound& sound, int loops, double fadeInMs) override;
  void halt(int channel) override;
  void pause(int channel) override;
  void resume(int channel) override;
  void rewind(int channel) override;
  void setVolume(int channel, double volume) override;
  void setMasterVolume(double volume) override;
  bool playing(int channel) const override;
  void update(Micros now) override;
  void release(Sound& sound) override;
  bool settled() const override;
  void useWorkers(AssetService& workers) override { feeder_.useWorkers(workers); }

 private:
  struct Channel {
    bool on = false;
    std::shared_ptr<void> data;  // the chunk (or long sound), held while the channel may restart it
    bool streamed = false;
    int loops = 0;
    bool paused = false;
    bool rewound = false;    // a rewind while paused: restart on resume
    bool volumeDue = false;  // set during a fade-in, which would override it
    double volume = 1;
    std::shared_ptr<StreamPlay> stream;  // a streamed sound's play
  };
  static bool valid(int channel) { return channel >= 1 && channel <= Audio::kChannels; }
  Channel& at(int channel) { return channels_[static_cast<std::size_t>(channel)]; }
  void start(int channel, int fadeInMs);
  bool startStream(int channel, int fadeInMs);
  void endStream(Channel& c);
  // Lets go of what the channel played, once it no longer plays.
  void stopped(Channel& c);

  std::array<Channel, Audio::kChannels + 1> channels_{};
  std::vector<std::uint8_t> silence_;
  Mix_Chunk* silentChunk_ = nullptr;
  StreamFeeder feeder_;
};

}  // namespace engine::sdl
