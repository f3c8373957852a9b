#include "tools/assetgen/canvas.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/name_hash.h"

namespace assetgen {

Canvas::Canvas(int width, int height, Rgb background)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height * 3) {
  fillRect(0, 0, width, height, background);
}

Rgb Canvas::at(int x, int y) const {
  const std::uint8_t* p = pixels_.data() + (static_cast<std::size_t>(y) * width_ + x) * 3;
  return {p[0], p[1], p[2]};
}

void Canvas::fillRect(int x, int y, int w, int h, Rgb colour) {
  const int left = std::max(x, 0), right = std::min(x + w, width_);
  const int top = std::max(y, 0), bottom = std::min(y + h, height_);
  for (int row = top; row < bottom; ++row) {
    std::uint8_t* p = pixels_.data() + (static_cast<std::size_t>(row) * width_ + left) * 3;
    for (int col = left; col < right; ++col) {
      *p++ = colour.r;
      *p++ = colour.g;
      *p++ = colour.b;
    }
  }
}

void Canvas::outlineRect(int x, int y, int w, int h, int thickness, Rgb colour) {
  const int t = std::min({thickness, w, h});
  if (t <= 0) return;
  fillRect(x, y, w, t, colour);
  fillRect(x, y + h - t, w, t, colour);
  fillRect(x, y, t, h, colour);
  fillRect(x + w - t, y, t, h, colour);
}

Rgb calmColour(std::string_view name, double brightness) {
  const double hue = static_cast<double>(nameHash(name) % 360) / 60.0;  // sector 0..6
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
  const double m = v - c;
  auto byte = [&](double part) { return static_cast<std::uint8_t>(std::lround((part + m) * 255)); };
  return {byte(r), byte(g), byte(b)};
}

}  // namespace assetgen
