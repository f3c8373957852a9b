// Which output pixels a frame changes, from the draw list the output shows and the next one: a
// renderer that keeps its pixels between frames redraws only those.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/draw/pixel_rect.h"
#include "engine/draw/placed_frame.h"

namespace engine {

// Of an output that showed `before`, the rectangles that differ once it shows `after` (placed on
// an output of the same size): the old and the new pixels of every item that changed, merged
// into rectangles that neither overlap nor touch. Equal items with the same texture draw the
// same, and on an output that draws upright items at whole pixels so do those of the same
// footprint. Items that draw no pixel (outside the output, or hidden by a later opaque one) are
// no change. Empty when nothing changed; the whole output alone when they cover most of it or
// are too many.
std::vector<PixelRect> damagedPixels(const PlacedFrame& before, const PlacedFrame& after);

// Rectangles merged as damagedPixels() merges them (empty ones left out).
std::vector<PixelRect> mergeDamage(std::vector<PixelRect> rects, int width, int height);

// Above this share of the output, or this many rectangles, the whole output is redrawn.
inline constexpr double kMostOfOutput = 0.6;
inline constexpr std::size_t kMostRects = 16;

}  // namespace engine
