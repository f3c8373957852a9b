// Whole frames drawn in bands on several threads must leave the very pixels that drawing them
// on one thread does, and frames the bands cannot draw must still come out the same.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "app/window_book.h"
#include "engine/draw/draw_list.h"
#include "engine/pictures/picture.h"
#include "engine/sdl/render/sdl_renderer.h"
#include "folio/runtime.h"
#include "software_book.h"

using namespace engine;

namespace {

// The stage drawn on one thread and in four bands, each time from nothing (the scaled copies
// of pictures made anew); `banded` tells whether the second went in bands.
std::pair<Picture, Picture> bothWays(sdl::SdlApp& window, const Group& stage, bool& banded) {
  sdl::SdlRenderer& r = *window.renderer();
  const Group nothing;
  window.screenshot(nothing);
  r.bands = 1;
  Picture one = window.screenshot(stage);
  EXPECT_FALSE(r.bandedLastDraw());
  const std::size_t hidden = r.hiddenLastDraw(), copied = r.copiedLastDraw();
  window.screenshot(nothing);
  r.bands = 4;
  Picture four = window.screenshot(stage);
  banded = r.bandedLastDraw();
  EXPECT_EQ(r.hiddenLastDraw(), hidden);
  EXPECT_EQ(r.copiedLastDraw(), copied);
  return {one, four};
}

}  // namespace

// Items across the band edges: a backdrop, translucent and tinted pictures, pictures drawn at
// other sizes, a smaller copy, translucent and glowing fills, a clipping group, a turned picture.
// What the bands cannot draw (a glowing fill, a larger picture cut by a clip) the renderer draws
// between them, under the items after it.
TEST(BandedDraw, AStageLooksAsDrawnOnOneThread) {
  useSoftwareWindow();
  TempDir docs;
  sdl::SdlApp window;
  ASSERT_TRUE(window.open(softwareWindowOptions(docs, 640, 481))) << window.error();
  struct Case {
    const char* name;
    bool turned, glowingFill, cutLarger;
  };
  for (const Case c :
       {Case{"copies and fills", false, false, false}, Case{"a turned picture", true, false, false},
        Case{"a glowing fill", false, true, false},
        Case{"a picture drawn larger cut by a clip", false, false, true},
        Case{"all of them", true, true, true}}) {
    Group stage;
    stage.insert(rect(kContentWidth, kContentHeight, kContentWidth / 2, kContentHeight / 2,
                      {0.3, 0.5, 0.2, 1}));
    stage.insert(image(ramp(90, 70, 160), 600, 500, 500, 400));
    if (c.turned) {
      auto turned = image(ramp(40, 40, 255), 700, 500, 800, 700);
      turned->rotation = 30;
      stage.insert(turned);
    }
    const Color glow{0.5, 0.2, 0.1, 0.5};
    if (c.glowingFill) stage.insert(rect(300, 300, 600, 500, glow));
    stage.insert(image(ramp(50, 50, 255), 300, 300, 1700, 1300));
    // Faded, larger than the output and past its edges: scaled afresh for each frame.
    auto over = image(ramp(100, 80, 220), kContentWidth * 1.04, kContentHeight * 1.05,
                      kContentWidth / 2 + 17, kContentHeight / 2 - 11);
    over->alpha = 0.7;
    stage.insert(over);
    // A smaller copy standing in for a picture, drawn at the picture's size past the edge.
    auto copy = std::make_shared<Picture>(*ramp(70, 50, 255));
    copy->smallerCopy = true;
    stage.insert(image(copy, 900, 640, 1800, 1000));
    // Drawn smaller and larger than its pixels.
    stage.insert(image(ramp(256, 192, 255), 700, 500, 1200, 760));
    stage.insert(image(ramp(300, 300, 200), 150, 150, 300, 1200));
    auto faded = image(ramp(40, 40, 255), 400, 400, 900, 700);
    faded->alpha = 0.6;
    stage.insert(faded);
    auto tinted = image(ramp(40, 40, 230), 400, 400, 1400, 700);
    tinted->effect = Color{1, 0.4, 0.7, 1};
    stage.insert(tinted);
    stage.insert(rect(500, 900, 1000, 768, {0.9, 0.1, 0.4, 0.45}));
    stage.insert(rect(300, 200, 1800, 300, {0.1, 0.2, 0.9, 1}));
    // A group that shows only a box of what it holds, over a band edge.
    auto clipped = std::make_shared<Group>();
    clipped->clip = Box{700, 600, 1300, 900};
    const double px = kContentWidth / 640, py = kContentHeight / 481;  // content per pixel
    clipped->insert(image(ramp(160, 120, 128), 160 * px, 120 * py, 1000, 750));
    if (c.cutLarger) clipped->insert(image(ramp(64, 64, 128), 500, 500, 1000, 750));
    clipped->insert(rect(400, 400, 1000, 750, {1, 1, 0, 0.3}));
    clipped->insert(image(ramp(120, 90, 255), 120, 90, 1150, 800));
    stage.insert(clipped);
    stage.insert(image(ramp(32, 32, 180), 32 * px, 32 * py, 600, 500));
    std::vector<DrawItem> items = drawList(stage);
    // Glowing as particles do: the small picture, and the glowing fill.
    for (DrawItem& i : items)
      if ((i.picture && i.picture->width == 32) || (!i.picture && i.color.r == glow.r))
        i.additive = true;
    sdl::SdlRenderer& r = *window.renderer();
    r.bands = 1;
    r.draw(items);
    const Picture one = r.readPixels();
    const std::size_t hidden = r.hiddenLastDraw(), copied = r.copiedLastDraw();
    r.bands = 4;
    r.draw(items);
    const Picture four = r.readPixels();
    const bool banded = r.bandedLastDraw();
    EXPECT_EQ(r.hiddenLastDraw(), hidden) << c.name;
    EXPECT_EQ(r.copiedLastDraw(), copied) << c.name;
    EXPECT_EQ(difference(one, four), "") << c.name;
    EXPECT_TRUE(banded) << c.name;
    // Drawn in parts over another frame, the parts covering most of the output.
    const std::vector<DrawItem> before = drawList(*std::static_pointer_cast<Group>(clipped));
    const std::vector<PixelRect> parts = {{0, 0, 640, 250}, {200, 290, 611, 478}};
    Picture inParts[2];
    bool partsBanded = false;
    for (const int b : {1, 4}) {
      r.bands = 1;
      r.draw(before);
      r.bands = b;
      r.drawParts(items, parts);
      inParts[b == 4] = r.readPixels();
      partsBanded = r.bandedLastDraw();
    }
    EXPECT_EQ(difference(inParts[0], inParts[1]), "") << c.name << ", in parts";
    EXPECT_TRUE(partsBanded) << c.name << ", in parts";
  }
}

