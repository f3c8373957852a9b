/*
 * Turns points into a group of rectangles, one per segment plus a starting dot, which goes into
 * both the children and `lineTable`.
 */
#include "engine/scene/canvas.h"

#include <cmath>
#include <numbers>

namespace engine {

DisplayHandle Canvas::drawLine(const std::vector<std::pair<double, double>>& points) {
  auto line = std::make_shared<Group>();
  line->alpha = brushAlpha;
  const Color colour{cR, cG, cB, 1};
  auto stroke = [&](double cx, double cy, double length, double angle) {
    auto r = std::make_shared<Rect>(length, brushSize);
    r->fill = colour;
    r->x = cx;
    r->y = cy;
    r->rotation = angle;
    line->insert(r);
  };
  for (std::size_t i = 0; i < points.size(); ++i) {
    const auto [px1, py1] = points[i];
    if (i == 0) stroke(px1, py1, brushSize, 0);  // the dot where it starts
    if (i == 0) continue;
    const auto [px, py] = points[i - 1];
    const double length = std::hypot(px1 - px, py1 - py);
    const double angle = std::atan2(py1 - py, px1 - px) * 180.0 / std::numbers::pi;
    // From (0, 0) to (30, 40) with brush 10: centre (15, 20), length 50 + 10, so each end passes
    // its point by 5 and joints overlap.
    stroke((px1 + px) / 2, (py1 + py) / 2, length + brushSize, angle);
  }
  insert(line);
  lineTable.push_back(line);
  return line;
}

}  // namespace engine
