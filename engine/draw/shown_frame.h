// What an output shows from frame to frame, and what the next frame changes of it: a frame
// that would show the same draws nothing, and an output that keeps its pixels redraws only the
// parts that differ.
#pragma once

#include <vector>

#include "engine/draw/pixel_rect.h"
#include "engine/draw/placed_frame.h"

namespace engine {

class ShownFrame {
 public:
  // What showing the next frame takes.
  struct Change {
    bool any = true;               // false: the output shows it already
    std::vector<PixelRect> parts;  // the pixels to draw again; empty: the whole output
  };
  // Nothing when it draws the pixels shown; on an output that keeps its pixels between frames
  // (its traits tell), the parts that differ.
  Change next(const PlacedFrame& frame) const;
  // The output shows this frame now.
  void shown(PlacedFrame frame);
  // What the output shows is no longer known (resized, exposed, a new renderer): the next
  // frame is drawn whole.
  void forget() { known_ = false; }

 private:
  // Its items hold their pictures, whose textures a renderer keeps while they live: none of
  // them is destroyed, and its address taken by a new one, while it is compared against.
  PlacedFrame frame_;
  bool known_ = false;
};

}  // namespace engine
