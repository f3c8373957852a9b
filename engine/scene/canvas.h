// A drawing canvas: a group that holds the lines drawn on it, oldest first, and its brush.
#pragma once

#include <utility>
#include <vector>

#include "engine/scene/display.h"

namespace engine {

class Canvas : public Group {
 public:
  std::vector<DisplayHandle> lineTable;
  double brushSize = 10;
  double brushAlpha = 1;
  double cR = 0, cG = 0, cB = 0;

  // Draws a line through the points (canvas coordinates) with the brush as it is now: a group
  // of round-ended strokes, on top, appended to `lineTable`.
  DisplayHandle drawLine(const std::vector<std::pair<double, double>>& points);
};

}  // namespace engine
