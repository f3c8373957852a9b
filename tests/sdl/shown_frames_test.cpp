// A still window presents again whatever changes what it shows though the draw list stays the
// same: a smaller copy sharpened, an alert drawn over the page and closed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/scene/tween.h"
#include "engine/sdl/render/sdl_renderer.h"
#include "engine/sdl/sdl_alert.h"
#include "software_book.h"

using namespace engine;

namespace {

void pushKey(Uint32 type, SDL_Keycode key) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  SDL_PushEvent(&e);
}

// A picture of one colour.
std::shared_ptr<Picture> plain(Rgba c) {
  return std::const_pointer_cast<Picture>(makePicture(8, 8, std::vector<Rgba>(64, c)));
}

}  // namespace

class ShownFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    useSoftwareWindow();
    ASSERT_TRUE(window.open(softwareWindowOptions(docs, 320, 240))) << window.error();
    engine = std::make_unique<Engine>(window.backend());
  }
  void TearDown() override { engine.reset(); }

  TempDir docs;
  sdl::SdlApp window;
  std::unique_ptr<Engine> engine;
};

// The same items, but a smaller copy sharpened to another picture: the window must show the new
// one, whether the one shown before is held elsewhere or let go (the new one may then take its
// place in memory).
TEST_F(ShownFrames, AStandInSharpenedIsPresentedAgain) {
  const Rgba red{255, 0, 0}, green{0, 255, 0};
  auto copy = std::make_shared<const CopyGivenOut>(plain(red));
  engine->stage().insert(
      image(copy, kContentWidth, kContentHeight, kContentWidth / 2, kContentHeight / 2));
  struct Change {
    Rgba to;
    bool holdOld;
  };
  const Change changes[] = {{green, true}, {red, false}, {green, false}};
  std::size_t next = 0;
  std::uint64_t presentsAt = 0;
  Micros changedAt = 0;
  std::vector<Picture> shown;
  PictureHandle old;
  window.run(*engine, [&] {
    if (window.presents() == 0 || engine->now() < changedAt + 400'000) return true;
    shown.push_back(windowPixels(window.window()));
    if (next > 0) {
      EXPECT_GT(window.presents(), presentsAt) << "change " << next;
    }
    if (next == std::size(changes)) return false;
    const Change& c = changes[next++];
    old = c.holdOld ? copy->shown() : nullptr;
    copy->sharpen(nullptr);
    copy->sharpen(plain(c.to));
    changedAt = engine->now();
    presentsAt = window.presents();
    return true;
  });
  ASSERT_EQ(shown.size(), std::size(changes) + 1);
  const Rgba want[] = {red, green, red, green};
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const Rgba got = pixelAt(shown[i], 1024, 768);
    EXPECT_TRUE(near(got, want[i], 0)) << "after change " << i << ": " << describe(got);
  }
}

// The exit alert drawn over a still page, then closed by the back key: what the window
// presents afterwards is the page alone.
TEST_F(ShownFrames, AnAlertClosedOnAStillPageLeavesNothingBehind) {
  engine->stage().insert(rect(kContentWidth, kContentHeight, kContentWidth / 2, kContentHeight / 2,
                              {0.1, 0.3, 0.8, 1}));
  enum { Page, Alert, Closed, Done } phase = Page;
  std::uint64_t presentsAt = 0;
  Micros closedAt = 0;
  Picture page, alert, closed;
  window.run(*engine, [&] {
    switch (phase) {
      case Page:
        if (window.presents() > 0 && engine->now() > 300'000) {
          page = windowPixels(window.window());
          engine->system().showAlert("EXIT", "ARE YOU SURE?", {"NO", "YES"}, [](int) {});
          presentsAt = window.presents();
          phase = Alert;
        }
        break;
      case Alert:
        if (window.presents() > presentsAt) {
          alert = windowPixels(window.window());
          pushKey(SDL_KEYDOWN, SDLK_ESCAPE);
          pushKey(SDL_KEYUP, SDLK_ESCAPE);
          closedAt = engine->now();
          phase = Closed;
        }
        break;
      case Closed:
        if (engine->now() > closedAt + 400'000) {
          closed = windowPixels(window.window());
          phase = Done;
        }
        break;
      case Done:
        break;
    }
    return phase != Done && engine->now() < 5'000'000;
  });
  ASSERT_EQ(phase, Done);
  EXPECT_NE(difference(alert, page), "") << "the alert was never shown";
  EXPECT_EQ(difference(closed, page), "");
}

