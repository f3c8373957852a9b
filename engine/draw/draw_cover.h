// Which items of a frame need no drawing: those a later opaque item hides entirely.
#pragma once

#include <vector>

#include "engine/draw/draw_list.h"
#include "engine/draw/pixel_rect.h"

namespace engine {

// An item drawn as a plain copy of opaque pixels or an opaque fill: upright, fully shown, not
// additive, over a picture whose pixels are all opaque.
bool drawsOpaque(const DrawItem& item, const Affine& view);

// The output pixels that an item drawn opaque surely fills (empty when it is not drawn so):
// those whose centres it covers, cut to its clip and to the width x height output.
PixelRect coverPixels(const DrawItem& item, const Affine& view, int width, int height);

// For each item (its pixels `bounds`), whether a later item's cover holds them all.
std::vector<bool> hiddenUnder(const std::vector<PixelRect>& bounds,
                              const std::vector<PixelRect>& covers);

// What the items of a frame draw within an area of a width x height output.
struct AreaCover {
  std::vector<PixelRect> bounds;  // the pixels each may touch there
  std::vector<bool> hidden;       // a later opaque one that shows hides all of them
  bool covered = false;           // one covers all of the area
};
// `shows[i]`: whether item i's picture is drawn (a picture not drawn hides nothing).
AreaCover coverIn(const std::vector<const DrawItem*>& items, const std::vector<bool>& shows,
                  const Affine& view, int width, int height, const PixelRect& area);

}  // namespace engine
