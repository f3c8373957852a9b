// Sound on 32 numbered channels. The rules live here; a Mixer backend makes the noise.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "engine/clock.h"

namespace engine {

// A decoded sound. `label` is how traces and dumps name it (its file under the sound folder).
struct Sound {
  std::string path;
  std::string label;
  double lengthMs = 0;
  std::shared_ptr<void> data;  // backend samples
  bool streamed = false;       // too long to keep whole: decoded while it plays
  std::string refused;         // why a readable file was not taken, when so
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
};

// Decoded sounds by file, shared by every load of the same file while it is unchanged, kept
// under a budget shared with the pictures: a sound that no load holds any more goes when the
// two together pass it, least recently used first, and those the next pages want last. Files
// can be decoded ahead on a worker.
class SoundCache {
 public:
  explicit SoundCache(Mixer& mixer) : mixer_(mixer) {}
  ~SoundCache();
  SoundCache(const SoundCache&) = delete;
  SoundCache& operator=(const SoundCache&) = delete;

  // Fills the sound from the cache, or decodes it here (waiting for a worker at it).
  bool fill(Sound& sound);
  // Files the next pages want, in place of those wanted before: kept over other unheld sounds,
  // and decoded ahead by the worker when it runs.
  void prefetch(const std::vector<std::string>& paths);
  void startWorker();
  // Ends the worker after its current file; nothing is decoded ahead after this.
  void stopWorker();
  bool loading() const;

  // `others`: bytes of everything else under the same budget (the pictures). With `makeRoom`,
  // a new sound pushes out only sounds that no next page wants, and then makeRoom is called
  // (without the cache's lock) to choose among everything under the budget.
  void setBudget(std::size_t bytes, std::function<std::size_t()> others,
                 std::function<void()> makeRoom = {});
  std::size_t bytes() const { return bytes_.load(); }
  std::size_t size() const;
  // With `wantedToo` false, lets go only of sounds that no next page wants.
  void trim(bool wantedToo = true);

 private:
  struct Entry {
    std::shared_ptr<void> data;  // empty while decoding
    double lengthMs = 0;
    bool streamed = false;
    std::size_t bytes = 0;
    std::int64_t stamp = 0;  // the file's change time and size when decoded
    std::uintmax_t fileSize = 0;
    std::uint64_t lastUse = 0;
    bool decoding = false;
  };
  // With the mutex held.
  void trimLocked(bool wantedToo);
  bool decodeInto(std::unique_lock<std::mutex>& lock, const std::string& path, Sound* out);
  void workerLoop();

  Mixer& mixer_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::string, Entry> entries_;
  std::atomic<std::size_t> bytes_{0};
  std::uint64_t useCounter_ = 0;
  std::size_t budget_ = 0;
  std::function<std::size_t()> others_;
  std::function<void()> makeRoom_;
  std::deque<std::string> queue_;
  std::set<std::string> wanted_;
  std::thread worker_;
  int busy_ = 0;
  bool stopping_ = false;
};

class Audio {
 public:
  static constexpr int kChannels = 32;

  Audio(std::unique_ptr<Mixer> mixer, const Micros* clock);

  // nullptr when the file cannot be read or decoded. A file decoded before (and unchanged
  // since) is not decoded again while the cache keeps it.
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
  // Where a refused file is told (the developer's console).
  std::function<void(const std::string&)> console;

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
