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
  return {c.pixels(), c.pixels() + static_cast<std::size_t>(c.width()) * c.height() * 4};
}

TEST(Font, EveryCharacterOfAFileNameHasAGlyphOfItsOwn) {
  const std::string chars =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-.,:/() ";
  const Rgb paper{255, 255, 255}, ink{0, 0, 0};
  // Bitmaps kept as strings: g++ 12 at -O3 warns of a bound it imagines in comparing vectors.
  std::set<std::string> seen;
  for (char ch : chars) {
    Canvas c(assetgen::kGlyphAdvance, assetgen::kGlyphHeight, paper);
    assetgen::drawText(c, 0, 0, std::string(1, ch), 1, ink);
    const std::vector<std::uint8_t> glyph = bitmap(c);
    EXPECT_TRUE(seen.emplace(glyph.begin(), glyph.end()).second)
        << "'" << ch << "' looks like another character";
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
  const std::vector<std::string> lines{"a_rather_long_object_name", "p9/x.png", "page 9"};
  for (const auto& s : sizes) {
    for (const Canvas& c :
         {assetgen::drawCard(s[0], s[1], "x.png", lines),
          assetgen::drawCutout(s[0], s[1], "x.png", lines),
          assetgen::drawSheet(s[0], s[1], "x.png", {{0, 0, s[0], s[1]}, {1, 1, s[0], s[1]}})}) {
      EXPECT_EQ(c.width(), s[0]);
      EXPECT_EQ(c.height(), s[1]);
    }
  }
}

// Every opaque pixel of `c` lies inside `box`.
bool opaqueOnlyWithin(const Canvas& c, const assetgen::FigureBox& box) {
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) {
      const bool inside =
          x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
      if (!inside && c.alphaAt(x, y) != 0) return false;
    }
  return true;
}

TEST(Cutout, ANamedRoundedFigureOnClearPixels) {
  const std::vector<std::string> lines{"mano", "p1/mano.png", "page 1"};
  const Canvas c = assetgen::drawCutout(400, 300, "p1/mano.png", lines);
  EXPECT_FALSE(c.opaque());
  const assetgen::FigureBox f = assetgen::figureBox(0, 0, 400, 300);
  EXPECT_EQ(f.x, 24);
  EXPECT_EQ(f.y, 18);
  EXPECT_EQ(f.width, 352);
  EXPECT_EQ(f.height, 264);
  // Clear all round the figure, and in the figure box's rounded-off corners.
  EXPECT_TRUE(opaqueOnlyWithin(c, f));
  for (const auto& [x, y] : {std::pair{f.x, f.y},
                             {f.x + f.width - 1, f.y + f.height - 1},
                             {f.x + 3, f.y + f.height - 4},
                             {f.x + f.width - 4, f.y + 3}})
    EXPECT_EQ(c.alphaAt(x, y), 0) << x << "," << y;
  // The figure: bordered, in the file's colour, its name in the middle.
  const Rgb border = assetgen::calmColour("p1/mano.png", 0.55);
  const Rgb paper = assetgen::calmColour("p1/mano.png", 0.92);
  const Rgb ink = assetgen::calmColour("p1/mano.png", 0.25);
  EXPECT_TRUE(same(c.at(f.x + f.width / 2, f.y), border));
  EXPECT_TRUE(same(c.at(f.x, f.y + f.height / 2), border));
  EXPECT_TRUE(same(c.at(f.x + 40, f.y + 40), paper));
  EXPECT_EQ(c.alphaAt(f.x + 40, f.y + 40), 255);
  EXPECT_GT(countColour(c, ink, f.x, f.y, f.width, f.height), 200);
  EXPECT_EQ(countColour(c, ink, f.x, f.y, f.width, 40), 0);  // centred
  // Same name, same picture; another name, another colour.
  EXPECT_EQ(bitmap(c), bitmap(assetgen::drawCutout(400, 300, "p1/mano.png", lines)));
  EXPECT_FALSE(
      same(assetgen::drawCutout(400, 300, "p1/mesa.png", lines).at(f.x + 40, f.y + 40), paper));
}

