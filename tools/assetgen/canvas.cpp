/*
 * Paints into one row-major RGBA buffer, with all shapes built from horizontal or vertical strips
 * handed to fillRect. That single routine does the clipping and writes the alpha, so shapes may
 * hang over any edge of the canvas. Rounded shapes work out an indent for each row and draw the
 * span that is left. Colours for the shapes can be derived from a name's hash, so the same name
 * and brightness give the same colour on each run.
 */
#include "tools/assetgen/canvas.h"

#include <algorithm>
#include <cmath>

#include "common/name_hash.h"

namespace assetgen {

Canvas::Canvas(int width, int height, Rgb background)
    : width_(width),
      height_(height),
      opaque_(true),
      pixels_(static_cast<std::size_t>(width) * height * 4) {
  fillRect(0, 0, width, height, background);
}

Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      opaque_(false),
      pixels_(static_cast<std::size_t>(width) * height * 4, 0) {}

// Neither reader checks bounds: x must lie in 0..width-1 and y in 0..height-1.
Rgb Canvas::at(int x, int y) const {
  const std::uint8_t* p = pixels_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
  return {p[0], p[1], p[2]};
}

std::uint8_t Canvas::alphaAt(int x, int y) const {
  return pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4 + 3];
}

void Canvas::fillRect(int x, int y, int w, int h, Rgb colour) {
  // Clipping makes x = -3, w = 10 cover columns 0 to 6; an empty span leaves the loops nothing to
  // paint.
  const int left = std::max(x, 0), right = std::min(x + w, width_);
  const int top = std::max(y, 0), bottom = std::min(y + h, height_);
  for (int row = top; row < bottom; ++row) {
    std::uint8_t* p = pixels_.data() + (static_cast<std::size_t>(row) * width_ + left) * 4;
    for (int col = left; col < right; ++col) {
      *p++ = colour.r;
      *p++ = colour.g;
      *p++ = colour.b;
      *p++ = 255;
    }
  }
}

void Canvas::outlineRect(int x, int y, int w, int h, int thickness, Rgb colour) {
  // Capping at the sides keeps the strips inside the rectangle: 10x4 with thickness 6 is simply
  // filled.
  const int t = std::min({thickness, w, h});
  if (t <= 0) return;
  fillRect(x, y, w, t, colour);
  fillRect(x, y + h - t, w, t, colour);
  fillRect(x, y, t, h, colour);
  fillRect(x + w - t, y, t, h, colour);
}

namespace {

// How far row `row` of a rounded rectangle is indented at each end by its corners.
int cornerIndent(int row, int h, int radius) {
  const int fromEdge = std::min(row, h - 1 - row);
  if (fromEdge >= radius) return 0;
  // Measured at the row's middle, hence the half. Radius 4 indents its first rows by 2, 1, 0 and
  // 0.
  const double dy = radius - fromEdge - 0.5;
  return static_cast<int>(std::lround(radius - std::sqrt(double(radius) * radius - dy * dy)));
}

}  // namespace

void Canvas::fillRoundedRect(int x, int y, int w, int h, int radius, Rgb colour) {
  // Beyond half the shorter side, opposite corners would overlap.
  radius = std::clamp(radius, 0, std::min(w, h) / 2);
  for (int row = 0; row < h; ++row) {
    const int indent = cornerIndent(row, h, radius);
    fillRect(x + indent, y + row, w - 2 * indent, 1, colour);
  }
}

void Canvas::outlineRoundedRect(int x, int y, int w, int h, int radius, int thickness, Rgb colour) {
  radius = std::clamp(radius, 0, std::min(w, h) / 2);
  const int t = std::min({thickness, w, h});
  if (t <= 0) return;
  // Each row's span of the outer shape less the span of the shape `t` inside it.
  const int innerW = w - 2 * t, innerH = h - 2 * t;
  const int innerRadius = std::max(0, radius - t);
  for (int row = 0; row < h; ++row) {
    const int outer = cornerIndent(row, h, radius);
    const int innerRow = row - t;
    // Rows in the top and bottom bands, or with no interior left, are painted across.
    if (innerRow < 0 || innerRow >= innerH || innerW <= 0) {
      fillRect(x + outer, y + row, w - 2 * outer, 1, colour);
      continue;
    }
    // Counted from the outer edge. For 20x20, radius 6, thickness 2, row 2 has outer 1 and inner
    // 4, so three pixels are painted at each end.
    const int inner = t + cornerIndent(innerRow, innerH, innerRadius);
    fillRect(x + outer, y + row, inner - outer, 1, colour);
    fillRect(x + w - inner, y + row, inner - outer, 1, colour);
  }
}

Rgb calmColour(std::string_view name, double brightness) {
  const double hue = static_cast<double>(name_hash::nameHash(name) % 360) / 60.0;  // sector 0..6
  const double saturation = 0.3;
  const double v = std::clamp(brightness, 0.0, 1.0);
  const double c = v * saturation;
  const double xPart = c * (1 - std::abs(std::fmod(hue, 2.0) - 1));
  double r = 0, g = 0, b = 0;
  switch (static_cast<int>(hue)) {
    case 0:
      r = c, g = xPart;
      break;
    case 1:
      r = xPart, g = c;
      break;
    case 2:
      g = c, b = xPart;
      break;
    case 3:
      g = xPart, b = c;
      break;
    case 4:
      r = xPart, b = c;
      break;
    default:
      r = c, b = xPart;
      break;
  }
  // Lifts all channels so that the largest equals v: brightness 0.8 at hue 0 gives 204, 143, 143.
  const double m = v - c;
  auto byte = [&](double part) { return static_cast<std::uint8_t>(std::lround((part + m) * 255)); };
  return {byte(r), byte(g), byte(b)};
}

}  // namespace assetgen
