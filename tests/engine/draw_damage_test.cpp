// Which output pixels a frame changes: the old and new bounds of what changed, merged.
#include "engine/draw/draw_damage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// A filled square of content size s at content (x, y); the output below is 1/4 of the content.
DrawItem square(double x, double y, double s, double alpha = 1) {
  DrawItem i;
  i.toContent = Affine::translate(x, y);
  i.width = i.height = s;
  i.alpha = alpha;
  return i;
}

std::string text(const std::vector<PixelRect>& rects) {
  std::string out;
  for (const PixelRect& r : rects)
    out += "[" + std::to_string(r.x0) + " " + std::to_string(r.y0) + " " + std::to_string(r.x1) +
           " " + std::to_string(r.y1) + "]";
  return out;
}

// The items on a w x h output, each drawn with `texture`.
PlacedFrame placed(const std::vector<DrawItem>& items, int w, int h, const void* texture = nullptr,
                   const OutputTraits& traits = {}) {
  return placeFrame(items, std::vector<const void*>(items.size(), texture), w, h, traits);
}

}  // namespace

TEST(DrawDamage, OldAndNewBoundsOfWhatChanged) {
  constexpr int W = 512, H = 384;  // a quarter of the content area
  const DrawItem a = square(400, 400, 80), b = square(1200, 800, 40), c = square(1220, 820, 40);
  const DrawItem faint = square(400, 400, 80, 0.5);  // shows what lies below
  DrawItem clipped = square(400, 400, 400);
  clipped.clip = Box{400, 400, 480, 440};
  struct Case {
    const char* what;
    std::vector<DrawItem> before, after;
    std::string want;
  };
  const std::vector<Case> cases = {
      {"nothing changes", {a, b}, {a, b}, ""},
      {"one moves far: where it was and where it is",
       {a, b},
       {a, square(40, 40, 40)},
       "[300 200 311 211][10 10 21 21]"},
      {"one moves a little: one rectangle", {a, b}, {a, c}, "[300 200 316 216]"},
      {"one fades", {a, b}, {a, square(1200, 800, 40, 0.5)}, "[300 200 311 211]"},
      {"one added on top", {a}, {a, b}, "[300 200 311 211]"},
      {"one taken from below", {b, a}, {a}, "[300 200 311 211]"},
      {"one put between the others: only it", {a, b}, {a, c, b}, "[305 205 316 216]"},
      {"one more of the same on top", {faint, faint}, {faint, faint, faint}, "[100 100 121 121]"},
      {"one of three the same taken", {faint, faint, faint}, {faint, faint}, "[100 100 121 121]"},
      {"its clip cuts it", {}, {clipped}, "[100 100 120 110]"},
      {"most of the output: all of it", {a}, {a, square(0, 0, 1800)}, "[0 0 512 384]"},
      {"past the output's edge: cut to it", {}, {square(2000, 1500, 100)}, "[500 375 512 384]"},
  };
  for (const Case& k : cases)
    EXPECT_EQ(text(damagedPixels(placed(k.before, W, H), placed(k.after, W, H))), k.want) << k.what;
}

TEST(DrawDamage, ANewTextureIsAChange) {
  const std::vector<DrawItem> items = {square(400, 400, 80)};
  int one = 0, two = 0;
  EXPECT_EQ(text(damagedPixels(placed(items, 512, 384, &one), placed(items, 512, 384, &two))),
            "[100 100 121 121]");
  EXPECT_EQ(text(damagedPixels(placed(items, 512, 384, &one), placed(items, 512, 384, &one))), "");
}

// Another picture of the same size in the same place (a smaller copy sharpened) is a change.
TEST(DrawDamage, AnotherPictureIsAChange) {
  auto pictured = [](PictureHandle pic) {
    DrawItem i = square(400, 400, 80);
    i.picture = std::move(pic);
    i.srcW = i.srcH = 4;
    return std::vector<DrawItem>{i};
  };
  auto picture = [] {
    auto p = std::make_shared<Picture>();
    p->width = p->height = 4;
    return p;
  };
  const PictureHandle one = picture(), two = picture();
  EXPECT_EQ(text(damagedPixels(placed(pictured(one), 512, 384), placed(pictured(two), 512, 384))),
            "[100 100 121 121]");
  EXPECT_EQ(text(damagedPixels(placed(pictured(one), 512, 384), placed(pictured(one), 512, 384))),
            "");
}

