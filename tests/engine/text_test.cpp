// Text objects: measured with the font files, drawn in their colour; rounded rectangles.
#include <gtest/gtest.h>

#include "engine/draw/draw_list.h"
#include "engine/headless/raster.h"
#include "engine/scene/text.h"

using namespace engine;

namespace {

// The pixel of a 2048 x 1536 raster at content point (x, y).
const std::uint8_t* at(const Picture& p, int x, int y) {
  return &p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4];
}

}  // namespace

TEST(Text, MeasuresWithTheFontFiles) {
  ASSERT_FALSE(fontFile(kSystemFont).empty()) << "the DejaVu fonts are not installed";
  const TextSize one = measureText("W", kSystemFont, 48);
  const TextSize word = measureText("Wasser", kSystemFont, 48);
  EXPECT_GT(one.width, 20);
  EXPECT_GT(word.width, 3 * one.width);
  EXPECT_NEAR(measureText("WW", kSystemFont, 48).width, 2 * one.width, 1);
  // A line is as high as the font's line, whatever the letters.
  EXPECT_EQ(measureText("a", kSystemFont, 48).height, one.height);
  EXPECT_NEAR(one.height, 48 * 1.164, 2);  // DejaVu's ascent plus descent
  EXPECT_NEAR(measureText("W", kSystemFont, 96).width, 2 * one.width, 2);
  EXPECT_EQ(measureText("", kSystemFont, 48).width, 0);

  // Names: DejaVu faces by file or family name; any other name is the system font.
  EXPECT_EQ(fontFile("DejaVu Sans"), fontFile(kSystemFont));
  EXPECT_EQ(fontFile("Arial"), fontFile(kSystemFont));
  EXPECT_EQ(fontFile("../../etc/passwd"), fontFile(kSystemFont));
  EXPECT_NE(fontFile(kSystemFontBold), fontFile(kSystemFont));
  EXPECT_GT(measureText("Wasser", kSystemFontBold, 48).width, word.width);

  Text t("Wasser", "Arial", 48);
  EXPECT_EQ(t.width(), word.width);
  EXPECT_EQ(t.height(), word.height);
  t.setText("W");
  EXPECT_EQ(t.width(), one.width);
}

TEST(Text, DrawsItsGlyphsInItsColourWithinItsBox) {
  Group stage;
  auto t = newText("HHHH", kSystemFont, 200);
  t->anchorX = t->anchorY = 0;
  t->x = 100;
  t->y = 100;
  t->color = {1, 0, 0, 1};
  stage.insert(t);
  Picture out = headless::rasterize(stage, 2048, 1536);
  int red = 0, outside = 0;
  for (int y = 0; y < 1536; ++y) {
    for (int x = 0; x < 2048; ++x) {
      const std::uint8_t* p = at(out, x, y);
      if (p[0] == 0 && p[1] == 0 && p[2] == 0) continue;
      const bool inside = x >= 100 && y >= 100 && x < 100 + t->width() && y < 100 + t->height();
      if (!inside) ++outside;
      if (p[0] > 200 && p[1] == 0 && p[2] == 0) ++red;
    }
  }
  EXPECT_EQ(outside, 0);
  EXPECT_GT(red, 4000);  // four strokes of H, each some 25 units wide and 145 high, and more

  // Changing the colour draws the glyphs again; half alpha shows half the colour.
  t->color = {0, 0, 1, 0.5};
  out = headless::rasterize(stage, 2048, 1536);
  int blue = 0;
  for (int y = 100; y < 100 + static_cast<int>(t->height()); ++y)
    for (int x = 100; x < 100 + static_cast<int>(t->width()); ++x)
      if (at(out, x, y)[2] > 120 && at(out, x, y)[2] < 135 && at(out, x, y)[0] == 0) ++blue;
  EXPECT_GT(blue, 4000);
}

TEST(Rect, RoundedCornersLeaveTheCornersOut) {
  Group stage;
  auto r = std::make_shared<Rect>(400, 200);
  r->anchorX = r->anchorY = 0;
  r->x = 100;
  r->y = 100;
  r->fill = {1, 1, 1, 1};
  r->cornerRadius = 40;
  stage.insert(r);
  Picture out = headless::rasterize(stage, 2048, 1536);
  EXPECT_EQ(at(out, 101, 101)[0], 0);    // the corner itself
  EXPECT_EQ(at(out, 300, 101)[0], 255);  // the top edge between the corners
  EXPECT_EQ(at(out, 101, 200)[0], 255);  // the left edge
  EXPECT_EQ(at(out, 498, 298)[0], 0);
  EXPECT_EQ(at(out, 300, 200)[0], 255);
  r->cornerRadius = 0;
  out = headless::rasterize(stage, 2048, 1536);
  EXPECT_EQ(at(out, 101, 101)[0], 255);
}
