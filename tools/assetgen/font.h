// A small bitmap font of our own, so that placeholder pictures carry readable names.
#pragma once

#include <string_view>

#include "tools/assetgen/canvas.h"

namespace assetgen {

// One glyph is 5 x 8 cells (the last row for descenders); a character advances 6 cells and a
// line 10 cells, each cell `scale` pixels wide.
constexpr int kGlyphAdvance = 6;
constexpr int kGlyphHeight = 8;
constexpr int kLineAdvance = 10;

int textWidth(std::string_view text, int scale);

// Draws `text` with its top-left corner at (x, y), clipped to the canvas. Characters without a
// glyph are drawn as '?'.
void drawText(Canvas& canvas, int x, int y, std::string_view text, int scale, Rgb colour);

}  // namespace assetgen
