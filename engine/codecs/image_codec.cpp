// The image library: PNG files written from RGBA pixels. The one place that calls it.
#include <SDL.h>
#include <SDL_image.h>

#include "engine/pictures/picture_file.h"

namespace engine {

void preparePictureDecoders() {
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

void endPictureDecoderThread() {
  SDL_TLSCleanup();
}

bool savePngFile(const Picture& picture, const std::string& path) {
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.rgba.size() < static_cast<std::size_t>(picture.width) * picture.height * 4)
    return false;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint8_t*>(picture.rgba.data()), picture.width, picture.height, 32,
      picture.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace engine