// A button that reaches into a cut-out's box across its edge takes the strip it lies in off
// the figure, on the side that leaves the most of it; one that would take more than a quarter
// lies under it by design, and the figure stays.
TEST(Cutout, KeepsClearOfTheBoxesAtItsEdgeUpToAQuarterOfItself) {
  using assetgen::FigureBox;
  struct Case {
    const char* what;
    std::vector<FigureBox> clear;
    FigureBox kept;
  };
  const Case cases[] = {
      {"nothing", {}, {24, 18, 352, 264}},
      {"below", {{100, 250, 60, 60}}, {24, 18, 352, 232}},
      {"left", {{0, 100, 40, 50}}, {40, 18, 336, 264}},
      {"above", {{200, 0, 30, 30}}, {24, 30, 352, 252}},
      {"right", {{350, 100, 80, 30}}, {24, 18, 326, 264}},
      {"below, then right", {{100, 250, 60, 60}, {360, 100, 60, 30}}, {24, 18, 336, 232}},
      {"in the middle, too much", {{100, 50, 200, 200}}, {24, 18, 352, 264}},
      {"touching its edge", {{376, 18, 10, 10}, {24, 282, 10, 10}}, {24, 18, 352, 264}},
  };
  const std::vector<std::string> lines{"mano", "p1/mano.png", "page 1"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FigureBox k = assetgen::keptClear(assetgen::figureBox(0, 0, 400, 300), c.clear);
    EXPECT_EQ((std::vector<int>{k.x, k.y, k.width, k.height}),
              (std::vector<int>{c.kept.x, c.kept.y, c.kept.width, c.kept.height}));
    const Canvas drawn = assetgen::drawCutout(400, 300, "p1/mano.png", lines, c.clear);
    EXPECT_TRUE(opaqueOnlyWithin(drawn, c.kept));
    EXPECT_EQ(drawn.alphaAt(c.kept.x + c.kept.width / 2, c.kept.y + c.kept.height / 2), 255);
  }
}

TEST(Sheet, AFigureInEveryFrameOnClearPixels) {
  const std::vector<engine::FrameRect> frames{
      {0, 0, 100, 80}, {100, 0, 100, 80}, {0, 80, 200, 40}, {0, 0, 100, 80}};
  const Canvas sheet = assetgen::drawSheet(220, 130, "sheet.png", frames);
  EXPECT_FALSE(sheet.opaque());
  const Rgb ink = assetgen::calmColour("sheet.png", 0.25);
  const Rgb border = assetgen::calmColour("sheet.png", 0.55);
  for (const auto& f : frames) {
    SCOPED_TRACE(std::to_string(f.x) + "," + std::to_string(f.y));
    const assetgen::FigureBox b = assetgen::figureBox(f.x, f.y, f.width, f.height);
    EXPECT_EQ(sheet.alphaAt(f.x, f.y), 0);  // the frame's corner is clear
    EXPECT_EQ(sheet.alphaAt(f.x + f.width - 1, f.y + f.height - 1), 0);
    EXPECT_TRUE(same(sheet.at(b.x, b.y + b.height / 2), border));  // the figure's left edge
    EXPECT_TRUE(same(sheet.at(b.x + b.width / 2, b.y + b.height - 1), border));
    EXPECT_GT(countColour(sheet, ink, b.x + 2, b.y + 2, b.width - 4, b.height - 4), 20);
  }
  for (int y = 0; y < 130; ++y) EXPECT_EQ(sheet.alphaAt(210, y), 0);  // outside every frame

  // The first frame is listed twice: it carries both numbers, "1,4".
  const Canvas alone = assetgen::drawSheet(220, 130, "sheet.png", {frames[0]});
  EXPECT_NE(bitmap(alone),
            bitmap(assetgen::drawSheet(220, 130, "sheet.png", {frames[0], frames[0]})));
}

}  // namespace
