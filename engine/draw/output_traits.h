// How an output draws, as its renderer tells it: the frame difference and the window's plan of
// a frame both follow it.
#pragma once

namespace engine {

struct OutputTraits {
  // Upright items go as copies and fills at whole pixels (SDL's software renderer): two that
  // land on the same pixels from the same part of the same texture in the same colour bytes
  // draw the same, however their placing differs below a pixel.
  bool wholePixels = false;
  // Opaque pictures go as plain copies, items that a later opaque one hides are not drawn, and
  // nothing is cleared below an opaque cover.
  bool fastOpaque = false;
  // What it shows stays from frame to frame, so that a frame may draw only what changed (an
  // OpenGL back buffer holds nothing certain once presented).
  bool keepsPixels = false;
};

}  // namespace engine
