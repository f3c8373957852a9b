// An RGB pixel buffer with the few drawing operations the placeholders need.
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
  Canvas(int width, int height, Rgb background);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::uint8_t* pixels() const { return pixels_.data(); }
  Rgb at(int x, int y) const;

  // Both clip to the canvas.
  void fillRect(int x, int y, int w, int h, Rgb colour);
  void outlineRect(int x, int y, int w, int h, int thickness, Rgb colour);

 private:
  int width_, height_;
  std::vector<std::uint8_t> pixels_;
};

// A calm colour of its own for every name: one hue from the name, fixed low saturation, the
// given brightness (0 to 1).
Rgb calmColour(std::string_view name, double brightness);

}  // namespace assetgen
