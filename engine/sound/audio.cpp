/*
 * Loads sounds through a cache and plays them on numbered channels. Audio::load goes to
 * SoundCache::fill, which asks the AssetService for the file's samples; the service in turn uses
 * this kind's probe and decode, and decode hands the work to the Mixer. Audio itself keeps each
 * channel's sound, volume and paused flag, and tells the Mixer what to do. Its update has to be
 * called regularly, since that is where a sound that ended by itself is let go.
 */
#include "engine/sound/audio.h"

#include <algorithm>
#include <filesystem>
#include <new>

#include "engine/assets/asset_file.h"
#include "engine/assets/resource_path.h"
#include "engine/base/format.h"
#include "engine/codecs/codecs.h"

namespace engine {

namespace {

// What tells one version of a file from another: its change time and size.
bool fileStamp(const std::string& path, std::int64_t& stamp, std::uintmax_t& size) {
  // With an error_code these calls report a missing file instead of throwing.
  std::error_code ec;
  const auto t = std::filesystem::last_write_time(path, ec);
  if (ec) return false;
  size = std::filesystem::file_size(path, ec);
  if (ec) return false;
  stamp = static_cast<std::int64_t>(t.time_since_epoch().count());
  return true;
}

}  // namespace

// own_ is declared before service_, so the service exists when the reference is bound to it. The
// settings come before addKind, so that the service meets the kind only once they are in place.
SoundCache::SoundCache(Mixer& mixer)
    : mixer_(mixer), own_(std::make_unique<AssetService>()), service_(*own_) {
  checksFile = true;
  trimRank = 2;  // after pictures: a page waits for its sounds
  keptAhead = true;
  endThread = endSoundDecoderThread;
  kind_ = service_.addKind(*this);
}

SoundCache::SoundCache(Mixer& mixer, AssetService& service) : mixer_(mixer), service_(service) {
  checksFile = true;
  trimRank = 2;
  keptAhead = true;
  endThread = endSoundDecoderThread;
  kind_ = service_.addKind(*this);
}

// The service holds on to this object as a kind, so it is taken out before the members go. Workers
// of the cache's own service are ended first; a shared service keeps its workers for the other
// kinds.
SoundCache::~SoundCache() {
  stopWorker();
  if (own_) own_->stopWorkers();
  service_.removeKind(kind_);
}

AssetProbe SoundCache::probe(const std::string& path, bool) {
  AssetProbe p;
  p.readable = fileStamp(path, p.stamp, p.fileBytes);
  return p;
}

AssetDecoded SoundCache::decode(const std::string& path, const AssetProbe&) {
  // Every failing way out returns this with no value set.
  AssetDecoded d;
  // A file found unusable is not decoded again while it is as it was.
  if (!unusableWhy(path).empty()) return d;
  Sound probe;
  probe.path = path;
  bool took = false;
  // No memory for its samples is told as a picture's is, and the file is left alone until it
  // changes.
  try {
    took = mixer_.decode(probe);
  } catch (const std::bad_alloc&) {
    markUnusable(path, "cannot be decoded: out of memory");
    return d;
  }
  if (!took) {
    // The file's own fault only: without a mixer nothing decodes.
    std::string unread;
    // Opened again only to tell a file that cannot be read from one the decoder turned down. When
    // neither is the case the file is not marked, and a later load may try it again.
    const AssetFd fd(openAssetFile(path, nullptr, &unread));
    if (fd.get() < 0)
      markUnusable(path, "cannot be read: " + unread);
    else if (!probe.why.empty())
      markUnusable(path, probe.why);
    return d;
  }
  d.bytes = mixer_.bytesOf(probe);
  auto decoded = std::make_shared<Decoded>();
  decoded->data = std::move(probe.data);
  decoded->lengthMs = probe.lengthMs;
  decoded->streamed = probe.streamed;
  d.value = std::move(decoded);
  return d;
}

bool SoundCache::fill(Sound& sound) {
  const std::shared_ptr<const void> got = service_.get(kind_, sound.path);
  if (!got) return false;
  const auto* decoded = static_cast<const Decoded*>(got.get());
  // The load holds the decoded entry through its samples, so that the service sees it held.
  sound.data = std::shared_ptr<void>(std::const_pointer_cast<void>(got), decoded->data.get());
  sound.lengthMs = decoded->lengthMs;
  sound.streamed = decoded->streamed;
  return true;
}

void SoundCache::prefetch(const std::vector<std::string>& paths) {
  std::vector<std::pair<std::string, double>> withCost;
  withCost.reserve(paths.size());
  for (const auto& p : paths) withCost.emplace_back(p, 0);  // in the order given
  service_.prefetch(kind_, withCost);
}

void SoundCache::preloadAhead(const std::vector<std::string>& paths) {
  std::vector<std::pair<std::string, double>> withCost;
  withCost.reserve(paths.size());
  for (const auto& p : paths) withCost.emplace_back(p, 0);
  service_.prefetch(kind_, withCost, AssetPriority::Shown);
}

void SoundCache::startWorker() {
  {
    std::lock_guard lock(mutex_);
    // Test and set under one lock, so that of two calls at once only one adds a worker. stopped_
    // is never cleared: a start after stopWorker does nothing.
    if (started_ || stopped_) return;
    started_ = true;
  }
  service_.decodeAhead(kind_, true);
  service_.addWorkers(1);
}

void SoundCache::stopWorker() {
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  // Switches decoding ahead off for sounds only; the worker that was added stays with the service.
  service_.decodeAhead(kind_, false);
}

bool SoundCache::loading() const {
  return service_.loading(kind_);
}

void SoundCache::setBudget(std::size_t bytes) {
  service_.setBudget(bytes);
}

std::size_t SoundCache::bytes() const {
  return service_.bytes(kind_);
}

std::size_t SoundCache::keptBytes() const {
  return service_.keptBytes(kind_);
}

std::size_t SoundCache::size() const {
  return service_.size(kind_);
}

void SoundCache::trim(bool wantedToo) {
  service_.trim(wantedToo);
}

// mixer_ is declared before cache_, which keeps a reference to it, and so also outlives it. The
// cache cannot be copied or moved, so either arm builds it in place.
Audio::Audio(std::unique_ptr<Mixer> mixer, const Micros* clock, AssetService* assets)
    : mixer_(std::move(mixer)),
      cache_(assets ? SoundCache(*mixer_, *assets) : SoundCache(*mixer_)),
      clock_(clock) {}

void Audio::line(const std::string& text) const {
  if (trace) trace(text);
}

SoundHandle Audio::load(const std::string& path, const std::string& label) {
  auto fill = [&](const std::string& file) {
    auto sound = std::make_shared<Sound>();
    sound->path = file;
    sound->label = label;
    return cache_.fill(*sound) ? sound : nullptr;
  };
  SoundHandle sound = fill(path);
  if (afterLoad)
    if (const std::string standIn = afterLoad(path, sound != nullptr); !standIn.empty())
      sound = fill(standIn);
  if (sound) line("audio load " + label);
  return sound;
}

void Audio::release(const SoundHandle& sound) {
  if (!sound) return;
  for (int ch = 1; ch <= kChannels; ++ch) {
    // Compared by handle, not by file: another load of the same file has a Sound of its own and
    // plays on.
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
  // Halted before the handle is replaced, as that may drop the last hold on samples the mixer is
  // still playing.
  if (c.sound) mixer_->halt(channel);
  c.sound = sound;
  c.paused = false;
  // The volume belongs to the channel, so it is set before the new sound starts rather than after
  // its first moments.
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
  // The flag is set only on a channel in use: inUse takes a paused channel as busy without asking
  // the mixer, so on a sound already ended it would keep the channel busy. The trace line is
  // written either way.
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
  // 1.5 is kept as 1 and -0.2 as 0, so volume() gives back the cut value.
  volume = std::clamp(volume, 0.0, 1.0);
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
  // The mixer is asked as well because a sound that has ended stays in c.sound until the next
  // update.
  return c.sound && (c.paused || mixer_->playing(channel));
}

bool Audio::paused(int channel) const {
  return valid(channel) && inUse(channel) && channels_[channel].paused;
}

SoundHandle Audio::soundOn(int channel) const {
  return inUse(channel) ? channels_[channel].sound : nullptr;
}

void Audio::update(Micros now) {
  // The mixer takes its step first, so that a sound ending in it is let go in this same call.
  // Dropping the handle frees the cache to let the samples go, once no one else holds them; the
  // channel's volume stays.
  mixer_->update(now);
  for (int ch = 1; ch <= kChannels; ++ch) {
    Channel& c = channels_[ch];
    if (c.sound && !c.paused && !mixer_->playing(ch)) c.sound.reset();  // ended by itself
  }
}

}  // namespace engine
