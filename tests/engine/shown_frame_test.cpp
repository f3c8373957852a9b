// What a next frame changes of what the output shows: nothing, some parts, or all of it.
#include "engine/draw/shown_frame.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace engine;

namespace {

constexpr int W = 512, H = 384;  // a quarter of the content area

// A square of content size 80 at content (x, 400), of a picture when given.
DrawItem square(double x, PictureHandle pic = nullptr) {
  DrawItem i;
  i.toContent = Affine::translate(x, 400);
  i.width = i.height = 80;
  i.picture = std::move(pic);
  return i;
}

std::shared_ptr<Picture> picture() {
  auto p = std::make_shared<Picture>();
  p->width = p->height = 4;
  p->rgba.assign(p->bytes(), 255);
  return p;
}

constexpr OutputTraits kKeepsPixels{false, false, true};

// The items on an output that keeps its pixels between frames, drawn as `traits` say, each
// picture with `texture`, or with one of its own (kept by it, as a renderer keeps them).
PlacedFrame placed(const std::vector<DrawItem>& items, OutputTraits traits = kKeepsPixels,
                   const void* texture = nullptr) {
  std::vector<const void*> textures;
  for (const DrawItem& i : items)
    textures.push_back(!i.picture ? nullptr : texture ? texture : i.picture.get());
  return placeFrame(items, textures, W, H, traits);
}

}  // namespace

TEST(ShownFrame, NothingPartsOrAllOfTheOutput) {
  ShownFrame f;
  const auto pic = picture();
  const std::vector<DrawItem> items = {square(400), square(1200, pic)};
  ShownFrame::Change c = f.next(placed(items));
  EXPECT_TRUE(c.any && c.parts.empty()) << "the first frame is drawn whole";
  f.shown(placed(items));
  EXPECT_FALSE(f.next(placed(items)).any) << "the same items with the same textures";

  std::vector<DrawItem> moved = items;
  moved[0] = square(440);
  c = f.next(placed(moved));
  EXPECT_TRUE(c.any);
  ASSERT_EQ(c.parts.size(), 1u);
  EXPECT_EQ(c.parts[0], (PixelRect{100, 100, 131, 121}));
  c = f.next(placed(moved, {}));
  EXPECT_TRUE(c.any && c.parts.empty()) << "an output that keeps no pixels is drawn whole";

  // The picture's texture made again (another renderer's): a change all the same.
  int again = 0;
  c = f.next(placed(items, kKeepsPixels, &again));
  EXPECT_TRUE(c.any);
  ASSERT_EQ(c.parts.size(), 1u);
  EXPECT_EQ(c.parts[0], (PixelRect{300, 100, 321, 121}));

  // Another picture of the same pixels in its place (a smaller copy sharpened): a change all the
  // same, where it lies.
  std::vector<DrawItem> swapped = items;
  swapped[1] = square(1200, picture());
  c = f.next(placed(swapped));
  EXPECT_TRUE(c.any);
  ASSERT_EQ(c.parts.size(), 1u);
  EXPECT_EQ(c.parts[0], (PixelRect{300, 100, 321, 121}));
  f.shown(placed(items));
  EXPECT_FALSE(f.next(placed(items)).any);

  f.forget();
  c = f.next(placed(items));
  EXPECT_TRUE(c.any && c.parts.empty()) << "forgotten";
}

// A change that draws no pixel (a picture swapped for another outside the output, a square grown
// below a pixel on an output that draws at whole pixels) is no frame at all.
TEST(ShownFrame, AChangeThatDrawsNoPixelIsNothing) {
  ShownFrame f;
  const OutputTraits wholePixels{true, false, true};
  const auto small = picture(), sharp = picture();
  const std::vector<DrawItem> items = {square(400), square(-300, small)};
  f.shown(placed(items, wholePixels));
  std::vector<DrawItem> next = items;
  next[1] = square(-300, sharp);
  EXPECT_FALSE(f.next(placed(next, wholePixels)).any) << "outside the output";
  next[0].toContent = next[0].toContent * Affine::scale(1.002, 1.002);
  EXPECT_FALSE(f.next(placed(next, wholePixels)).any) << "below a pixel";
  const ShownFrame::Change c = f.next(placed(next));
  EXPECT_TRUE(c.any && c.parts.size() == 1) << "placed below a pixel, drawn as placed";
}
