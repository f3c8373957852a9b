// Placeholder pictures: a named card for a full-page background, a named figure on clear pixels
// for a cut-out, a sheet of numbered figures for a sprite sheet.
#pragma once

#include <string>
#include <vector>

#include "common/encoded.h"
#include "engine/scene/display.h"
#include "tools/assetgen/canvas.h"

namespace assetgen {

// A card in the file's colour with a border and `lines` centred on it, the first one largest.
Canvas drawCard(int width, int height, const std::string& file,
                const std::vector<std::string>& lines);

// A box in a picture's pixels. Where a cut-out's figure stands in its box: a clear margin of
// 6 % of each side all round, as real art leaves around its figure, so that what lies near the
// edges of the box shows.
struct FigureBox {
  int x = 0, y = 0, width = 0, height = 0;
};
FigureBox figureBox(int x, int y, int width, int height);
// The figure kept clear of the boxes: each box it overlaps cuts it off on the side that leaves
// the most of it, unless that takes more than a quarter of what is left of it.
FigureBox keptClear(FigureBox figure, const std::vector<FigureBox>& clear);

// A rounded figure in the file's colour, bordered, with `lines` centred on it, on clear pixels;
// kept clear of the boxes of `clear`.
Canvas drawCutout(int width, int height, const std::string& file,
                  const std::vector<std::string>& lines, const std::vector<FigureBox>& clear = {});

// A figure in every frame, numbered from 1 in list order and named, on clear pixels; a
// rectangle listed more than once carries all its numbers.
Canvas drawSheet(int width, int height, const std::string& file,
                 const std::vector<engine::FrameRect>& frames);

// The canvas as a PNG (RGB when it is opaque) or as a JPEG (its colours only).
encoded::Encoded canvasPng(const Canvas& canvas);
encoded::Encoded canvasJpeg(const Canvas& canvas);

}  // namespace assetgen
