/*
 * Loads sounds through a cache keyed by path and plays them on numbered channels of a Mixer.
 * Audio::load goes to SoundCache::fill, which shares stored samples or decodes on the calling
 * thread; the worker runs the same decodeInto for paths that prefetch queued. One mutex guards
 * entries, queue and budget and is dropped while decoding, when the entry's decoding flag reserves
 * the path. changed_ wakes both the worker and loads waiting for such an entry. Channel state lies
 * outside that mutex, and update clears channels whose sound has ended.
 */
#include "engine/audio.h"

#include <algorithm>
#include <filesystem>

#include "engine/format.h"
#include "engine/sound_file.h"

namespace engine {

namespace {

// What tells one version of a file from another: its change time and size.
bool fileStamp(const std::string& path, std::int64_t& stamp, std::uintmax_t& size) {
  std::error_code ec;
  const auto t = std::filesystem::last_write_time(path, ec);
  if (ec) return false;
  size = std::filesystem::file_size(path, ec);
  if (ec) return false;
  stamp = static_cast<std::int64_t>(t.time_since_epoch().count());
  return true;
}

}  // namespace

// The worker uses this object's members, so it is joined before they are destroyed; a std::thread
// destroyed while joinable would also terminate the program.
SoundCache::~SoundCache() {
  stopWorker();
}

void SoundCache::stopWorker() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex so that the worker cannot miss it between testing its condition and
    // going to sleep. It is not cleared again: a worker started later would end at once.
    stopping_ = true;
    queue_.clear();
  }
  changed_.notify_all();
  if (worker_.joinable()) worker_.join();
}

// Decodes `path` into its entry, which the caller has marked as decoding, and into `out` when
// given (before trimming, so that it is not the one to go); false when it cannot be read.
// Unlocks while decoding.
bool SoundCache::decodeInto(std::unique_lock<std::mutex>& lock, const std::string& path,
                            Sound* out) {
  std::int64_t stamp = 0;
  std::uintmax_t size = 0;
  // Stamped before decoding: if the file changes meanwhile, the stored stamp no longer matches and
  // the next fill decodes it again.
  const bool stamped = fileStamp(path, stamp, size);
  lock.unlock();
  Sound probe;
  probe.path = path;
  const bool ok = stamped && mixer_.decode(probe);
  const std::size_t bytes = ok ? mixer_.bytesOf(probe) : 0;
  lock.lock();
  if (!ok) {
    // Erasing the entry also ends its decoding mark, so a load waiting for this path wakes, finds
    // no entry and tries for itself.
    entries_.erase(path);
    if (out) out->refused = probe.refused;
  } else {
    // The entry is still the one marked before unlocking, because trimLocked passes over entries
    // without data.
    Entry& e = entries_[path];
    e.data = std::move(probe.data);
    e.lengthMs = probe.lengthMs;
    e.streamed = probe.streamed;
    e.bytes = bytes;
    e.stamp = stamp;
    e.fileSize = size;
    e.decoding = false;
    e.lastUse = ++useCounter_;
    bytes_ += bytes;
    if (out) {
      out->data = e.data;
      out->lengthMs = e.lengthMs;
      out->streamed = e.streamed;
    }
    // With a makeRoom callback the wanted sounds are spared here and left to that callback;
    // without one they may go too.
    trimLocked(!makeRoom_);
  }
  changed_.notify_all();
  return ok;
}

bool SoundCache::fill(Sound& sound) {
  std::unique_lock lock(mutex_);
  // Two threads do not decode the same file at once: the later one waits here. The entry is looked
  // up again afterwards, since a failed decode removes it.
  changed_.wait(lock, [&] {
    auto it = entries_.find(sound.path);
    return it == entries_.end() || !it->second.decoding;
  });
  auto it = entries_.find(sound.path);
  if (it != entries_.end()) {
    std::int64_t stamp = 0;
    std::uintmax_t size = 0;
    if (fileStamp(sound.path, stamp, size) && stamp == it->second.stamp &&
        size == it->second.fileSize) {
      it->second.lastUse = ++useCounter_;
      sound.data = it->second.data;
      sound.lengthMs = it->second.lengthMs;
      sound.streamed = it->second.streamed;
      return true;
    }
    // Sounds filled earlier keep the old samples through their shared pointer; the cache just
    // stops counting them.
    bytes_ -= it->second.bytes;  // the file changed: decoded again
    entries_.erase(it);
  }
  // Marked before decodeInto unlocks, or another thread could start on the same file.
  entries_[sound.path].decoding = true;
  const bool ok = decodeInto(lock, sound.path, &sound);
  if (ok && makeRoom_) {
    // Copied because setBudget may replace the callback once the lock is off, and called unlocked
    // because a callback that trims this cache locks the same mutex.
    auto makeRoom = makeRoom_;
    lock.unlock();
    makeRoom();
  }
  return ok;
}

