#include "engine/picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/picture_file.h"

namespace engine {

PictureHandle decodePicture(const std::string& path) {
  SDL_Surface* loaded = loadPictureFile(path);
  if (!loaded) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return nullptr;
  auto pic = std::make_shared<Picture>();
  pic->path = path;
  pic->width = rgba->w;
  pic->height = rgba->h;
  pic->rgba.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
  SDL_LockSurface(rgba);
  for (int row = 0; row < rgba->h; ++row) {
    std::memcpy(pic->rgba.data() + static_cast<std::size_t>(row) * rgba->w * 4,
                static_cast<const std::uint8_t*>(rgba->pixels) +
                    static_cast<std::size_t>(row) * rgba->pitch,
                static_cast<std::size_t>(rgba->w) * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return pic;
}

PictureCache::~PictureCache() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  changed_.notify_all();
  for (auto& t : workers_) t.join();
}

PictureHandle PictureCache::get(const std::string& path) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] {
    auto it = entries_.find(path);
    return it == entries_.end() || !it->second.decoding;
  });
  auto it = entries_.find(path);
  if (it != entries_.end()) {
    it->second.lastUse = ++useCounter_;
    return it->second.picture;
  }
  entries_[path].decoding = true;
  lock.unlock();
  PictureHandle pic = decodePicture(path);
  lock.lock();
  store(path, pic);
  changed_.notify_all();
  return pic;
}

void PictureCache::store(const std::string& path, PictureHandle picture) {
  if (!picture) {
    entries_.erase(path);
    return;
  }
  Entry& e = entries_[path];
  e.decoding = false;
  e.lastUse = ++useCounter_;
  bytes_ += picture->rgba.size();
  e.picture = std::move(picture);
  trimLocked();
}

void PictureCache::trimLocked() {
  while (budget_ > 0 && bytes_ > budget_) {
    auto victim = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      const Entry& e = it->second;
      // Only the cache holds it: no object shows it and nobody is about to.
      if (!e.picture || e.picture.use_count() != 1) continue;
      if (victim == entries_.end() || e.lastUse < victim->second.lastUse) victim = it;
    }
    if (victim == entries_.end()) return;
    bytes_ -= victim->second.picture->rgba.size();
    entries_.erase(victim);
  }
}

void PictureCache::preload(const std::vector<std::string>& paths) {
  {
    std::lock_guard lock(mutex_);
    if (!workers_.empty()) {
      for (const auto& p : paths) queue_.push_back(p);
    }
  }
  if (workers_.empty()) {
    for (const auto& p : paths) decodeForPreload(p, false);
  } else {
    changed_.notify_all();
  }
}

void PictureCache::decodeForPreload(const std::string& path, bool fromWorker) {
  std::unique_lock lock(mutex_);
  auto it = entries_.find(path);
  if (it != entries_.end()) {
    if (it->second.picture) it->second.lastUse = ++useCounter_;
    return;
  }
  entries_[path].decoding = true;
  lock.unlock();
  PictureHandle pic = decodePicture(path);
  lock.lock();
  if (pic && fromWorker) preloaded_.push_back(pic);
  store(path, std::move(pic));
  changed_.notify_all();
}

void PictureCache::startWorkers(int count) {
  std::lock_guard lock(mutex_);
  if (!workers_.empty() || count <= 0) return;
  // Lazy loader set-up inside the image library is not safe to race.
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  for (int i = 0; i < count; ++i) workers_.emplace_back([this] { workerLoop(); });
}

void PictureCache::workerLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (stopping_) {
      SDL_TLSCleanup();  // a failed decode left an error message in this thread's storage
      return;
    }
    std::string path = std::move(queue_.front());
    queue_.pop_front();
    ++busy_;
    lock.unlock();
    decodeForPreload(path, true);
    lock.lock();
    --busy_;
    changed_.notify_all();
  }
}

bool PictureCache::loading() const {
  std::lock_guard lock(mutex_);
  return !queue_.empty() || busy_ > 0;
}

void PictureCache::waitLoaded() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return stopping_ || (queue_.empty() && busy_ == 0); });
}

std::vector<PictureHandle> PictureCache::takePreloaded() {
  std::lock_guard lock(mutex_);
  std::vector<PictureHandle> out;
  for (auto& w : preloaded_)
    if (auto p = w.lock()) out.push_back(std::move(p));
  preloaded_.clear();
  return out;
}

void PictureCache::setBudget(std::size_t bytes) {
  std::lock_guard lock(mutex_);
  budget_ = bytes;
  trimLocked();
}

std::size_t PictureCache::budget() const {
  std::lock_guard lock(mutex_);
  return budget_;
}

std::size_t PictureCache::size() const {
  std::lock_guard lock(mutex_);
  std::size_t n = 0;
  for (const auto& [_, e] : entries_)
    if (e.picture) ++n;
  return n;
}

std::size_t PictureCache::bytes() const {
  std::lock_guard lock(mutex_);
  return bytes_;
}

void PictureCache::clear() {
  std::lock_guard lock(mutex_);
  // Files being decoded stay marked, so that their waiters are answered.
  std::erase_if(entries_, [](const auto& kv) { return !kv.second.decoding; });
  bytes_ = 0;
  preloaded_.clear();
}

}  // namespace engine