// While an alert is open over a page where a square moves, under the alert's box and beside
// it, the frames draw only what changed, and what they leave is what a whole frame draws.
TEST_F(ShownFrames, APageThatMovesUnderAnAlertIsDrawnInPartsAsItIsWhole) {
  engine->stage().insert(rect(kContentWidth, kContentHeight, kContentWidth / 2, kContentHeight / 2,
                              {0.1, 0.3, 0.8, 1}));
  auto square = rect(160, 160, 200, kContentHeight / 2, {1, 0.8, 0, 1});
  engine->stage().insert(square);
  TweenSpec across;
  across.to[Prop::X] = 1850;
  across.duration = 2.0;
  across.repeat = TweenSpec::kEndless;
  across.reflect = true;
  engine->tweens().make(square, across)->play();
  engine->system().showAlert("EXIT", "ARE YOU SURE?", {"NO", "YES"}, [](int) {});
  int checks = 0;
  std::uint64_t checkAt = 3, presentsAt = 0, partsAt = 0;
  window.run(*engine, [&] {
    if (window.presents() < checkAt) return engine->now() < 20'000'000;
    if (checks == 0) {
      presentsAt = window.presents();
      partsAt = window.presentsInParts();
    }
    const Picture parts = windowPixels(window.window());
    const Picture whole = window.screenshot(engine->stage());
    EXPECT_EQ(difference(parts, whole), "") << "at " << engine->now() << " us";
    checkAt = window.presents() + 7;
    return ++checks < 12;
  });
  EXPECT_EQ(checks, 12);
  // Most frames were drawn in parts.
  EXPECT_GT(2 * (window.presentsInParts() - partsAt), window.presents() - presentsAt);
}

// The alert is drawn over the page where its layout puts it: the page dimmed, the box, its
// border and its buttons.
TEST_F(ShownFrames, AnAlertIsDrawnOverThePageWhereItsLayoutSays) {
  engine->stage().insert(rect(kContentWidth, kContentHeight, kContentWidth / 2, kContentHeight / 2,
                              {0.1, 0.3, 0.8, 1}));
  engine->system().showAlert("EXIT", "ARE YOU SURE?", {"NO", "YES"}, [](int) {});
  const Picture shot = window.screenshot(engine->stage());
  const sdl::AlertBox::Layout l = sdl::AlertBox::layout(320, 240, 2);
  const int border = std::max(1, l.textSize / 10);
  auto at = [&](int x, int y) {
    const std::uint8_t* p = &shot.rgba[(static_cast<std::size_t>(y) * shot.width + x) * 4];
    return Rgba{p[0], p[1], p[2]};
  };
  const SDL_Rect& box = l.box;
  const SDL_Rect& no = l.buttons[0];
  struct Spot {
    const char* what;
    int x, y;
    Rgba want;
  };
  const Spot spots[] = {
      {"the page, dimmed", 2, 2, {14, 41, 108}},
      {"the box's border", box.x, box.y + box.h / 2, {60, 60, 60}},
      {"inside the box", box.x + border + 1, box.y + box.h / 2, {250, 250, 250}},
      {"a button", no.x + border + 1, no.y + border + 1, {205, 225, 245}},
      {"a button's border", no.x + no.w - 1, no.y + no.h / 2, {60, 60, 60}},
  };
  ASSERT_EQ(shot.width, 320);
  for (const Spot& s : spots)
    EXPECT_TRUE(near(at(s.x, s.y), s.want, 2)) << s.what << ": got " << describe(at(s.x, s.y));
}

// Changes that draw no new pixel present nothing: a smaller copy outside the window made sharp, the
// last page taken from below the opaque new one, a square that grows below a pixel.
TEST_F(ShownFrames, AFrameThatDrawsThePixelsShownPresentsNothing) {
  auto old = std::make_shared<Rect>(400, 400);
  old->fill = {1, 0, 0, 1};
  old->x = 600;
  old->y = 600;
  engine->stage().insert(old);
  auto page = std::make_shared<Rect>(kContentWidth + 20, kContentHeight + 20);
  page->fill = {0.1, 0.3, 0.8, 1};
  page->x = kContentWidth / 2;
  page->y = kContentHeight / 2;
  engine->stage().insert(page);
  auto growing = std::make_shared<Rect>(200, 200);
  growing->fill = {1, 0.8, 0, 1};
  growing->x = 1200;
  growing->y = 700;
  engine->stage().insert(growing);
  TweenSpec grow;
  grow.to[Prop::XScale] = 1.002;
  grow.to[Prop::YScale] = 1.002;
  grow.duration = 1.0;
  engine->tweens().make(growing, grow)->play();
  auto small = std::make_shared<const CopyGivenOut>(plain({0, 255, 0}));
  engine->stage().insert(image(small, 300, 300, -400, 400));
  std::uint64_t presentsAt = 0;
  bool sharpened = false, removed = false;
  window.run(*engine, [&] {
    const Micros now = engine->now();
    if (now < 300'000) return true;
    if (presentsAt == 0) presentsAt = window.presents();
    if (!sharpened && now >= 400'000) {
      small->sharpen(plain({0, 0, 255}));
      sharpened = true;
    }
    if (!removed && now >= 500'000) {
      old->removeSelf();
      removed = true;
    }
    return now < 1'200'000;
  });
  ASSERT_TRUE(sharpened && removed);
  EXPECT_EQ(window.presents(), presentsAt);
  // And what the window shows is what the stage draws whole.
  const Picture shown = windowPixels(window.window());
  EXPECT_EQ(difference(shown, window.screenshot(engine->stage())), "");
}
