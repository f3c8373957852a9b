/*
 * Helpers that turn sheet data into frame lists, sequences and finished sprite layers. Frame lists
 * come either from numbered rectangles or from corners that share one size, and figure joins a
 * sheet with an idle and a tap sequence.
 */
#include "book/parts/sheets.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace book {

std::vector<engine::FrameRect> framesOf(const std::vector<engine::FrameRect>& cells,
                                        const std::vector<int>& list) {
  std::vector<engine::FrameRect> frames;
  // Numbers count from 1 and may repeat or change the order: 3, 1, 3 yields the third, first and
  // third rectangle. An empty list yields no frames.
  for (int n : list) {
    // Zero needs its own test: it would pass the size check, and n - 1 would then wrap to a huge
    // index.
    if (n < 1 || static_cast<std::size_t>(n) > cells.size())
      throw std::out_of_range("frame list names rectangle " + std::to_string(n) + " of " +
                              std::to_string(cells.size()));
    frames.push_back(cells[static_cast<std::size_t>(n - 1)]);
  }
  return frames;
}

std::vector<engine::FrameRect> sameSize(int width, int height, const std::vector<Corner>& corners) {
  std::vector<engine::FrameRect> frames;
  for (const auto& c : corners) frames.push_back({c.x, c.y, width, height});
  return frames;
}

engine::Sequence forward(std::string name, int start, int count, double ms, int loops) {
  return {std::move(name), start, count, ms, loops, false};
}

engine::Sequence bounce(std::string name, int start, int count, double ms, int loops) {
  return {std::move(name), start, count, ms, loops, true};
}

folio::SpriteLayer figure(const SheetFile& sheet, double x, double y, double scale,
                          engine::Sequence idle, engine::Sequence tap) {
  // The idle sequence must stay ahead of the tap sequence, as the figures expect the default one
  // first.
  return {.sheet = sheet.file,
          .frames = sheet.frames,
          .sheetWidth = sheet.width,
          .sheetHeight = sheet.height,
          .sequences = {std::move(idle), std::move(tap)},
          .x = x,
          .y = y,
          .alpha = 1,
          .scale = scale};
}

}  // namespace book