TEST(DrawDamage, MergedRectanglesNeitherTouchNorAreTooMany) {
  // Touching ones become one; a row of many far apart is cut down to the most there may be.
  EXPECT_EQ(text(mergeDamage({{0, 0, 10, 10}, {10, 0, 20, 10}, {30, 30, 40, 40}}, 512, 384)),
            "[0 0 20 10][30 30 40 40]");
  std::vector<PixelRect> many;
  for (int i = 0; i < 40; ++i) many.push_back({i * 12, 0, i * 12 + 4, 4});
  const auto merged = mergeDamage(many, 512, 384);
  EXPECT_LE(merged.size(), kMostRects);
  for (std::size_t i = 0; i < merged.size(); ++i)
    for (std::size_t j = i + 1; j < merged.size(); ++j)
      EXPECT_FALSE(merged[i].x0 <= merged[j].x1 && merged[j].x0 <= merged[i].x1 &&
                   merged[i].y0 <= merged[j].y1 && merged[j].y0 <= merged[i].y1);
  // Every pixel of the input stays in the output.
  for (const PixelRect& r : many) {
    bool in = false;
    for (const PixelRect& m : merged)
      in = in || (r.x0 >= m.x0 && r.x1 <= m.x1 && r.y0 >= m.y0 && r.y1 <= m.y1);
    EXPECT_TRUE(in);
  }
}

// Items that change but draw no new pixel: outside the output, hidden below a later opaque one,
// or (on an output that draws upright items at whole pixels) placed or faded below a pixel or a
// colour byte.
TEST(DrawDamage, WhatDrawsNoNewPixelIsNoChange) {
  constexpr int W = 512, H = 384;  // a quarter of the content area
  const DrawItem a = square(400, 400, 80), b = square(1200, 800, 40);
  const DrawItem cover = square(-10, -10, 2100);  // all of the output, opaque
  DrawItem turned = a;
  turned.toContent = turned.toContent * Affine::rotateDegrees(0.01);
  DrawItem grown = a;
  grown.toContent = grown.toContent * Affine::scale(1.001, 1.001);
  DrawItem pale = cover;
  pale.alpha = 0.99;
  // A clip that cuts the square, and one that cuts it less: it stands, but shows more.
  DrawItem cut = a, lessCut = a;
  cut.clip = Box{400, 400, 440, 440};
  lessCut.clip = Box{400, 400, 460, 440};
  DrawItem glowing = a;
  glowing.additive = true;
  struct Case {
    const char* what;
    bool wholePixels;
    std::vector<DrawItem> before, after;
    std::string want;
  };
  const std::vector<Case> cases = {
      {"outside the output", false, {square(-500, 0, 80)}, {square(-400, 0, 80)}, ""},
      {"below a later opaque cover", false, {a, b, cover}, {b, cover}, ""},
      {"the page below the new one goes", false, {a, b, cover, b}, {cover, b}, ""},
      {"below a cover that lets it through", false, {a, pale}, {pale}, "[100 100 121 121]"},
      {"moved below a pixel", true, {a, b}, {square(400.5, 400.5, 80), b}, ""},
      {"grown below a pixel", true, {a, b}, {grown, b}, ""},
      {"faded below a colour byte", true, {a}, {square(400, 400, 80, 0.999)}, ""},
      {"moved below a pixel, drawn as placed",
       false,
       {a},
       {square(400.5, 400, 80)},
       "[100 100 121 121]"},
      {"turned however little", true, {a}, {turned}, "[99 100 121 121]"},
      {"moved a pixel", true, {a}, {square(404, 400, 80)}, "[100 100 122 121]"},
      {"its clip changes, standing still", true, {cut}, {lessCut}, "[100 100 115 110]"},
      {"turns additive, standing still", true, {a}, {glowing}, "[100 100 121 121]"},
  };
  for (const Case& k : cases)
    EXPECT_EQ(text(damagedPixels(placed(k.before, W, H, nullptr, {k.wholePixels}),
                                 placed(k.after, W, H, nullptr, {k.wholePixels}))),
              k.want)
        << k.what;
}

// An opaque picture hides what lies below only when its texture is known to draw.
TEST(DrawDamage, APictureHidesBelowItOnlyWhenItShows) {
  auto pic = std::make_shared<Picture>();
  pic->width = pic->height = 4;
  pic->opaque = true;
  DrawItem page = square(-10, -10, 2100);
  page.picture = pic;
  page.srcW = page.srcH = 4;
  const DrawItem below = square(400, 400, 80);
  int texture = 0;
  for (const bool shows : {false, true}) {
    // Its texture drawn, or none that can be.
    const void* drawn = shows ? &texture : nullptr;
    const PlacedFrame before = placeFrame({below, page}, {nullptr, drawn}, 512, 384, {});
    const PlacedFrame after = placeFrame({page}, {drawn}, 512, 384, {});
    EXPECT_EQ(text(damagedPixels(before, after)), shows ? "" : "[100 100 121 121]")
        << (shows ? "shown" : "not shown");
  }
}
