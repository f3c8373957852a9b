// The pixel size of picture files, read from their headers (PNG and JPEG) and remembered: the
// pages a page leads to are weighed on every turn, and the same files come up again and again.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace engine {

struct PictureFileSize {
  int width = 0, height = 0;
  double pixels() const { return static_cast<double>(width) * height; }
};

// What the file's header says now; nullopt when it is missing or not a PNG or JPEG with a size.
std::optional<PictureFileSize> readPictureFileSize(const std::string& path);

// Sizes read once per file, for any thread. A file that changes meanwhile keeps its old size
// here until told (or forget()), which only weighs it wrongly: decoding reads the header anew.
class PictureSizes {
 public:
  std::optional<PictureFileSize> of(const std::string& path);
  void tell(const std::string& path, std::optional<PictureFileSize> size);
  void forget();

 private:
  std::mutex mutex_;
  std::map<std::string, std::optional<PictureFileSize>> known_;
};

}  // namespace engine
