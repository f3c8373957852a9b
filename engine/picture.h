// Decoded pictures, shared by every object that shows the same file.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// RGBA8 pixels, row by row. `texture` belongs to a renderer that uploaded it.
struct Picture {
  std::string path;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  mutable std::shared_ptr<void> texture;
};

using PictureHandle = std::shared_ptr<const Picture>;

// Decodes a picture file (PNG, JPEG, ...); nullptr when it cannot be read or decoded.
PictureHandle decodePicture(const std::string& path);

// One decoded copy per file for the whole run; a file that failed is tried again next time.
class PictureCache {
 public:
  PictureHandle get(const std::string& path);
  std::size_t size() const;
  std::size_t bytes() const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::map<std::string, PictureHandle> pictures_;
};

}  // namespace engine
