// Sound on 32 numbered channels. The rules live here; a Mixer backend makes the noise.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/assets/asset_service.h"
#include "engine/base/clock.h"

namespace engine {

// A decoded sound. `label` is how traces and dumps name it (its file under the sound folder).
struct Sound {
  std::string path;
  std::string label;
  double lengthMs = 0;
  std::shared_ptr<void> data;  // backend samples
  bool streamed = false;       // too long to keep whole: decoded while it plays
  // Why a readable file was not taken ("refused: ..." or "cannot be decoded: ..."); empty when
  // it was, or when no decoder was there to take it.
  std::string why;
};

using SoundHandle = std::shared_ptr<Sound>;

// What a backend provides. Channels are 1..kChannels. `playing` is true while the channel
// produces sound or is paused mid-sound.
class Mixer {
 public:
  virtual ~Mixer() = default;
  // Fills lengthMs and data; false if unreadable. May run on a worker thread.
  virtual bool decode(Sound& sound) = 0;
  // Bytes that a decoded sound's data holds.
  virtual std::size_t bytesOf(const Sound& sound) const = 0;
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
  // False while a frame's audio step still has something to do without news from the
  // mixer's thread (a volume waiting for a fade-in to end).
  virtual bool settled() const { return true; }
  // Work that comes back while a sound plays (a long sound decoded as it goes) runs on these
  // workers from now on instead of a thread of the mixer's own.
  virtual void useWorkers(AssetService&) {}
};

// Decoded sounds by file, shared by every load of the same file while it is unchanged. Sounds
// are one kind of asset of an AssetService, under the budget it keeps for every kind: a sound
// that no load holds any more goes when the service is over it, after pictures at equal
// standing, and those the next pages want last. Files can be decoded ahead on its workers.
class SoundCache : private AssetKind {
 public:
  // With a service of its own, or with one shared with other kinds (which must outlive it).
  explicit SoundCache(Mixer& mixer);
  SoundCache(Mixer& mixer, AssetService& service);
  ~SoundCache() override;
  SoundCache(const SoundCache&) = delete;
  SoundCache& operator=(const SoundCache&) = delete;

  // Fills the sound from the cache, or decodes it here (waiting for a worker at it).
  bool fill(Sound& sound);
  // Files the next pages want, in place of those wanted before: kept over other unheld sounds,
  // and decoded ahead by the workers once startWorker was called.
  void prefetch(const std::vector<std::string>& paths);
  // The shown page's sounds: wanted as above, and decoded ahead with the page's pictures, a
  // worker at them from the start. Nothing is decoded here: sound may not be open yet.
  void preloadAhead(const std::vector<std::string>& paths);
  // Decodes sounds ahead from now on, on one more worker of the service (the first call).
  void startWorker();
  // Ends decoding ahead after the sounds being decoded; nothing is decoded ahead after this.
  void stopWorker();
  bool loading() const;

  // The service's budget, for every kind it holds (0: no limit).
  void setBudget(std::size_t bytes);
  std::size_t bytes() const;
  // What of those bytes a trim would not let go of: sounds held, shown or wanted.
  std::size_t keptBytes() const;
  std::size_t size() const;
  // With `wantedToo` false, lets go only of what no next page wants.
  void trim(bool wantedToo = true);

 private:
  // The samples of one file as the mixer decoded them; loads hold it through their data.
  struct Decoded {
    std::shared_ptr<void> data;
    double lengthMs = 0;
    bool streamed = false;
  };
  AssetProbe probe(const std::string& path, bool ahead) override;
  AssetDecoded decode(const std::string& path, const AssetProbe& probe) override;

  Mixer& mixer_;
  std::unique_ptr<AssetService> own_;
  AssetService& service_;
  AssetService::Kind kind_;
  std::mutex mutex_;  // for started_ and stopped_ only
  bool started_ = false, stopped_ = false;
};

class Audio {
 public:
  static constexpr int kChannels = 32;

  // Sounds are decoded by `assets` when given (shared with other kinds), else by a service of
  // the audio's own.
  Audio(std::unique_ptr<Mixer> mixer, const Micros* clock, AssetService* assets = nullptr);

  // nullptr when the file cannot be read or decoded (nor what afterLoad gives in its place). A
  // file decoded before (and unchanged since) is not decoded again while the cache keeps it.
  SoundHandle load(const std::string& path, const std::string& label);
  SoundCache& cache() { return cache_; }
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
  const Mixer& mixer() const { return *mixer_; }

  std::function<void(const std::string&)> trace;
  // Told of every load, whether the file could be loaded: returns a file to load in its place
  // (empty: none), and tells what is wrong with it.
  std::function<std::string(const std::string& path, bool loaded)> afterLoad;

 private:
  struct Channel {
    SoundHandle sound;
    double volume = 1;
    bool paused = false;
  };
  static bool valid(int channel) { return channel >= 1 && channel <= kChannels; }
  void line(const std::string& text) const;

  std::unique_ptr<Mixer> mixer_;
  SoundCache cache_;
  const Micros* clock_;
  std::array<Channel, kChannels + 1> channels_{};
  double master_ = 1;
};

}  // namespace engine
