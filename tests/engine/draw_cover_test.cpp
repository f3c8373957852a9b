// Which items a frame may leave undrawn: those under a later opaque item.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/draw/draw_cover.h"

using namespace engine;

namespace {

PictureHandle picture(bool opaque) {
  auto p = std::make_shared<Picture>();
  p->width = p->height = 4;
  p->rgba.assign(p->bytes(), 255);
  p->opaque = opaque;
  return p;
}

// A 100 x 100 item at (x, y) of the content area, drawn 1:1 (view is the identity).
DrawItem item(double x, double y, PictureHandle pic = nullptr) {
  DrawItem i;
  i.toContent = Affine::translate(x, y);
  i.width = i.height = 100;
  i.picture = std::move(pic);
  i.srcW = i.srcH = 4;
  return i;
}

}  // namespace

TEST(DrawCover, OnlyAllOpaquePixelsAreOpaque) {
  std::vector<std::uint8_t> px(4 * 5, 255);
  EXPECT_TRUE(allOpaque(px.data(), px.size()));
  px[4 * 3 + 3] = 254;
  EXPECT_FALSE(allOpaque(px.data(), px.size()));
  px[4 * 3 + 3] = 255;
  px[4 * 3 + 2] = 0;  // a colour, not an alpha
  EXPECT_TRUE(allOpaque(px.data(), px.size()));
}

TEST(DrawCover, OnlyUprightFullyShownOpaqueItemsCover) {
  struct Case {
    const char* what;
    DrawItem item;
    bool covers;
  };
  std::vector<Case> cases;
  cases.push_back({"an opaque fill", item(10, 20), true});
  cases.push_back({"an opaque picture", item(10, 20, picture(true)), true});
  cases.push_back({"a picture not known opaque", item(10, 20, picture(false)), false});
  DrawItem faded = item(10, 20, picture(true));
  faded.alpha = 0.99;
  cases.push_back({"faded", faded, false});
  DrawItem nearlyFull = item(10, 20, picture(true));
  nearlyFull.alpha = 0.9995;  // shown at 255 all the same
  cases.push_back({"at alpha that rounds to full", nearlyFull, true});
  DrawItem additive = item(10, 20);
  additive.additive = true;
  cases.push_back({"additive", additive, false});
  // Any one channel of a tint below full makes it no cover.
  const std::pair<const char*, Color> tints[] = {{"tinted in red", {0.5, 1, 1, 1}},
                                                 {"tinted in green", {1, 0.5, 1, 1}},
                                                 {"tinted in blue", {1, 1, 0.5, 1}}};
  for (const auto& [what, tint] : tints) {
    DrawItem tinted = item(10, 20, picture(true));
    tinted.tint = tint;
    cases.push_back({what, tinted, false});
  }
  DrawItem turned = item(10, 20, picture(true));
  turned.toContent = Affine::translate(10, 20) * Affine::rotateDegrees(90);
  cases.push_back({"turned", turned, false});
  DrawItem mirrored = item(10, 20);
  mirrored.toContent = Affine::translate(110, 20) * Affine::scale(-1, 1);
  cases.push_back({"mirrored", mirrored, false});
  DrawItem cut = item(10, 20, picture(true));
  cut.clip = Box{0, 0, 50, 500};
  cases.push_back({"cut by its clip", cut, false});
  DrawItem inside = item(10, 20, picture(true));
  inside.clip = Box{0, 0, 500, 500};
  cases.push_back({"within its clip", inside, true});
  for (const Case& c : cases) {
    const PixelRect r = coverPixels(c.item, Affine{}, 1000, 1000);
    const bool covers = r.x1 > r.x0 && r.y1 > r.y0;
    EXPECT_EQ(covers, c.covers) << c.what;
    if (covers) {
      EXPECT_EQ(r.x0, 10) << c.what;
      EXPECT_EQ(r.y0, 20) << c.what;
      EXPECT_EQ(r.x1, 110) << c.what;
      EXPECT_EQ(r.y1, 120) << c.what;
    }
  }
  // Cut to the output.
  const PixelRect edge = coverPixels(item(950, -50), Affine{}, 1000, 1000);
  EXPECT_EQ(edge.x0, 950);
  EXPECT_EQ(edge.y0, 0);
  EXPECT_EQ(edge.x1, 1000);
  EXPECT_EQ(edge.y1, 50);
}

TEST(DrawCover, OnlyALaterCoverThatHoldsAllOfAnItemHidesIt) {
  const std::vector<PixelRect> bounds = {
      {0, 0, 100, 100},  // under the cover drawn after it
      {10, 10, 50, 50},  // the same
      {0, 0, 1000, 10},  // reaches past it
      {0, 0, 500, 500},  // the cover itself
      {20, 20, 30, 30},  // drawn after the cover
      {0, 0, 0, 0},      // nothing
      {100, 100, 120, 120},
  };
  const std::vector<PixelRect> covers = {
      {}, {}, {}, {0, 0, 500, 500}, {}, {}, {},
  };
  const std::vector<bool> want = {true, true, false, false, false, false, false};
  EXPECT_EQ(hiddenUnder(bounds, covers), want);
  // A cover exactly the item's size hides it; one pixel short does not.
  EXPECT_EQ(hiddenUnder({{5, 5, 60, 60}, {}}, {{}, {5, 5, 60, 60}}),
            (std::vector<bool>{true, false}));
  EXPECT_EQ(hiddenUnder({{5, 5, 60, 60}, {}}, {{}, {5, 5, 60, 59}}),
            (std::vector<bool>{false, false}));
}
