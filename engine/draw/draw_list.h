// What the screen shows, flattened for renderers: one item per image, rectangle, sprite frame
// or widget picture, bottom first. Every renderer draws from this list, so that they agree.
#pragma once

#include <optional>
#include <vector>

#include "engine/pictures/picture.h"
#include "engine/scene/display.h"

namespace engine {

struct DrawItem {
  // Maps the item's own box (0..width, 0..height) to the content area.
  Affine toContent;
  double width = 0, height = 0;
  // Without a picture the item is a rectangle filled with `color`.
  PictureHandle picture;
  // Source rectangle in the picture's pixels.
  double srcX = 0, srcY = 0, srcW = 0, srcH = 0;
  Color color;
  // Alpha as shown: the object's, every enclosing group's and the fill colour's, in 0..1.
  double alpha = 1;
  // Scales the picture's colour (fill effects, particle colours); rectangles have it in `color`.
  Color tint{1, 1, 1, 1};
  // Adds its colour, times its alpha, to what lies below (glowing particles); alpha stays.
  bool additive = false;
  // Only this box of the content area shows the item (the clipping groups above it).
  std::optional<Box> clip;
  // Equal items draw the same pixels.
  bool operator==(const DrawItem&) const = default;
};

// The bytes an item is drawn in: its tint (a picture) or colour (a fill), and its alpha.
struct ColorBytes {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const ColorBytes&) const = default;
};
inline ColorBytes colorBytes(const DrawItem& item) {
  const Color& c = item.picture ? item.tint : item.color;
  return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(item.alpha)};
}

// Hidden objects (and whatever a hidden group holds) and fully transparent ones are left out,
// and so is whatever a clipping group leaves no room for.
std::vector<DrawItem> drawList(const Group& stage);
// The items of one object, placed and faded as it is shown where it stands.
std::vector<DrawItem> drawListOf(const DisplayObject& object);

// From content coordinates to the pixels of a width x height output: the content area is
// stretched to fill it on each axis.
Affine contentToOutput(int width, int height);

}  // namespace engine
