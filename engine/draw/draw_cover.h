// Which items of a frame need no drawing: those a later opaque item hides entirely.
#pragma once

#include <vector>

#include "engine/draw/draw_list.h"
#include "engine/draw/pixel_rect.h"
#include "engine/draw/placed_frame.h"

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

// Within an area of a placed frame: the items a later opaque one that shows hides there, and
// whether one covers all of it.
struct AreaCover {
  std::vector<bool> hidden;
  bool covered = false;
};
AreaCover coverIn(const PlacedFrame& frame, const PixelRect& area);

}  // namespace engine
