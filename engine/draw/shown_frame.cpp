/*
 * Compares the next frame with the one last passed to shown() and answers whether to draw nothing,
 * some parts or the whole output. next() changes no state, so the frame compared against moves on
 * only through shown().
 */
#include "engine/draw/shown_frame.h"

#include "engine/draw/draw_damage.h"

namespace engine {

namespace {

bool sameItems(const PlacedFrame& a, const PlacedFrame& b) {
  if (a.items != b.items) return false;
  // Entries are paired by index up to a's count, so equal items must come with equally many placed
  // entries.
  for (std::size_t i = 0; i < a.placed.size(); ++i)
    if (a.placed[i].texture != b.placed[i].texture) return false;
  return true;
}

}  // namespace

ShownFrame::Change ShownFrame::next(const PlacedFrame& frame) const {
  if (!known_) return {};
  if (sameItems(frame, frame_)) return {false, {}};
  if (!frame.traits.keepsPixels || frame.width <= 0 || frame.height <= 0 ||
      frame.width != frame_.width || frame.height != frame_.height)
    return {};
  Change change{true, damagedPixels(frame_, frame)};
  // What changed draws no pixel (outside the output, hidden, the same pixels).
  if (change.parts.empty()) return {false, {}};
  if (change.parts.size() == 1 && change.parts[0] == PixelRect{0, 0, frame.width, frame.height})
    change.parts.clear();
  return change;
}

void ShownFrame::shown(PlacedFrame frame) {
  frame_ = std::move(frame);
  known_ = true;
}

}  // namespace engine
