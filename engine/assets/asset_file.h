// The one way the engine opens a file that it did not write (pictures, sheets, sounds, fonts,
// videos, particle files, templates): only a regular file is taken, and the open itself never
// waits, so that a pipe or a device put under an asset's name cannot hold a worker, a page or the
// exit. Decoders are handed what this opens; none opens an asset by its name.
#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <string>

namespace engine {

// A descriptor for reading, in blocking mode again once it is known to be a regular file; -1
// otherwise. `st`, when given, is the file's status; `why`, when given, says why it was not
// opened. With `followLinks` false a link under the name is refused.
int openAssetFile(const std::string& path, struct stat* st = nullptr, std::string* why = nullptr,
                  bool followLinks = true);

// The same as a stdio stream for reading; nullptr when not opened.
std::FILE* openAssetStream(const std::string& path, std::string* why = nullptr);

// Closes a descriptor when it goes out of scope, unless released.
class AssetFd {
 public:
  explicit AssetFd(int fd = -1) : fd_(fd) {}
  ~AssetFd();
  AssetFd(const AssetFd&) = delete;
  AssetFd& operator=(const AssetFd&) = delete;
  int get() const { return fd_; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

}  // namespace engine
