// The image library: PNG files written from RGBA pixels. The one place that calls it.
#include <SDL.h>
#include <SDL_image.h>

#include "engine/codecs/codecs.h"

namespace engine {

namespace {

// An SDL stream that appends what is written to a string: the image library's PNG writer does
// not tell of a failed write, so the file is written afterwards, every byte checked.
SDL_RWops* appendingStream(std::string& into) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &into;
  rw->size = [](SDL_RWops* c) {
    return static_cast<Sint64>(static_cast<std::string*>(c->hidden.unknown.data1)->size());
  };
  // Only where the end is can be told; the writer never moves back.
  rw->seek = [](SDL_RWops* c, Sint64 offset, int whence) -> Sint64 {
    const auto size =
        static_cast<Sint64>(static_cast<std::string*>(c->hidden.unknown.data1)->size());
    if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) return size;
    return -1;
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* c, const void* data, size_t size, size_t count) {
    static_cast<std::string*>(c->hidden.unknown.data1)
        ->append(static_cast<const char*>(data), size * count);
    return count;
  };
  rw->close = [](SDL_RWops* c) {
    SDL_FreeRW(c);
    return 0;
  };
  return rw;
}

}  // namespace

std::optional<std::string> encodePng(int width, int height, const std::vector<std::uint8_t>& rgba) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4)
    return std::nullopt;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint8_t*>(rgba.data()), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) return std::nullopt;
  std::string bytes;
  SDL_RWops* rw = appendingStream(bytes);
  const bool ok = rw && IMG_SavePNG_RW(s, rw, 1) == 0;
  SDL_FreeSurface(s);
  if (!ok || bytes.empty()) return std::nullopt;
  return bytes;
}

}  // namespace engine
