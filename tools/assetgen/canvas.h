// An RGBA pixel buffer with the few drawing operations the placeholders need.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace assetgen {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
};

class Canvas {
 public:
  // Every pixel `background`, opaque.
  Canvas(int width, int height, Rgb background);
  // Every pixel clear, for a figure that lets what lies under it show.
  Canvas(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  // Four bytes a pixel, row by row.
  const std::uint8_t* pixels() const { return pixels_.data(); }
  // False once anything may be see-through: a clear canvas, whatever is drawn on it.
  bool opaque() const { return opaque_; }
  Rgb at(int x, int y) const;
  std::uint8_t alphaAt(int x, int y) const;

  // All clip to the canvas and paint opaque pixels.
  void fillRect(int x, int y, int w, int h, Rgb colour);
  void outlineRect(int x, int y, int w, int h, int thickness, Rgb colour);
  // A rectangle with quarter-circle corners of `radius`, and its border `thickness` wide.
  void fillRoundedRect(int x, int y, int w, int h, int radius, Rgb colour);
  void outlineRoundedRect(int x, int y, int w, int h, int radius, int thickness, Rgb colour);

 private:
  int width_, height_;
  bool opaque_;
  std::vector<std::uint8_t> pixels_;
};

// A calm colour of its own for every name: one hue from the name, fixed low saturation, the
// given brightness (0 to 1).
Rgb calmColour(std::string_view name, double brightness);

}  // namespace assetgen
