#include "engine/draw/draw_cover.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool empty(const PixelRect& r) {
  return r.x1 <= r.x0 || r.y1 <= r.y0;
}

PixelRect cut(const PixelRect& a, const PixelRect& b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// As the renderer rounds a share to a byte.
bool full(double v) {
  return std::lround(std::clamp(v, 0.0, 1.0) * 255.0) == 255;
}

}  // namespace

bool drawsOpaque(const DrawItem& item, const Affine& view) {
  const Affine m = view * item.toContent;
  if (m.b != 0 || m.c != 0 || m.a <= 0 || m.d <= 0) return false;
  if (item.additive || !full(item.alpha)) return false;
  if (!item.picture) return true;
  return item.picture->opaque && full(item.tint.r) && full(item.tint.g) && full(item.tint.b);
}

PixelRect coverPixels(const DrawItem& item, const Affine& view, int width, int height) {
  if (!drawsOpaque(item, view)) return {};
  const PixelRect px = clipPixels({0, 0, item.width, item.height}, view * item.toContent);
  PixelRect r = cut(px, {0, 0, width, height});
  if (item.clip) {
    const PixelRect c = clipPixels(*item.clip, view);
    // A scaled copy that its clip cuts is drawn another way, which may leave other pixels.
    if (!holds(c, px)) return {};
    r = cut(r, c);
  }
  return empty(r) ? PixelRect{} : r;
}

bool holds(const PixelRect& outer, const PixelRect& inner) {
  if (empty(inner)) return true;
  return outer.x0 <= inner.x0 && outer.y0 <= inner.y0 && inner.x1 <= outer.x1 &&
         inner.y1 <= outer.y1;
}

std::vector<bool> hiddenUnder(const std::vector<PixelRect>& bounds,
                              const std::vector<PixelRect>& covers) {
  std::vector<bool> hidden(bounds.size(), false);
  // Only those that cover something are looked at again.
  std::vector<std::size_t> covering;
  for (std::size_t i = 0; i < covers.size() && i < bounds.size(); ++i)
    if (!empty(covers[i])) covering.push_back(i);
  for (std::size_t i = 0; i < bounds.size(); ++i) {
    if (empty(bounds[i])) continue;
    for (std::size_t j : covering)
      if (j > i && holds(covers[j], bounds[i])) {
        hidden[i] = true;
        break;
      }
  }
  return hidden;
}

}  // namespace engine
