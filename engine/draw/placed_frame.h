// A frame's draw list placed on one output, worked out once for the frame: where each item lands
// in the output's pixels, which ones a later opaque item hides, and how an upright one draws at
// whole pixels. The frame difference and the window's plan of the frame both read it.
#pragma once

#include <optional>
#include <vector>

#include "engine/draw/draw_list.h"
#include "engine/draw/output_traits.h"
#include "engine/draw/pixel_rect.h"

namespace engine {

// What an upright item draws as a copy or fill at whole pixels, when its clip cuts none of it:
// two items with the same footprint (from the same part of the same texture) draw the same.
struct Footprint {
  PixelRect px;  // empty: it draws nothing, wherever it stands
  ColorBytes color;
  bool operator==(const Footprint&) const = default;
};

struct PlacedItem {
  // What its picture is drawn with (none: a fill, or a picture that cannot be shown).
  const void* texture = nullptr;
  Affine toOutput;  // its own box onto the output's pixels
  bool upright = false;
  PixelRect box;                       // upright: the pixels whose centres its box covers
  std::optional<PixelRect> clip;       // the pixels its clip leaves shown (none: it has no clip)
  PixelRect bounds;                    // the pixels it may touch (empty: it draws none)
  bool opaque = false;                 // drawn as a plain copy of opaque pixels or an opaque fill
  PixelRect cover;                     // the pixels it surely fills opaque (empty: none)
  bool hidden = false;                 // a later item's cover holds all of its bounds
  std::optional<Footprint> footprint;  // none: turned, or its clip cuts it
  ColorBytes color;
};

struct PlacedFrame {
  std::vector<DrawItem> items;
  std::vector<PlacedItem> placed;  // one for each item, in the same order
  int width = 0, height = 0;       // of the output (0 x 0: none to draw on)
  OutputTraits traits;
  Affine view;           // the content area onto the output
  bool covered = false;  // one item covers all of the output
};

// The items on a width x height output that draws as `traits` say; `textures[i]` is what item
// i's picture is drawn with (none: it cannot be shown, and hides nothing).
PlacedFrame placeFrame(std::vector<DrawItem> items, const std::vector<const void*>& textures,
                       int width, int height, const OutputTraits& traits);

}  // namespace engine
