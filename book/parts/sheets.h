// Small makers for the sprite data that the old-edition pages write as tables.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/display.h"
#include "folio/page_data.h"

namespace book {

// Frames from distinct rectangles and a frame list naming them, 1 for the first rectangle.
std::vector<engine::FrameRect> framesOf(const std::vector<engine::FrameRect>& cells,
                                        const std::vector<int>& list);
// Frames of one size, each given by its top-left corner.
struct Corner {
  int x = 0, y = 0;
};
std::vector<engine::FrameRect> sameSize(int width, int height, const std::vector<Corner>& corners);

// A sheet file with its size and frames.
struct SheetFile {
  std::string file;
  int width = 0, height = 0;
  std::vector<engine::FrameRect> frames{};
};

// A figure's sprite at its place and scale, with its idle and tap sequences.
folio::SpriteLayer figure(const SheetFile& sheet, double x, double y, double scale,
                          engine::Sequence idle, engine::Sequence tap);

engine::Sequence forward(std::string name, int start, int count, double ms, int loops);
engine::Sequence bounce(std::string name, int start, int count, double ms, int loops);

}  // namespace book
