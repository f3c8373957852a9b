/*
 * Plays long sounds without holding them decoded whole. openLongSound keeps the first frames of a
 * sound as a head that its plays share, and the rest of each pass goes through a ring in
 * StreamPlay, which feed() fills on a worker and mix() empties on the mixer's thread. These two
 * share no lock: the counters written_ and taken_ tell each side which ring frames it may touch.
 * StreamFeeder repeats feed() until it returns false, on the asset service's workers or on its own
 * thread. The remaining functions measure a file, or decode it whole up to a bound.
 */
#include "engine/sound/sound_stream.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "engine/assets/asset_service.h"
#include "engine/assets/resource_path.h"
#include "engine/codecs/av_decode.h"

namespace engine {

namespace {

// The rings hold seconds: looking in a few dozen times a second keeps them full.
constexpr std::chrono::milliseconds kFeedEvery{20};

// Rounds to the nearest frame: 2000 ms at 44100 Hz is 88200 frames.
std::int64_t framesOf(double ms, int freq) {
  return static_cast<std::int64_t>(std::llround(ms * freq / 1000.0));
}

}  // namespace

namespace {
const char* const kCutShort = "cannot be decoded: cut short";
}  // namespace

std::shared_ptr<LongSound> openLongSound(const std::string& path, double lengthMs,
                                         const StreamFormat& format, std::string* why) {
  const std::int64_t frames = framesOf(lengthMs, format.freq);
  // A length that rounds to no frame ends here, with `why` left as it was.
  if (frames <= 0 || format.frameBytes <= 0) return nullptr;
  StreamDecoder decoder;
  if (!decoder.open(path, format, why)) return nullptr;
  auto sound = std::make_shared<LongSound>();
  sound->path = path;
  sound->format = format;
  sound->frames = frames;
  // A sound shorter than the head lies in it entirely; its plays then have no tail and need no
  // ring.
  const std::int64_t headFrames = std::min(frames, framesOf(kStreamHeadMs, format.freq));
  // Filled with silence first, so a file that gives fewer frames than asked leaves quiet after
  // them, not noise.
  sound->head.assign(static_cast<std::size_t>(headFrames) * format.frameBytes, format.silence);
  // A stream that yields nothing is no sound.
  if (decoder.read(sound->head.data(), headFrames) <= 0) {
    if (why) *why = kCutShort;
    return nullptr;
  }
  return sound;
}

namespace {
// For reading only what the file says: any output format will do.
StreamFormat anyFormat() {
  StreamFormat format;
  format.freq = 44100;
  format.channels = 2;
  format.sample = SampleFormat::S16;
  format.frameBytes = 4;
  return format;
}
}  // namespace

double streamSeconds(const std::string& path, std::string* why) {
  StreamDecoder decoder;
  return decoder.open(path, anyFormat(), why) ? decoder.seconds() : -1;
}

double countedSeconds(const std::string& path) {
  StreamDecoder decoder;
  return decoder.open(path, anyFormat()) ? decoder.countedSeconds() : -1;
}

bool decodeWholeFile(const std::string& path, const StreamFormat& format,
                     std::vector<std::uint8_t>& out, double& seconds, double mostSeconds,
                     bool* longer, std::string* why) {
  out.clear();
  seconds = -1;
  if (longer) *longer = false;
  if (why) why->clear();
  // Written as a negation so that NaN is turned down too.
  if (format.frameBytes <= 0 || !(mostSeconds > 0) || !std::isfinite(mostSeconds)) return false;
  StreamDecoder decoder;
  if (!decoder.open(path, format, why)) return false;
  seconds = decoder.seconds();
  // Here `longer` stays false and `why` empty: the caller learns from `seconds` alone that the
  // file was too long.
  if (seconds >= mostSeconds) return false;
  // What the file says only sizes the buffer: the decode itself stops at the bound.
  const std::int64_t most = framesOf(mostSeconds * 1000, format.freq);
  // A quarter of a second at a time, and at least one frame, so that each round asks for
  // something.
  const std::int64_t step = std::max(1, format.freq / 4);
  out.reserve(static_cast<std::size_t>(
                  std::min(framesOf(std::max(0.0, seconds) * 1000, format.freq) + step, most)) *
              format.frameBytes);
  for (;;) {
    const std::size_t at = out.size();
    const auto frames = static_cast<std::int64_t>(at / format.frameBytes);
    // Reads may go one frame past the bound, which tells a file that just fits from a longer one.
    // With `most` at 100, a file of 100 frames gives nothing on the last read of one frame and is
    // kept; a 101st frame ends up here.
    if (frames > most) {
      // Longer than it said: given up, `seconds` being at least how long it plays.
      seconds = static_cast<double>(frames) / format.freq;
      if (longer) *longer = true;
      // Swapped with an empty vector because clear() would keep the memory.
      std::vector<std::uint8_t>().swap(out);
      return false;
    }
    const std::int64_t want = std::min(step, most + 1 - frames);
    const std::size_t need = at + static_cast<std::size_t>(want) * format.frameBytes;
    // Grown by doubling, but never past the bound: the bound is what the memory may hold.
    if (need > out.capacity())
      out.reserve(std::max(need, std::min(out.capacity() * 2,
                                          static_cast<std::size_t>(most + 1) * format.frameBytes)));
    out.resize(need);
    const std::int64_t got = decoder.read(out.data() + at, want);
    // Cuts off what the read did not fill; a negative result counts as no frames.
    out.resize(at + static_cast<std::size_t>(std::max<std::int64_t>(got, 0)) * format.frameBytes);
    if (got < want) break;
  }
  // The cache counts what it holds by its length: a long sound, whose copy would cost, keeps
  // the little room left over.
  if (out.capacity() - out.size() > out.size() / 16) out.shrink_to_fit();
  if (out.empty() && why) *why = kCutShort;
  return !out.empty();
}

StreamPlay::StreamPlay(std::shared_ptr<const LongSound> sound, int loops)
    : sound_(std::move(sound)),
      loops_(loops),
      headFrames_(sound_->headFrames()),
      frameBytes_(sound_->format.frameBytes) {
  ringFrames_ = static_cast<std::uint64_t>(
      std::max<std::int64_t>(1, framesOf(kStreamAheadMs, sound_->format.freq)));
  // Without a tail the ring stays empty, and neither mix() nor feed() gets as far as using it.
  if (tailFrames() > 0) ring_.resize(ringFrames_ * frameBytes_);
}

// Defined here, where StreamDecoder is a complete type, as the unique_ptr needs to delete it.
StreamPlay::~StreamPlay() = default;

void StreamPlay::mix(std::uint8_t* out, std::size_t bytes) {
  std::int64_t frames = static_cast<std::int64_t>(bytes) / frameBytes_;
  const std::uint8_t silence = sound_->format.silence;
  while (frames > 0) {
    if (ended()) {
      std::memset(out, silence, static_cast<std::size_t>(frames) * frameBytes_);
      return;
    }
    std::int64_t n = 0;
    if (passFrame_ < headFrames_) {
      n = std::min(frames, headFrames_ - passFrame_);
      std::memcpy(out, sound_->head.data() + passFrame_ * frameBytes_,
                  static_cast<std::size_t>(n) * frameBytes_);
    } else {
      n = std::min(frames, sound_->frames - passFrame_);
      // Acquire pairs with the release in feed(): the frames counted here have their bytes in the
      // ring. taken_ is changed by this thread alone, so a relaxed load will do.
      const std::uint64_t written = written_.load(std::memory_order_acquire);
      std::uint64_t taken = taken_.load(std::memory_order_relaxed);
      // Frames that came too late are thrown away. If 100 frames were played as silence, the next
      // 100 from the ring belong to time already past, and playing them would make the sound lag.
      const std::uint64_t skip = std::min(owed_, written - taken);
      taken += skip;
      owed_ -= skip;
      const auto got = static_cast<std::int64_t>(
          std::min<std::uint64_t>(static_cast<std::uint64_t>(n), written - taken));
      // Two copies at most, as the run may wrap: in a ring of 88200, 500 frames from 88000 are
      // copied as 200 and then 300.
      for (std::int64_t copied = 0; copied < got;) {
        const std::uint64_t at = (taken + static_cast<std::uint64_t>(copied)) % ringFrames_;
        const auto run = static_cast<std::int64_t>(
            std::min<std::uint64_t>(static_cast<std::uint64_t>(got - copied), ringFrames_ - at));
        std::memcpy(out + copied * frameBytes_, ring_.data() + at * frameBytes_,
                    static_cast<std::size_t>(run) * frameBytes_);
        copied += run;
      }
      taken += static_cast<std::uint64_t>(got);
      // Stored only after the copying, since feed() may overwrite these frames as soon as it sees
      // the new count.
      taken_.store(taken, std::memory_order_release);
      if (got < n) {
        std::memset(out + got * frameBytes_, silence,
                    static_cast<std::size_t>(n - got) * frameBytes_);
        owed_ += static_cast<std::uint64_t>(n - got);
      }
    }
    passFrame_ += n;
    out += n * frameBytes_;
    frames -= n;
    if (passFrame_ >= sound_->frames) {
      passFrame_ = 0;
      ++passesMixed_;
      // `loops_` counts repeats: 0 ends after one pass, 2 after three, and a negative value never
      // ends.
      if (loops_ >= 0 && passesMixed_ > loops_) ended_.store(true, std::memory_order_release);
    }
  }
}

// Each pass decodes the file from its start again, past the head, so that every pass is the
// same frames. A file found unusable since, while it is as it was then, is not opened again.
bool StreamPlay::openPass() {
  passOpen_ = true;
  fedInPass_ = 0;
  decoder_ = std::make_unique<StreamDecoder>();
  if (!unusableWhy(sound_->path).empty() || !decoder_->open(sound_->path, sound_->format)) {
    decoder_.reset();  // the pass plays as silence
    return false;
  }
  // The head is already in memory, so its frames are decoded again and thrown away to bring the
  // decoder to the first tail frame.
  std::vector<std::uint8_t> skip(4096 * static_cast<std::size_t>(frameBytes_));
  for (std::int64_t left = headFrames_; left > 0;) {
    const std::int64_t got = decoder_->read(skip.data(), std::min<std::int64_t>(left, 4096));
    if (got <= 0) break;
    left -= got;
  }
  return true;
}

// True means the ring is full and the call must be repeated later. The worker's fields have no
// lock, so one play must not be fed by two threads at once.
bool StreamPlay::feed() {
  if (dropped() || fedAll_) return false;
  const std::uint8_t silence = sound_->format.silence;
  for (;;) {
    if (!passOpen_) {
      if (tailFrames() > 0) openPass();
      // Set even when opening failed or there is no tail: the pass then counts as begun, and is
      // not opened again on each call.
      passOpen_ = true;
    }
    if (fedInPass_ >= tailFrames()) {
      ++passesFed_;
      passOpen_ = false;
      decoder_.reset();
      // With no tail there is nothing to feed, even for a play that loops forever.
      if (tailFrames() <= 0 || (loops_ >= 0 && passesFed_ > loops_)) {
        fedAll_ = true;
        return false;
      }
      continue;
    }
    const std::uint64_t written = written_.load(std::memory_order_relaxed);
    // Both counters only grow, and their difference is what the ring holds: with 90000 written and
    // 10000 taken, a ring of 88200 has room for 8200, starting at position 1800.
    const std::uint64_t room = ringFrames_ - (written - taken_.load(std::memory_order_acquire));
    if (room == 0 || dropped()) return true;
    const std::uint64_t at = written % ringFrames_;
    const auto want = static_cast<std::int64_t>(
        std::min({room, ringFrames_ - at, static_cast<std::uint64_t>(tailFrames() - fedInPass_)}));
    std::uint8_t* into = ring_.data() + at * frameBytes_;
    std::int64_t got = decoder_ ? decoder_->read(into, want) : 0;
    // With the decoder gone, later rounds of this pass land here too, so the pass keeps its full
    // length and the next one starts on time.
    if (got < want) {
      // The file ended before its length: the pass is filled out with silence.
      decoder_.reset();
      std::memset(into + got * frameBytes_, silence,
                  static_cast<std::size_t>(want - got) * frameBytes_);
      got = want;
    }
    fedInPass_ += got;
    written_.store(written + static_cast<std::uint64_t>(got), std::memory_order_release);
  }
}

StreamFeeder::~StreamFeeder() {
  {
    // Set under the mutex, so the worker cannot miss it between testing its condition and going to
    // sleep. The join comes after the unlock, because loop() needs the mutex to finish.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void StreamFeeder::add(std::shared_ptr<StreamPlay> play) {
  // The lambda holds its own copy of the pointer, so `play` can still be queued below when the
  // service does not take the work.
  if (AssetService* service = service_.load();
      service && service->repeat([play] { return play->feed(); }, kFeedEvery))
    return;
  {
    std::lock_guard lock(mutex_);
    plays_.push_back(std::move(play));
    added_ = true;
    if (!worker_.joinable()) worker_ = std::thread([this] { loop(); });
  }
  changed_.notify_all();
}

std::size_t StreamFeeder::plays() const {
  std::lock_guard lock(mutex_);
  return plays_.size();
}

void StreamFeeder::loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stopping_ || !plays_.empty(); });
    if (stopping_) break;
    added_ = false;
    // Feeds from a copy with the mutex released, so that add() and plays() do not wait for
    // decoding. The raw pointers in `done` stay valid because plays_ still owns the plays, and
    // only this thread removes them.
    auto plays = plays_;
    lock.unlock();
    std::vector<StreamPlay*> done;
    for (const auto& p : plays)
      if (!p->feed()) done.push_back(p.get());
    plays.clear();
    lock.lock();
    std::erase_if(plays_, [&](const std::shared_ptr<StreamPlay>& p) {
      return std::find(done.begin(), done.end(), p.get()) != done.end();
    });
    // Sleeps until the next round is due, but a newly added play ends the wait early so that its
    // ring starts filling at once.
    changed_.wait_for(lock, kFeedEvery, [&] { return stopping_ || added_; });
    if (stopping_) break;
  }
}

}  // namespace engine
