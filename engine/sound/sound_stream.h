// Sounds too long to keep decoded whole: decoded bit by bit while they play, into a small ring
// that the mixer's thread empties. A play keeps the rules of a whole sound: the same length
// every pass, loops, and its end.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/codecs/pcm_sound.h"

namespace engine {

class StreamDecoder;

// A long sound as a mixer holds it: where it is, how long one pass plays, and its first frames,
// so that a play or a rewind sounds at once.
struct LongSound {
  std::string path;
  StreamFormat format;
  std::int64_t frames = 0;  // one pass
  std::vector<std::uint8_t> head;
  std::int64_t headFrames() const {
    return format.frameBytes ? static_cast<std::int64_t>(head.size()) / format.frameBytes : 0;
  }
};

// How much of a long sound is kept decoded at its start, and at most ahead of a play.
constexpr double kStreamHeadMs = 2000;
constexpr double kStreamAheadMs = 2000;

// Opens a long sound of `lengthMs` for streaming and decodes its head; nullptr when the stream
// decoder cannot read it, `why` then telling why (as StreamDecoder::open, or cut short). Only
// regular files are opened.
std::shared_ptr<LongSound> openLongSound(const std::string& path, double lengthMs,
                                         const StreamFormat& format, std::string* why = nullptr);

// How long the file says it plays, in seconds, from the stream decoder; below 0 when it cannot
// tell, `why` then telling why it could not be opened. Needs no open mixer, and does not take
// its lock.
double streamSeconds(const std::string& path, std::string* why = nullptr);

// How long the file plays by its packets, counted without decoding (reads the whole file, keeps
// nothing); below 0 when it cannot tell. For a file that plays longer than it says.
double countedSeconds(const std::string& path);

// The whole file in the mixer's format, decoded without the mixer's lock (its own loader holds
// it for the whole decode, which stalls every play). One opening tells `seconds`, how long the
// file says it plays (below 0 when it does not say). Never more than `mostSeconds` (finite) is
// decoded, whatever the file says: a file that says it plays that long is not decoded, and one
// that turns out to be longer is given up there, `seconds` then telling how much was decoded
// (at least `mostSeconds`, and `longer` set). False when not decoded; `why` then tells why the
// file is no sound (as StreamDecoder::open, or cut short when it holds no frame), and is left
// empty for one that is only too long.
bool decodeWholeFile(const std::string& path, const StreamFormat& format,
                     std::vector<std::uint8_t>& out, double& seconds, double mostSeconds,
                     bool* longer = nullptr, std::string* why = nullptr);

// One play of a long sound on a channel, `loops` as for a whole sound. mix() runs on the mixer's
// thread and only copies; feed() decodes, on a worker.
class StreamPlay {
 public:
  StreamPlay(std::shared_ptr<const LongSound> sound, int loops);
  ~StreamPlay();
  StreamPlay(const StreamPlay&) = delete;
  StreamPlay& operator=(const StreamPlay&) = delete;

  // Writes the next `bytes` of the play; silence past its end, and where decoding fell behind
  // (the play keeps its time, as a whole sound would).
  void mix(std::uint8_t* out, std::size_t bytes);
  // Every pass has been mixed.
  bool ended() const { return ended_.load(std::memory_order_acquire); }

  // Decodes into the ring while it has room; false once nothing more is needed.
  bool feed();
  void drop() { dropped_.store(true, std::memory_order_release); }
  bool dropped() const { return dropped_.load(std::memory_order_acquire); }
  const LongSound& sound() const { return *sound_; }

 private:
  std::int64_t tailFrames() const { return sound_->frames - headFrames_; }
  bool openPass();

  std::shared_ptr<const LongSound> sound_;
  const int loops_;
  const std::int64_t headFrames_;
  const int frameBytes_;
  // Frames after the head of each pass, one pass after another.
  std::vector<std::uint8_t> ring_;
  std::uint64_t ringFrames_ = 0;
  std::atomic<std::uint64_t> written_{0};
  std::atomic<std::uint64_t> taken_{0};
  // The mixer's side.
  std::int64_t passFrame_ = 0;
  int passesMixed_ = 0;
  std::uint64_t owed_ = 0;  // ring frames skipped while decoding was behind
  std::atomic<bool> ended_{false};
  // The worker's side.
  std::unique_ptr<StreamDecoder> decoder_;
  bool passOpen_ = false;
  std::int64_t fedInPass_ = 0;
  int passesFed_ = 0;
  bool fedAll_ = false;
  std::atomic<bool> dropped_{false};
};

class AssetService;

// Feeds every play until it is dropped or fed to its end: as repeating work of the asset
// service's workers once it is given them, else on a thread of its own.
class StreamFeeder {
 public:
  StreamFeeder() = default;
  ~StreamFeeder();
  StreamFeeder(const StreamFeeder&) = delete;
  StreamFeeder& operator=(const StreamFeeder&) = delete;

  // Plays added from now on are fed by the service's workers (the service outlives them).
  void useWorkers(AssetService& service) { service_.store(&service); }
  void add(std::shared_ptr<StreamPlay> play);
  // Plays fed by the feeder's own thread.
  std::size_t plays() const;

 private:
  void loop();

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::shared_ptr<StreamPlay>> plays_;
  std::thread worker_;
  std::atomic<AssetService*> service_{nullptr};
  bool added_ = false;
  bool stopping_ = false;
};

}  // namespace engine
