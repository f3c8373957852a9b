#include "engine/assets/asset_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

int openAssetFile(const std::string& path, struct stat* st, std::string* why, bool followLinks) {
  struct stat own {};
  if (!st) st = &own;
  // Non-blocking: opening a pipe for reading would wait for a writer.
  const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW);
  const int fd = ::open(path.c_str(), flags);
  if (fd < 0) {
    if (why) *why = std::strerror(errno);
    return -1;
  }
  if (::fstat(fd, st) != 0 || !S_ISREG(st->st_mode)) {
    if (why) *why = "not a regular file";
    ::close(fd);
    return -1;
  }
  // Decoders read with plain blocking reads, which on a regular file return what is there.
  const int mode = ::fcntl(fd, F_GETFL);
  if (mode < 0 || ::fcntl(fd, F_SETFL, mode & ~O_NONBLOCK) != 0) {
    if (why) *why = std::strerror(errno);
    ::close(fd);
    return -1;
  }
  return fd;
}

std::FILE* openAssetStream(const std::string& path, std::string* why) {
  const int fd = openAssetFile(path, nullptr, why);
  if (fd < 0) return nullptr;
  std::FILE* f = ::fdopen(fd, "rb");
  if (!f) {
    if (why) *why = std::strerror(errno);
    ::close(fd);
  }
  return f;
}

AssetFd::~AssetFd() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
