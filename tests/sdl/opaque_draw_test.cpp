// Opaque pictures copied straight, and items hidden under them left out, must leave the very
// pixels that drawing every item blended does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/window_book.h"
#include "engine/pictures/picture.h"
#include "engine/sdl/render/sdl_renderer.h"
#include "software_book.h"

using namespace engine;

namespace {

// What the window shows of the stage drawn with and without the fast path.
std::pair<Picture, Picture> bothWays(sdl::SdlApp& window, const Group& stage) {
  sdl::SdlRenderer& r = *window.renderer();
  r.fastOpaque = false;
  Picture plain = window.screenshot(stage);
  r.fastOpaque = true;
  Picture fast = window.screenshot(stage);
  return {plain, fast};
}

}  // namespace

// A page turning in over the last one: its opaque background slides in over a backdrop and
// pictures that it covers or not, with faded, tinted, turned and clipped opaque pictures above.
TEST(OpaqueDraw, APageTurningInLooksAsDrawnBlended) {
  useSoftwareWindow();
  TempDir docs;
  const sdl::SdlOptions o = softwareWindowOptions(docs, 640, 480);
  sdl::SdlApp window;
  ASSERT_TRUE(window.open(o)) << window.error();
  struct Case {
    double slid;  // of the new page's width, still to come in
    bool allHidden;
  };
  for (const Case c : {Case{0, true}, Case{0.35, false}, Case{0.9, false}}) {
    Group stage;
    auto back = std::make_shared<Rect>(kContentWidth, kContentHeight);
    back->x = kContentWidth / 2;
    back->y = kContentHeight / 2;
    back->fill = {0.3, 0.5, 0.2, 1};
    stage.insert(back);
    stage.insert(image(ramp(90, 70, 160), 600, 500, 500, 400));
    stage.insert(image(ramp(50, 50, 255), 300, 300, 1700, 1300));
    // The new page's background, drawn larger than its pixels.
    stage.insert(image(ramp(256, 192, 255), kContentWidth, kContentHeight,
                       kContentWidth * (0.5 + c.slid), kContentHeight / 2));
    // Under a faded one, which must show it.
    stage.insert(image(ramp(20, 20, 200), 100, 100, 900, 700));
    auto faded = image(ramp(40, 40, 255), 400, 400, 900, 700);
    faded->alpha = 0.6;
    stage.insert(faded);
    auto tinted = image(ramp(40, 40, 255), 400, 400, 1400, 700);
    tinted->effect = Color{1, 0.4, 0.7, 1};
    stage.insert(tinted);
    auto turned = image(ramp(40, 40, 255), 300, 300, 600, 1100);
    turned->rotation = 30;
    stage.insert(turned);
    // Drawn at its own pixels, over a half-transparent one that it hides.
    stage.insert(image(ramp(64, 64, 128), 100, 100, 1200, 1200));
    stage.insert(image(ramp(160, 120, 255), 480, 360, 1200, 1200));
    const auto [plain, fast] = bothWays(window, stage);
    EXPECT_EQ(difference(plain, fast), "") << "slid " << c.slid;
    const sdl::SdlRenderer& r = *window.renderer();
    EXPECT_GT(r.copiedLastDraw(), 0u) << "slid " << c.slid;
    EXPECT_GT(r.hiddenLastDraw(), 0u) << "slid " << c.slid;
    if (c.allHidden) {
      EXPECT_GE(r.hiddenLastDraw(), 3u) << "the last page stays under the new one";
    }
  }
}

// The book's cover, of real pictures: the same pixels either way.
TEST(OpaqueDraw, TheCoverLooksAsDrawnBlended) {
  useSoftwareWindow();
  TempDir docs;
  const sdl::SdlOptions o = softwareBookOptions(docs, 800, 600);
  app::WindowBook book;
  ASSERT_TRUE(book.start(o)) << book.error();
  sdl::SdlApp& window = book.window();
  Engine& e = book.engine();
  folio::Runtime& rt = book.runtime();
  int checks = 0;
  std::uint64_t checkAt = 0;
  window.run(e, [&] {
    if (rt.shownPageNumber() != 1 || e.scenes().changing() || e.pictures().loading()) {
      checkAt = window.presents() + 3;
      return e.now() < 20'000'000;
    }
    if (window.presents() < checkAt) return true;
    const auto [plain, fast] = bothWays(window, e.stage());
    EXPECT_EQ(difference(plain, fast), "") << "at " << e.now() << " us";
    checkAt = window.presents() + 17;
    return ++checks < 4;
  });
  EXPECT_EQ(checks, 4) << "the cover never settled";
}
