#include "engine/picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace engine {

PictureHandle decodePicture(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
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

PictureHandle PictureCache::get(const std::string& path) {
  {
    std::lock_guard lock(mutex_);
    auto it = pictures_.find(path);
    if (it != pictures_.end()) return it->second;
  }
  PictureHandle pic = decodePicture(path);
  if (!pic) return nullptr;
  std::lock_guard lock(mutex_);
  return pictures_.emplace(path, pic).first->second;
}

std::size_t PictureCache::size() const {
  std::lock_guard lock(mutex_);
  return pictures_.size();
}

std::size_t PictureCache::bytes() const {
  std::lock_guard lock(mutex_);
  std::size_t total = 0;
  for (const auto& [_, p] : pictures_) total += p->rgba.size();
  return total;
}

void PictureCache::clear() {
  std::lock_guard lock(mutex_);
  pictures_.clear();
}

}  // namespace engine