void SoundCache::prefetch(const std::vector<std::string>& paths) {
  {
    std::lock_guard lock(mutex_);
    // Replaced even when no worker runs, since trimLocked ranks sounds by this set.
    wanted_ = std::set<std::string>(paths.begin(), paths.end());
    queue_.clear();
    // Without a worker to empty the queue, queued paths would keep loading() true.
    if (!worker_.joinable()) return;
    for (const auto& p : paths)
      if (!entries_.count(p)) queue_.push_back(p);
  }
  changed_.notify_all();
}

void SoundCache::startWorker() {
  std::lock_guard lock(mutex_);
  if (!worker_.joinable()) worker_ = std::thread([this] { workerLoop(); });
}

void SoundCache::workerLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (stopping_) {
      endSoundDecoderThread();
      return;
    }
    std::string path = std::move(queue_.front());
    queue_.pop_front();
    // A load may have taken this path since it was queued; an entry that is decoded or in progress
    // needs no second decode.
    if (entries_.count(path)) continue;
    // The path has left the queue, so this count is what keeps loading() true while it is decoded.
    ++busy_;
    entries_[path].decoding = true;
    decodeInto(lock, path, nullptr);
    --busy_;
    // What nobody wants, pictures too, makes room for what the next pages will play.
    if (makeRoom_) {
      auto makeRoom = makeRoom_;
      lock.unlock();
      makeRoom();
      lock.lock();
    }
  }
}

bool SoundCache::loading() const {
  std::lock_guard lock(mutex_);
  return !queue_.empty() || busy_ > 0;
}

void SoundCache::setBudget(std::size_t bytes, std::function<std::size_t()> others,
                           std::function<void()> makeRoom) {
  std::lock_guard lock(mutex_);
  budget_ = bytes;
  others_ = std::move(others);
  makeRoom_ = std::move(makeRoom);
  trimLocked(true);
}

std::size_t SoundCache::size() const {
  std::lock_guard lock(mutex_);
  // Entries still being decoded have no data and are not counted.
  std::size_t n = 0;
  for (const auto& [_, e] : entries_)
    if (e.data) ++n;
  return n;
}

void SoundCache::trim(bool wantedToo) {
  std::lock_guard lock(mutex_);
  trimLocked(wantedToo);
}

void SoundCache::trimLocked(bool wantedToo) {
  if (budget_ == 0) return;
  // Called with the mutex held, so it must not call anything here that locks it; bytes() is atomic
  // and takes no lock. The figure is read once: with a budget of 100, 70 here and 50 elsewhere,
  // dropping a sound of 30 leaves 90 and ends the loop.
  const std::size_t others = others_ ? others_() : 0;
  while (bytes_ + others > budget_) {
    auto victim = entries_.end();
    bool victimWanted = false;
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      // Only the cache holds it: no load, no channel.
      if (!it->second.data || it->second.data.use_count() != 1) continue;
      const bool wanted = wanted_.count(it->first) > 0;
      if (wanted && !wantedToo) continue;
      // False sorts before true, so an unwanted sound used at count 9 goes before a wanted one
      // used at count 3; among equals the lower count goes.
      if (victim == entries_.end() || wanted < victimWanted ||
          (wanted == victimWanted && it->second.lastUse < victim->second.lastUse)) {
        victim = it;
        victimWanted = wanted;
      }
    }
    // Nothing left may go, so sounds in use can keep the total above the budget.
    if (victim == entries_.end()) return;
    bytes_ -= victim->second.bytes;
    entries_.erase(victim);
  }
}

