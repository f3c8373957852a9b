// The image library: pictures that our own PNG and JPEG readers do not take, and PNG files
// written from RGBA pixels. The one place that calls it.
#include <SDL.h>
#include <SDL_image.h>

#include "engine/codecs/codecs.h"

namespace engine {

bool decodeImageRows(const std::string& bytes, bool png, const std::function<void(int, int)>& size,
                     const std::function<void(const std::uint8_t*)>& row) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return false;
  SDL_Surface* loaded = png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
  SDL_RWclose(rw);
  if (!loaded) return false;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return false;
  size(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  const auto* pixels = static_cast<const std::uint8_t*>(rgba->pixels);
  for (int y = 0; y < rgba->h; ++y) row(pixels + static_cast<std::size_t>(y) * rgba->pitch);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}

void preparePictureDecoders() {
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

void endPictureDecoderThread() {
  SDL_TLSCleanup();
}

bool writePngFile(const std::string& path, int width, int height,
                  const std::vector<std::uint8_t>& rgba) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4)
    return false;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint8_t*>(rgba.data()), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace engine
