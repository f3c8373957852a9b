/*
 * Draws one object into memory on the CPU and writes such pixels to PNG: pictureOf hands each item
 * of the object's draw list to paintItem, which gets `over` as its blend, and savePngFile passes a
 * finished buffer to SDL.
 */
#include "engine/picture_of.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/draw_list.h"
#include "engine/paint_item.h"

namespace engine {

namespace {

// Straight-alpha "over" onto a transparent start.
void over(std::uint8_t* dst, double r, double g, double b, double a) {
  const double da = dst[3] / 255.0;
  // Half-opaque white over half-opaque black: outA = 0.5 + 0.5 * 0.5 = 0.75, and each colour is
  // 0.5 / 0.75, about 0.67.
  const double outA = a + da * (1 - a);
  // Both are transparent; mix would divide by zero.
  if (outA <= 0) return;
  auto mix = [&](double s, std::uint8_t d) { return (s * a + d / 255.0 * da * (1 - a)) / outA; };
  dst[0] = toByte(mix(r, dst[0]));
  dst[1] = toByte(mix(g, dst[1]));
  dst[2] = toByte(mix(b, dst[2]));
  dst[3] = toByte(outA);
}

}  // namespace

Picture pictureOf(const DisplayObject& object) {
  Picture out;
  const Box box = object.contentBounds();
  const double left = std::floor(box.left), top = std::floor(box.top);
  // Rounding outwards keeps partly covered edge pixels: 0.4 to 10.2 gives 11 columns.
  out.width = std::max(0, static_cast<int>(std::ceil(box.right) - left));
  out.height = std::max(0, static_cast<int>(std::ceil(box.bottom) - top));
  out.rgba.assign(static_cast<std::size_t>(out.width) * out.height * 4, 0);
  const Affine view = Affine::translate(-left, -top);
  for (const DrawItem& item : drawListOf(object)) paintItem(out, item, view, over, false);
  return out;
}

bool savePngFile(const Picture& picture, const std::string& path) {
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.rgba.size() < static_cast<std::size_t>(picture.width) * picture.height * 4)
    return false;
  // The surface borrows the picture's pixels without copying, so freeing it leaves them alone.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint8_t*>(picture.rgba.data()), picture.width, picture.height, 32,
      picture.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace engine