// cache_ is declared after mixer_, so it is destroyed first and its worker has been joined while
// the mixer still exists.
Audio::Audio(std::unique_ptr<Mixer> mixer, const Micros* clock)
    : mixer_(std::move(mixer)), cache_(*mixer_), clock_(clock) {}

void Audio::line(const std::string& text) const {
  if (trace) trace(text);
}

SoundHandle Audio::load(const std::string& path, const std::string& label) {
  // Loads of one file share samples but get separate Sound objects, so release, which compares
  // handles, leaves channels playing another load of that file alone.
  auto sound = std::make_shared<Sound>();
  sound->path = path;
  sound->label = label;
  if (!cache_.fill(*sound)) {
    if (!sound->refused.empty() && console) console(sound->refused);
    return nullptr;
  }
  line("audio load " + label);
  return sound;
}

void Audio::release(const SoundHandle& sound) {
  if (!sound) return;
  for (int ch = 1; ch <= kChannels; ++ch) {
    if (channels_[ch].sound == sound) {
      mixer_->halt(ch);
      channels_[ch].sound.reset();
      channels_[ch].paused = false;
    }
  }
  mixer_->release(*sound);
  line("audio release " + sound->label);
}

int Audio::play(int channel, const SoundHandle& sound, int loops, double fadeInMs) {
  if (!valid(channel) || !sound || !sound->data) return 0;
  Channel& c = channels_[channel];
  if (c.sound) mixer_->halt(channel);
  c.sound = sound;
  c.paused = false;
  // Set before playing so that the sound starts at the volume kept for this channel.
  mixer_->setVolume(channel, c.volume);
  mixer_->play(channel, *sound, loops, fadeInMs);
  line("audio play " + std::to_string(channel) + " " + sound->label +
       " loops=" + std::to_string(loops) + " volume=" + num(c.volume) + " fade=" + num(fadeInMs));
  return channel;
}

void Audio::stop(int channel) {
  if (!valid(channel)) return;
  mixer_->halt(channel);
  channels_[channel].sound.reset();
  channels_[channel].paused = false;
  line("audio stop " + std::to_string(channel));
}

void Audio::pause(int channel) {
  if (!valid(channel)) return;
  // A sound that ended but is not yet cleared must not be marked paused: inUse would then report
  // it as in use and update would pass over it.
  if (inUse(channel)) {
    mixer_->pause(channel);
    channels_[channel].paused = true;
  }
  line("audio pause " + std::to_string(channel));
}

void Audio::resume(int channel) {
  if (!valid(channel)) return;
  if (channels_[channel].paused) {
    mixer_->resume(channel);
    channels_[channel].paused = false;
  }
  line("audio resume " + std::to_string(channel));
}

void Audio::rewind(int channel) {
  if (!valid(channel)) return;
  if (inUse(channel)) mixer_->rewind(channel);
  line("audio rewind " + std::to_string(channel));
}

void Audio::setVolume(int channel, double volume) {
  if (!valid(channel)) return;
  volume = std::clamp(volume, 0.0, 1.0);
  // Kept for an idle channel too, for play to apply later; 1.5 is stored as 1.
  channels_[channel].volume = volume;
  mixer_->setVolume(channel, volume);
  line("audio volume " + std::to_string(channel) + " " + num(volume));
}

double Audio::volume(int channel) const {
  return valid(channel) ? channels_[channel].volume : 0;
}

void Audio::setMasterVolume(double volume) {
  master_ = std::clamp(volume, 0.0, 1.0);
  mixer_->setMasterVolume(master_);
}

bool Audio::inUse(int channel) const {
  if (!valid(channel)) return false;
  const Channel& c = channels_[channel];
  return c.sound && (c.paused || mixer_->playing(channel));
}

bool Audio::paused(int channel) const {
  return valid(channel) && inUse(channel) && channels_[channel].paused;
}

SoundHandle Audio::soundOn(int channel) const {
  return inUse(channel) ? channels_[channel].sound : nullptr;
}

void Audio::update(Micros now) {
  mixer_->update(now);
  for (int ch = 1; ch <= kChannels; ++ch) {
    Channel& c = channels_[ch];
    // Dropping the handle lets the cache trim the samples once no other load holds them. Paused
    // channels are kept, and the channel's volume stays.
    if (c.sound && !c.paused && !mixer_->playing(ch)) c.sound.reset();  // ended by itself
  }
}

}  // namespace engine
