// What an output shows from frame to frame, and what the next frame changes of it: a frame
// that would show the same draws nothing, and an output that keeps its pixels redraws only the
// parts that differ.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/draw/draw_list.h"
#include "engine/draw/output_traits.h"
#include "engine/draw/pixel_rect.h"

namespace engine {

class ShownFrame {
 public:
  // What showing the next items takes.
  struct Change {
    bool any = true;               // false: the output shows them already
    std::vector<PixelRect> parts;  // the pixels to draw again; empty: the whole output
  };
  // For `items` on an output of width x height that keeps its pixels between frames (0 x 0:
  // one that does not, drawn whole): nothing when they draw the pixels shown. `overlay`: something
  // is drawn over the items (an alert), so that the frame is drawn whole, and so is the first frame
  // after it.
  Change next(const std::vector<DrawItem>& items, bool overlay, int width, int height) const;
  // The output shows these items now, with an overlay over them or not.
  void shown(std::vector<DrawItem> items, bool overlay);
  // What the output shows is no longer known (resized, exposed, a new renderer): the next
  // frame is drawn whole.
  void forget() { known_ = false; }

  // How the output draws (its owner's to set).
  OutputTraits traits;
  // Whether a texture that a picture holds is drawn (none: no picture is taken to hide what
  // lies below it).
  std::function<bool(const void* texture)> shows;

 private:
  std::vector<DrawItem> items_;
  // Each item's texture as it was drawn, held so that a new one is never taken for it.
  std::vector<std::shared_ptr<void>> textures_;
  bool known_ = false;
  bool overlaid_ = false;
};

}  // namespace engine
