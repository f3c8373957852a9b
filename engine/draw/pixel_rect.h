// Rectangles of output pixels, and which pixels an item, its clip or its box reach: the
// geometry that every renderer and the frame difference share.
#pragma once

#include "engine/draw/draw_list.h"
#include "engine/scene/display.h"

namespace engine {

// The columns x0 .. x1 - 1 and rows y0 .. y1 - 1 of an output (empty when x1 <= x0 or y1 <= y0).
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

  bool empty() const { return x1 <= x0 || y1 <= y0; }
  long area() const { return empty() ? 0 : static_cast<long>(x1 - x0) * (y1 - y0); }
  // The pixels in both (empty when none).
  PixelRect cut(const PixelRect& o) const;
  // The smallest rectangle that holds both.
  PixelRect join(const PixelRect& o) const;
  // Overlapping or side by side: drawn as one, they cost no pixel more.
  bool touches(const PixelRect& o) const;
  // Whether it holds all of `inner` (an empty `inner` is held by anything).
  bool holds(const PixelRect& inner) const;
  bool operator==(const PixelRect&) const = default;
};

// The output pixels a box leaves shown: those whose centres lie inside it, once `toPixels` maps
// it onto the output (a clip box, or an upright item's own box).
PixelRect clipPixels(const Box& box, const Affine& toPixels);

// The output pixels whose centres an item's own box covers, once `view` maps the content area
// onto the output (what an upright item draws as a copy or fill).
PixelRect boxPixels(const DrawItem& item, const Affine& view);

// Whether the item's clip leaves every one of `px` shown (so it cuts nothing); true without one.
bool clipHolds(const DrawItem& item, const Affine& view, const PixelRect& px);

// The pixels of a width x height output that an item's box may touch, whatever its clip: every
// pixel its bounds reach into, cut to the output. Empty when none. (Nearest-texel drawing only:
// filtering would spill a pixel further.)
PixelRect reachPixels(const DrawItem& item, const Affine& view, int width, int height);
// Those its clip leaves shown: the pixels the item may touch.
PixelRect itemPixels(const DrawItem& item, const Affine& view, int width, int height);

}  // namespace engine
