/*
 * Draws one object into a transparent picture of its own. The object's box is rounded outwards to
 * whole units, its corner is moved to pixel 0, and the items of drawListOf() are laid over one
 * another in order, without their clips.
 */
#include "engine/draw/picture_of.h"

#include <algorithm>
#include <cmath>

#include "engine/draw/draw_list.h"
#include "engine/draw/paint_item.h"

namespace engine {

namespace {

// Straight-alpha "over" onto a transparent start.
void over(std::uint8_t* dst, double r, double g, double b, double a) {
  const double da = dst[3] / 255.0;
  // Half-opaque over half-opaque gives 0.75; the new colour then weighs 0.5 / 0.75 and the old one
  // 0.25 / 0.75.
  const double outA = a + da * (1 - a);
  // Both are fully transparent: nothing to lay, and the division in `mix` would be by zero.
  if (outA <= 0) return;
  auto mix = [&](double s, std::uint8_t d) { return (s * a + d / 255.0 * da * (1 - a)) / outA; };
  dst[0] = toByte(mix(r, dst[0]));
  dst[1] = toByte(mix(g, dst[1]));
  dst[2] = toByte(mix(b, dst[2]));
  dst[3] = toByte(outA);
}

}  // namespace

Picture pictureOf(const DisplayObject& object) {
  Picture out;
  const Box box = object.contentBounds();
  const double left = std::floor(box.left), top = std::floor(box.top);
  // A box from 10.3 to 20.2 starts at 10 and is 11 pixels wide.
  out.width = std::max(0, static_cast<int>(std::ceil(box.right) - left));
  out.height = std::max(0, static_cast<int>(std::ceil(box.bottom) - top));
  out.rgba.assign(static_cast<std::size_t>(out.width) * out.height * 4, 0);
  const Affine view = Affine::translate(-left, -top);
  for (const DrawItem& item : drawListOf(object)) paintItem(out, item, view, over, false);
  return out;
}

}  // namespace engine
