// Which output pixels a frame changes, from the draw list the output shows and the next one: a
// renderer that keeps its pixels between frames redraws only those.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/draw/draw_list.h"
#include "engine/draw/output_traits.h"
#include "engine/draw/pixel_rect.h"

namespace engine {

// An item as the output showed it: equal items with the same texture draw the same pixels.
struct ShownItem {
  const DrawItem* item;
  const void* texture;
  // Its picture is drawn (its texture holds pixels): only then may it hide what lies below.
  bool shows = false;
};

// Of a width x height output that showed `before`, the rectangles that differ once it shows
// `after`: the old and the new pixels of every item that changed, merged into rectangles that
// neither overlap nor touch. Items that draw no pixel (outside the output, or hidden by a later
// opaque one) are no change. Empty when nothing changed; the whole output alone when they cover
// most of it or are too many.
std::vector<PixelRect> damagedPixels(const std::vector<ShownItem>& before,
                                     const std::vector<ShownItem>& after, int width, int height,
                                     const OutputTraits& out = {});

// Rectangles merged as damagedPixels() merges them (empty ones left out).
std::vector<PixelRect> mergeDamage(std::vector<PixelRect> rects, int width, int height);

// Above this share of the output, or this many rectangles, the whole output is redrawn.
inline constexpr double kMostOfOutput = 0.6;
inline constexpr std::size_t kMostRects = 16;

}  // namespace engine
