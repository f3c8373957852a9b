/*
 * Turns boxes with fractional edges into whole-pixel rectangles by two rules. clipPixels() and
 * boxPixels() take the pixels whose centres lie inside, while reachPixels() takes every pixel the
 * bounds reach into, cut to the output. itemPixels() cuts the second by the first for an item with
 * a clip.
 */
#include "engine/draw/pixel_rect.h"

#include <algorithm>
#include <cmath>

namespace engine {

PixelRect PixelRect::cut(const PixelRect& o) const {
  // Rectangles that do not meet give one with its ends crossed, which empty() reports as empty.
  return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

PixelRect PixelRect::join(const PixelRect& o) const {
  // An empty rectangle still stretches the result, so leave empty ones out first, as mergeDamage()
  // does.
  return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

bool PixelRect::touches(const PixelRect& o) const {
  // Ends are exclusive, so 0..4 and 4..8 are side by side and `<=` counts them; so do two that
  // meet only at a corner.
  return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1;
}

bool PixelRect::holds(const PixelRect& inner) const {
  if (inner.empty()) return true;
  return x0 <= inner.x0 && y0 <= inner.y0 && inner.x1 <= x1 && inner.y1 <= y1;
}

PixelRect clipPixels(const Box& box, const Affine& toPixels) {
  const Box b = boundsOf(toPixels, box);
  // Pixel px shows when its centre px + 0.5 lies in [left, right).
  auto first = [](double edge) { return static_cast<int>(std::ceil(edge - 0.5)); };
  // Edges 2.6 and 5.5 give 3..5, the pixels 3 and 4: centre 2.5 lies before the left edge, and
  // centre 5.5 is on the excluded right one.
  return {first(b.left), first(b.top), first(b.right), first(b.bottom)};
}

PixelRect boxPixels(const DrawItem& item, const Affine& view) {
  return clipPixels({0, 0, item.width, item.height}, view * item.toContent);
}

bool clipHolds(const DrawItem& item, const Affine& view, const PixelRect& px) {
  return !item.clip || clipPixels(*item.clip, view).holds(px);
}

PixelRect reachPixels(const DrawItem& item, const Affine& view, int width, int height) {
  const Box b = boundsOf(view * item.toContent, {0, 0, item.width, item.height});
  // Far outside the output (or not a number): only the output's own pixels matter.
  auto pixel = [](double v, int limit) {
    // The comparisons are negated so that a NaN, which fails both, ends here too; casting it or a
    // huge value to int would be undefined.
    if (!(v > -1.0)) return -1;
    if (!(v < limit + 1.0)) return limit + 1;
    return static_cast<int>(std::floor(v));
  };
  // The added 1 makes the end exclusive: 2.3..5.7 gives 2..6, the pixels 2 to 5.
  PixelRect r{pixel(b.left, width), pixel(b.top, height), pixel(b.right, width) + 1,
              pixel(b.bottom, height) + 1};
  r = r.cut({0, 0, width, height});
  return r.empty() ? PixelRect{} : r;
}

PixelRect itemPixels(const DrawItem& item, const Affine& view, int width, int height) {
  PixelRect r = reachPixels(item, view, width, height);
  if (item.clip) r = r.cut(clipPixels(*item.clip, view));
  return r.empty() ? PixelRect{} : r;
}

}  // namespace engine
