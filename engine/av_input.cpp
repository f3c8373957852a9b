/*
 * Feeds a media container to the library from a descriptor that open() gets. The library calls
 * back with this object as its opaque pointer, so the object must outlive both contexts. A failed
 * open() leaves what it had stored to the destructor.
 */
#include "engine/av_input.h"

#include <unistd.h>

#include <cerrno>

#include "engine/asset_file.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace engine {

AvInput::~AvInput() {
  avformat_close_input(&format_);
  // The library may have swapped the buffer it was given, so the context's current one is freed;
  // avio_context_free does not free it.
  if (io_) av_freep(&io_->buffer);
  avio_context_free(&io_);
  if (fd_ >= 0) ::close(fd_);
}

bool AvInput::open(const std::string& path) {
  struct stat st {};
  fd_ = openAssetFile(path, &st);
  if (fd_ < 0) return false;
  size_ = st.st_size;
  constexpr int kBuffer = 32 * 1024;
  auto* buffer = static_cast<unsigned char*>(av_malloc(kBuffer));
  if (!buffer) return false;
  io_ =
      avio_alloc_context(buffer, kBuffer, 0, this, &AvInput::readPacket, nullptr, &AvInput::seekTo);
  if (!io_) {
    av_free(buffer);
    return false;
  }
  format_ = avformat_alloc_context();
  if (!format_) return false;
  format_->pb = io_;
  format_->flags |= AVFMT_FLAG_CUSTOM_IO;
  // On failure the library frees the context and clears the pointer.
  return avformat_open_input(&format_, nullptr, nullptr, nullptr) >= 0;
}

int AvInput::readPacket(void* self, std::uint8_t* buf, int size) {
  ssize_t n;
  do n = ::read(static_cast<AvInput*>(self)->fd_, buf, size);
  while (n < 0 && errno == EINTR);
  if (n == 0) return AVERROR_EOF;
  return n < 0 ? AVERROR(errno) : static_cast<int>(n);
}

std::int64_t AvInput::seekTo(void* self, std::int64_t offset, int whence) {
  auto* in = static_cast<AvInput*>(self);
  // A size query answers from the stored size and leaves the read position alone.
  if (whence & AVSEEK_SIZE) return in->size_;
  return ::lseek(in->fd_, offset, whence & ~AVSEEK_FORCE);
}

}  // namespace engine
