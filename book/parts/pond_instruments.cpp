/*
 * Keeps the sheet files, sheet sizes and frame rectangles in one place, while the caller brings
 * the centre and the sequences. Sequences pick frames by their position in these lists, so
 * reordering the rectangles would change the animation on the pages that use them.
 */
#include "book/parts/pond_instruments.h"

#include <string>
#include <utility>

#include "book/build.h"

namespace book {

namespace {

folio::Layer instrument(const std::string& object, const std::string& sheet, int width, int height,
                        std::vector<engine::FrameRect> frames, folio::Point centre,
                        std::vector<engine::Sequence> sequences) {
  return sprite(object, {.sheet = sheet,
                         .frames = std::move(frames),
                         .sheetWidth = width,
                         .sheetHeight = height,
                         .sequences = std::move(sequences),
                         .x = centre.x,
                         .y = centre.y,
                         .alpha = 1});
}

}  // namespace

// Positions are centres: 1024, 768 is half of 2048 x 1536, so the picture's top left corner falls
// on 0, 0.
folio::Layer pondBackground() {
  return image("back_acqua",
               {.file = "back_acqua.jpg", .width = 2048, .height = 1536, .x = 1024, .y = 768});
}

// Rectangles are x, y, width, height, with 2 pixels between and around them: 1132 + 563 + 2 gives
// the sheet width 1697. The third frame is one pixel lower than the others.
folio::Layer violin(folio::Point centre, std::vector<engine::Sequence> sequences) {
  return instrument("b_violin", "violin.png", 1697, 725,
                    {{2, 2, 563, 721}, {567, 2, 563, 721}, {1132, 2, 563, 720}}, centre,
                    std::move(sequences));
}

folio::Layer harpsichord(folio::Point centre, std::vector<engine::Sequence> sequences) {
  return instrument(
      "I_harpshichord", "harp.png", 2518, 651,
      {{2, 2, 627, 647}, {631, 2, 627, 647}, {1260, 2, 627, 647}, {1889, 2, 627, 647}}, centre,
      std::move(sequences));
}

// The frames run down the columns of the sheet: the second lies below the first, the third starts
// the next column at x 618.
folio::Layer cello(folio::Point centre, std::vector<engine::Sequence> sequences) {
  // The fifth frame is on the sheet but in no sequence of the book.
  return instrument("b_CELLO", "cello.png", 1850, 1618,
                    {{2, 2, 614, 806},
                     {2, 810, 614, 806},
                     {618, 2, 614, 806},
                     {618, 810, 614, 806},
                     {1234, 2, 614, 804}},
                    centre, std::move(sequences));
}

}  // namespace book
