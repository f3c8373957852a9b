// An asset file as the media library's input: opened by the asset opener and read through our
// own callbacks, so that the library never opens a path itself.
#pragma once

#include <cstdint>
#include <string>

struct AVFormatContext;
struct AVIOContext;

namespace engine {

class AvInput {
 public:
  AvInput() = default;
  ~AvInput();
  AvInput(const AvInput&) = delete;
  AvInput& operator=(const AvInput&) = delete;

  // Opens the file and reads its container's header; false when it is not a regular file or
  // not a container the library reads.
  bool open(const std::string& path);
  AVFormatContext* format() const { return format_; }

 private:
  static int readPacket(void* self, std::uint8_t* buf, int size);
  static std::int64_t seekTo(void* self, std::int64_t offset, int whence);

  int fd_ = -1;
  std::int64_t size_ = 0;
  AVIOContext* io_ = nullptr;
  AVFormatContext* format_ = nullptr;
};

}  // namespace engine
