// Glyph runs of font files, in pixels and sizes only: the font library behind them is the codec
// library's (engine/codecs/ttf_glyphs.cpp).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The width in pixels of a text's glyphs at `points` (0 for an empty text or one the font
// cannot lay out) and the font's line height; nullopt when the font file cannot be opened.
struct GlyphRunSize {
  int width = 0, lineHeight = 0;
};
std::optional<GlyphRunSize> glyphRunSize(const std::string& fontFile, int points,
                                         const std::string& text);

// A text's glyphs drawn in one colour: straight-alpha RGBA8 rows, the alpha the glyphs' cover.
struct GlyphRun {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
};
struct GlyphColor {
  std::uint8_t r = 0, g = 0, b = 0;
};
// nullopt when the font cannot be opened or nothing is drawn.
std::optional<GlyphRun> drawGlyphRun(const std::string& fontFile, int points,
                                     const std::string& text, GlyphColor color);

}  // namespace engine