// Pages of real pictures, as they turn in and once they stand.
TEST(BandedDraw, PagesLookAsDrawnOnOneThread) {
  useSoftwareWindow();
  TempDir docs;
  app::WindowBook book;
  ASSERT_TRUE(book.start(softwareBookOptions(docs, 800, 601))) << book.error();
  sdl::SdlApp& window = book.window();
  Engine& e = book.engine();
  folio::Runtime& rt = book.runtime();
  const std::vector<int> pages = {2, 5, 9, 14};
  std::size_t next = 0;
  int turning = 0, standing = 0, banded = 0;
  bool asked = false, turnSeen = false;
  std::uint64_t checkAt = 0;
  window.run(e, [&] {
    if (next >= pages.size()) return false;
    if (e.now() > 60'000'000) return false;
    if (!asked && rt.shownPageNumber() && !e.scenes().changing() && !e.pictures().loading()) {
      e.scenes().removeScene(folio::sceneClass(pages[next]));
      e.scenes().gotoScene(folio::sceneClass(pages[next]), "fromRight", 800);
      asked = true;
      checkAt = window.presents() + 4;
      return true;
    }
    if (window.presents() < checkAt) return true;
    bool inBands = false;
    if (e.scenes().changing()) {
      if (turnSeen) return true;
      const auto [one, four] = bothWays(window, e.stage(), inBands);
      EXPECT_EQ(difference(one, four), "") << "turning to page " << pages[next];
      ++turning;
      turnSeen = true;
    } else if (rt.shownPageNumber() == pages[next] && !e.pictures().loading()) {
      const auto [one, four] = bothWays(window, e.stage(), inBands);
      EXPECT_EQ(difference(one, four), "") << "on page " << pages[next];
      ++standing;
      ++next;
      asked = turnSeen = false;
    } else {
      // Something else of the book's took the window meanwhile: asked again.
      if (!e.scenes().changing() && !e.pictures().loading()) asked = turnSeen = false;
      return true;
    }
    banded += inBands;
    return true;
  });
  EXPECT_EQ(standing, static_cast<int>(pages.size()));
  EXPECT_GE(turning, 2);
  EXPECT_GE(banded, standing) << "pages were drawn in bands";
}

// A picture let go between frames, on another thread, takes its band headers with it: the
// frames after it draw what replaced it.
TEST(BandedDraw, APictureLetGoLeavesNothingBehind) {
  useSoftwareWindow();
  TempDir docs;
  sdl::SdlApp window;
  ASSERT_TRUE(window.open(softwareWindowOptions(docs, 512, 384))) << window.error();
  sdl::SdlRenderer& r = *window.renderer();
  Group stage;
  stage.insert(rect(kContentWidth, kContentHeight, kContentWidth / 2, kContentHeight / 2,
                    {0.2, 0.2, 0.6, 1}));
  for (int round = 0; round < 4; ++round) {
    auto picture =
        image(ramp(64, 48, static_cast<std::uint8_t>(120 + round * 40)), 800, 600, 1024, 768);
    stage.insert(picture);
    r.bands = 4;
    window.screenshot(stage);
    EXPECT_TRUE(r.bandedLastDraw());
    stage.remove(picture.get());
    // The last hold of the picture goes on another thread, as the picture cache's may.
    std::thread([p = std::move(picture)]() mutable { p.reset(); }).join();
    bool banded = false;
    stage.insert(image(ramp(64, 48, 200), 600, 450, 900, 700));
    const auto [one, four] = bothWays(window, stage, banded);
    EXPECT_EQ(difference(one, four), "") << "round " << round;
    EXPECT_TRUE(banded);
    stage.remove(stage.children().back().get());
  }
}
