#include "engine/pictures/picture_sizes.h"

#include "engine/base/system.h"
#include "engine/pictures/picture_file.h"

namespace engine {

std::optional<PictureFileSize> readPictureFileSize(const std::string& path) {
  // A PNG's size is in its first 24 bytes, a JPEG's frame header mostly in its first few
  // hundred; only one with long segments before its frame needs more.
  constexpr std::size_t kFew = 4 << 10, kMany = 64 << 10;
  auto bytes = readFileStart(path, kFew);
  if (!bytes) return std::nullopt;
  auto header = readPictureHeader(*bytes);
  if (!header && bytes->size() == kFew) {
    bytes = readFileStart(path, kMany);
    if (bytes) header = readPictureHeader(*bytes);
  }
  if (!header || !pictureSizeRefusal(header->width, header->height).empty()) return std::nullopt;
  return PictureFileSize{header->width, header->height};
}

std::optional<PictureFileSize> PictureSizes::of(const std::string& path) {
  {
    std::lock_guard lock(mutex_);
    if (auto it = known_.find(path); it != known_.end()) return it->second;
  }
  auto size = readPictureFileSize(path);
  tell(path, size);
  return size;
}

void PictureSizes::tell(const std::string& path, std::optional<PictureFileSize> size) {
  std::lock_guard lock(mutex_);
  known_[path] = size;
}

void PictureSizes::forget() {
  std::lock_guard lock(mutex_);
  known_.clear();
}

}  // namespace engine
