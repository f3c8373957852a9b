// On SDL's software renderer a frame draws only what changed over what the window kept: the
// cover, whose flags pulse, must look as it would drawn whole.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/window_book.h"
#include "engine/pictures/picture.h"
#include "engine/scene/tween.h"
#include "software_book.h"

using namespace engine;

TEST(PartialRedraw, TheCoverDrawnInPartsLooksAsDrawnWhole) {
  useSoftwareWindow();
  TempDir docs;
  const sdl::SdlOptions o = softwareBookOptions(docs, 640, 480);
  app::WindowBook book;
  ASSERT_TRUE(book.start(o)) << book.error();
  sdl::SdlApp& window = book.window();
  Engine& e = book.engine();
  folio::Runtime& rt = book.runtime();
  // Once the cover is in, every few frames: what the frames drawn in parts left, against the
  // same stage drawn whole (after which parts are drawn over the whole frame again).
  int checks = 0;
  std::uint64_t checkAt = 0, presentsAt = 0, partsAt = 0;
  window.run(e, [&] {
    if (rt.shownPageNumber() != 1 || e.scenes().changing() || e.pictures().loading()) {
      checkAt = window.presents() + 3;
      return e.now() < 20'000'000;
    }
    if (window.presents() < checkAt) return true;
    if (checks == 0) {
      presentsAt = window.presents();
    }
    const Picture parts = windowPixels(window.window());
    const Picture whole = window.screenshot(e.stage());
    EXPECT_EQ(difference(parts, whole), "") << "at " << e.now() << " us";
    checkAt = window.presents() + 13;
    return ++checks < 24;
  });
  EXPECT_EQ(checks, 24) << "the cover never settled";
  // Most frames were drawn in parts.
  EXPECT_GT(2 * (window.presentsInParts() - partsAt), window.presents() - presentsAt);
}

// A square that moves left and shrinks over a still one, and one that turns: what each leaves
// behind must be drawn again.
TEST(PartialRedraw, WhatMovesAndShrinksLeavesNothingBehind) {
  useSoftwareWindow();
  TempDir docs;
  const sdl::SdlOptions o = softwareWindowOptions(docs, 512, 384);
  sdl::SdlApp window;
  ASSERT_TRUE(window.open(o)) << window.error();
  Engine e(window.backend());
  auto still = std::make_shared<Rect>(900, 700);
  still->fill = {0.2, 0.4, 0.9, 1};
  still->x = 1000;
  still->y = 700;
  e.stage().insert(still);
  auto moving = std::make_shared<Rect>(300, 300);
  moving->fill = {1, 0.5, 0, 0.7};
  moving->x = 1500;
  moving->y = 800;
  e.stage().insert(moving);
  auto turning = std::make_shared<Rect>(200, 120);
  turning->fill = {0, 1, 0.3, 1};
  turning->x = 500;
  turning->y = 400;
  e.stage().insert(turning);
  TweenSpec move;
  move.to[Prop::X] = 400;
  move.to[Prop::XScale] = 0.3;
  move.to[Prop::YScale] = 0.5;
  move.duration = 1.0;
  e.tweens().make(moving, move)->play();
  TweenSpec turn;
  turn.to[Prop::Rotation] = 90;
  turn.duration = 1.0;
  e.tweens().make(turning, turn)->play();
  int checks = 0;
  std::uint64_t checkAt = 5;
  window.run(e, [&] {
    if (window.presents() < checkAt) return e.now() < 3'000'000;
    const Picture parts = windowPixels(window.window());
    const Picture whole = window.screenshot(e.stage());
    EXPECT_EQ(difference(parts, whole), "") << "at " << e.now() << " us";
    checkAt = window.presents() + 9;
    return ++checks < 6;
  });
  EXPECT_EQ(checks, 6);
  EXPECT_GT(window.presentsInParts(), 30u);
}
