/*
 * Paints one item into a picture in memory by working backwards: each candidate output pixel is
 * mapped through the inverse transform into the item's box, tested there, and coloured through the
 * mix function.
 */
#include "engine/draw/paint_item.h"

#include <algorithm>
#include <cmath>

namespace engine {

void addLight(std::uint8_t* dst, double r, double g, double b, double a) {
  dst[0] = toByte(dst[0] / 255.0 + r * a);
  dst[1] = toByte(dst[1] / 255.0 + g * a);
  dst[2] = toByte(dst[2] / 255.0 + b * a);
}

void paintItem(Picture& out, const DrawItem& item, const Affine& view, PixelMix mix, bool clipped) {
  // An additive item overrides the caller's mix.
  if (item.additive) mix = addLight;
  // Also keeps the divisions by width and height below from dividing by zero.
  if (item.width <= 0 || item.height <= 0) return;
  const Affine m = view * item.toContent;
  const auto inv = m.inverse();
  if (!inv) return;
  // This rectangle only limits the loop; for a turned item it holds pixels outside the box, which
  // the test on lx and ly leaves out.
  const PixelRect r = clipped ? itemPixels(item, view, out.width, out.height)
                              : reachPixels(item, view, out.width, out.height);
  const Picture* pic = item.picture.get();
  if (pic && !pic->holdsPixels()) return;
  for (int py = r.y0; py < r.y1; ++py) {
    for (int px = r.x0; px < r.x1; ++px) {
      double lx, ly;
      inv->apply(px + 0.5, py + 0.5, lx, ly);  // pixel centres
      // The far edges are excluded, so of two boxes that share an edge only one paints a centre
      // lying on it.
      if (lx < 0 || ly < 0 || lx >= item.width || ly >= item.height) continue;
      std::uint8_t* dst = &out.rgba[(static_cast<std::size_t>(py) * out.width + px) * 4];
      if (!pic) {
        mix(dst, item.color.r, item.color.g, item.color.b, item.alpha);
        continue;
      }
      // A box 50 wide showing 100 texels from srcX 200 reads, at lx = 10.5, u = 221.
      const double u = item.srcX + lx / item.width * item.srcW;
      const double v = item.srcY + ly / item.height * item.srcH;
      // Keeps the index inside the picture when the source rectangle reaches past its edge or
      // rounding does; the edge texel is then repeated.
      const int tx = std::clamp(static_cast<int>(std::floor(u)), 0, pic->width - 1);
      const int ty = std::clamp(static_cast<int>(std::floor(v)), 0, pic->height - 1);
      const std::uint8_t* src = &pic->rgba[(static_cast<std::size_t>(ty) * pic->width + tx) * 4];
      mix(dst, src[0] / 255.0 * item.tint.r, src[1] / 255.0 * item.tint.g,
          src[2] / 255.0 * item.tint.b, src[3] / 255.0 * item.alpha);
    }
  }
}

}  // namespace engine
