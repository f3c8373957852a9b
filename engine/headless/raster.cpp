/*
 * Paints the stage's draw list, in order, into an RGBA picture in memory through the blend
 * function below.
 */
#include "engine/headless/raster.h"

#include <algorithm>
#include <cmath>

#include "engine/draw/draw_list.h"
#include "engine/draw/paint_item.h"

namespace engine::headless {

namespace {

// dst = src * a + dst * (1 - a); the destination's alpha gains a * (1 - its own).
void blend(std::uint8_t* dst, double r, double g, double b, double a) {
  // Colours and `a` run from 0 to 1, stored bytes from 0 to 255: white at 0.5 over black gives 0.5
  // before toByte().
  const double keep = 1.0 - a;
  dst[0] = toByte(r * a + dst[0] / 255.0 * keep);
  dst[1] = toByte(g * a + dst[1] / 255.0 * keep);
  dst[2] = toByte(b * a + dst[2] / 255.0 * keep);
  dst[3] = toByte(a + dst[3] / 255.0 * keep);
}

}  // namespace

Picture rasterize(const Group& stage, int width, int height) {
  Picture out;
  // Negative sizes become 0, giving an empty picture.
  out.width = std::max(0, width);
  out.height = std::max(0, height);
  out.rgba.assign(static_cast<std::size_t>(out.width) * out.height * 4, 0);
  // Sets each alpha byte, so the background is opaque black.
  for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  const Affine view = contentToOutput(out.width, out.height);
  for (const DrawItem& item : drawList(stage)) paintItem(out, item, view, blend, true);
  return out;
}

}  // namespace engine::headless
