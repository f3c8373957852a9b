#include "tools/assetgen/picture_file.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tools/assetgen/font.h"

namespace {

using assetgen::Canvas;
using assetgen::Rgb;

bool same(Rgb a, Rgb b) {
  return a.r == b.r && a.g == b.g && a.b == b.b;
}

int countColour(const Canvas& c, Rgb colour, int x0, int y0, int w, int h) {
  int n = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) n += same(c.at(x, y), colour);
  return n;
}

std::vector<std::uint8_t> bitmap(const Canvas& c) {
  return {c.pixels(), c.pixels() + static_cast<std::size_t>(c.width()) * c.height() * 3};
}

TEST(Font, EveryCharacterOfAFileNameHasAGlyphOfItsOwn) {
  const std::string chars =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-.,:/() ";
  const Rgb paper{255, 255, 255}, ink{0, 0, 0};
  std::set<std::vector<std::uint8_t>> seen;
  for (char ch : chars) {
    Canvas c(assetgen::kGlyphAdvance, assetgen::kGlyphHeight, paper);
    assetgen::drawText(c, 0, 0, std::string(1, ch), 1, ink);
    EXPECT_TRUE(seen.insert(bitmap(c)).second) << "'" << ch << "' looks like another character";
  }
  // An unknown character is drawn as '?'.
  Canvas unknown(6, 8, paper), question(6, 8, paper);
  assetgen::drawText(unknown, 0, 0, "~", 1, ink);
  assetgen::drawText(question, 0, 0, "?", 1, ink);
  EXPECT_EQ(bitmap(unknown), bitmap(question));
}

TEST(Card, CarriesItsNameInItsOwnColour) {
  const Canvas a = assetgen::drawCard(400, 300, "fondo.png", {"fondo", "fondo.png", "page 1"});
  const Canvas b = assetgen::drawCard(400, 300, "mesa.png", {"mesa", "mesa.png", "page 1"});
  const Rgb background = a.at(200, 20);
  EXPECT_FALSE(same(background, b.at(200, 20)));
  EXPECT_EQ(bitmap(a),
            bitmap(assetgen::drawCard(400, 300, "fondo.png", {"fondo", "fondo.png", "page 1"})));
  const Rgb text = assetgen::calmColour("fondo.png", 0.25);
  EXPECT_GT(countColour(a, text, 0, 0, 400, 300), 200);
  EXPECT_EQ(countColour(a, text, 0, 0, 400, 40), 0);  // centred, away from the edges
  EXPECT_TRUE(same(a.at(0, 0), assetgen::calmColour("fondo.png", 0.55)));  // a border
}

TEST(Card, AnySizeIsDrawnWithinItsBounds) {
  // The address sanitizer catches a write past the canvas; here the names do not fit.
  const int sizes[][2] = {{1, 1}, {2, 300}, {300, 2}, {7, 9}, {48, 48}, {2048, 1536}};
  for (const auto& s : sizes) {
    const Canvas c = assetgen::drawCard(s[0], s[1], "x.png",
                                        {"a_rather_long_object_name", "p9/x.png", "page 9"});
    EXPECT_EQ(c.width(), s[0]);
    EXPECT_EQ(c.height(), s[1]);
  }
}

TEST(Sheet, OutlinesAndNumbersEveryFrame) {
  const std::vector<engine::FrameRect> frames{
      {0, 0, 100, 80}, {100, 0, 100, 80}, {0, 80, 200, 40}, {0, 0, 100, 80}};
  const Canvas sheet = assetgen::drawSheet(220, 130, "sheet.png", frames);
  const Rgb ink = assetgen::calmColour("sheet.png", 0.25);
  const Rgb paper = assetgen::calmColour("sheet.png", 0.92);
  for (const auto& f : frames) {
    SCOPED_TRACE(std::to_string(f.x) + "," + std::to_string(f.y));
    EXPECT_TRUE(same(sheet.at(f.x, f.y + f.height / 2), ink));                // left edge
    EXPECT_TRUE(same(sheet.at(f.x + f.width - 1, f.y + f.height / 2), ink));  // right edge
    EXPECT_TRUE(same(sheet.at(f.x + f.width / 2, f.y + f.height - 1), ink));  // bottom edge
    EXPECT_TRUE(same(sheet.at(f.x + 5, f.y + 5), paper));                     // inside
    EXPECT_GT(countColour(sheet, ink, f.x + 5, f.y + 5, f.width - 10, f.height - 10), 20);
  }
  EXPECT_TRUE(same(sheet.at(210, 20), paper));  // outside every frame

  // The first frame is listed twice: it carries both numbers, "1,4".
  const Canvas alone = assetgen::drawSheet(220, 130, "sheet.png", {frames[0]});
  EXPECT_NE(bitmap(alone),
            bitmap(assetgen::drawSheet(220, 130, "sheet.png", {frames[0], frames[0]})));
}

}  // namespace
