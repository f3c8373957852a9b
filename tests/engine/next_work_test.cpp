// When a frame next has work: a window sleeps until then, so a mover that it misses would
// freeze on screen, and a still page taken for moving would keep the program busy.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/headless/headless.h"

namespace {

using engine::Micros;

engine::SheetHandle sheet() {
  auto s = std::make_shared<engine::ImageSheet>();
  // Two frames side by side, as many as the sprites below ask for with their count of 2.
  s->frames = {{0, 0, 10, 10}, {10, 0, 10, 10}};
  s->sheetWidth = 20;
  s->sheetHeight = 10;
  return s;
}

// Ten a second, each for a second.
engine::EmitterParams flyingParticles() {
  engine::EmitterParams p;
  p.maxParticles = 10;
  p.lifespan = 1;
  return p;
}

// 500 x 120 at (100, 100), of content three times as wide.
std::shared_ptr<engine::ScrollArea> scrollArea(engine::Engine& e) {
  auto area = e.newScrollArea(500, 120);
  area->x = area->y = 100;
  // Anchored at its left edge, the content runs from 0 to 1500 in an area 500 wide. That leaves
  // 1000 to scroll, so the drag of 50 and the slide to -300 below both have room to move.
  auto wide = e.newRect(1500, 100);
  wide->anchorX = 0;
  wide->y = 60;
  area->content().insert(wide);
  return area;
}

// One situation and the due time expected of it. 0 asks for a frame at once, which is not the same
// as none, where the window may sleep until input. The offset counts from the clock as setUp
// leaves it, since some cases run frames themselves.
struct Case {
  std::string name;
  std::function<void(engine::Engine&)> setUp;
  // Relative to now; none: only input can change anything.
  std::optional<Micros> in;
};

}  // namespace

TEST(NextWork, MoversAreDueNowTimersWhenDueAndTheRestNever) {
  const std::vector<Case> cases = {
      {"nothing at all", [](engine::Engine&) {}, std::nullopt},
      {"a still picture", [](engine::Engine& e) { e.stage().insert(e.newRect(10, 10)); },
       std::nullopt},
      {"the earliest of two timers",
       [](engine::Engine& e) {
         // The later timer is started first, so that an answer taken from the first one started
         // would fail. Timers count in milliseconds, the engine's clock in microseconds: 200
         // becomes 200'000.
         e.startTimer(500, [] {});
         e.startTimer(200, [] {});
       },
       200'000},
      {"a paused timer", [](engine::Engine& e) { e.startTimer(200, [] {})->pause(); },
       std::nullopt},
      {"a cancelled timer", [](engine::Engine& e) { e.startTimer(200, [] {})->cancel(); },
       std::nullopt},
      {"a playing tween",
       [](engine::Engine& e) {
         auto r = e.newRect(10, 10);
         e.stage().insert(r);
         engine::TweenSpec spec;
         spec.to[engine::Prop::X] = 100;
         // Tween durations are in seconds, unlike the times of timers and sprites.
         spec.duration = 1;
         e.tweens().make(r, spec)->play();
       },
       0},
      {"a playing sprite deep in groups",
       [](engine::Engine& e) {
         auto outer = e.newGroup(), inner = e.newGroup();
         e.stage().insert(outer);
         outer->insert(inner);
         auto s = e.newSprite(sheet(), {{.name = "run", .count = 2, .time = 100}});
         inner->insert(s);
         s->play(e.now());
       },
       0},
      {"a sprite played deep in groups that a frame ran with",
       [](engine::Engine& e) {
         auto outer = e.newGroup(), inner = e.newGroup();
         e.stage().insert(outer);
         outer->insert(inner);
         // A frame runs while the groups are still empty, so anything remembered from it about
         // them has to give way once a playing sprite is put inside.
         e.advanceTo(e.now() + 100'000);
         auto s = e.newSprite(sheet(), {{.name = "run", .count = 2, .time = 100}});
         inner->insert(s);
         s->play(e.now());
       },
       0},
      {"a playing sprite taken off the stage, held by a timer",
       [](engine::Engine& e) {
         auto s = e.newSprite(sheet(), {{.name = "run", .count = 2, .time = 100}});
         e.stage().insert(s);
         s->play(e.now());
         e.advanceTo(e.now() + 100'000);
         e.stage().remove(s.get());
         // The timer's callback holds the sprite, which therefore lives on, still playing, after
         // leaving the stage. Only what is on the stage counts as a mover, so the timer's 5 s is
         // the answer.
         e.startTimer(5000, [s] {});
       },
       5'000'000},
      {"a paused sprite",
       [](engine::Engine& e) {
         auto s = e.newSprite(sheet(), {{.name = "run", .count = 2, .time = 100}});
         e.stage().insert(s);
         s->play(e.now());
         s->pause(e.now());
       },
       std::nullopt},
      {"an emitter that stopped while its particles still fly",
       [](engine::Engine& e) {
         auto em = e.newEmitter(flyingParticles(), "");
         e.stage().insert(em);
         em->start();
         // At ten a second, 0.2 s is enough to have a particle or two in flight. Stopping ends the
         // sending only; those already out live their second and need frames until then.
         e.advanceTo(e.now() + 200'000);
         em->stop();
         // A failed ASSERT returns from this lambda alone, so the loop below still goes on to ask
         // for the next work.
         ASSERT_FALSE(em->particles().empty());
       },
       0},
      {"an emitter whose last particles died",
       [](engine::Engine& e) {
         auto em = e.newEmitter(flyingParticles(), "");
         e.stage().insert(em);
         em->start();
         e.advanceTo(e.now() + 200'000);
         em->stop();
         // 1.5 s outlasts the one-second life of the last particle sent.
         e.advanceTo(e.now() + 1'500'000);
         ASSERT_TRUE(em->particles().empty());
       },
       std::nullopt},
      {"a scroll area a finger drags",
       [](engine::Engine& e) {
         auto area = scrollArea(e);
         e.stage().insert(area);
         e.touch(300, 150, true);
         e.touchMove(250, 150);
         // Makes sure the touch landed on the area and began a drag, as otherwise the due time
         // would say nothing about dragging.
         ASSERT_TRUE(area->dragging());
       },
       0},
      {"a scroll area the finger let go",
       [](engine::Engine& e) {
         e.stage().insert(scrollArea(e));
         e.touch(300, 150, true);
         e.touchMove(250, 150);
         // Letting go leaves no slide behind it, so the area is still at once.
         e.touch(250, 150, false);
       },
       std::nullopt},
      {"a scroll area sliding to a place",
       [](engine::Engine& e) {
         auto area = scrollArea(e);
         e.stage().insert(area);
         area->scrollToPosition(-300, std::nullopt);
       },
       0},
      {"a scene change",
       [](engine::Engine& e) {
         e.scenes().newScene("a");
         e.scenes().gotoScene("a");
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto h = engine::headless::makeHeadlessEngine({}, {});
    engine::Engine& e = *h.engine;
    // Moves the clock off zero, so that a due time given relative to now cannot pass for an
    // absolute one: the 200 ms timer has to answer 1'200'000.
    e.advanceTo(1'000'000);
    c.setUp(e);
    const std::optional<Micros> got = e.nextWork();
    if (c.in)
      EXPECT_EQ(got, e.now() + *c.in);
    else
      EXPECT_EQ(got, std::nullopt);
  }
}

TEST(NextWork, ASpriteThatPlayedOutAndATweenThatEndedLeaveThePageStill) {
  auto h = engine::headless::makeHeadlessEngine({}, {});
  engine::Engine& e = *h.engine;
  // The single loop is over by 200 ms, while the tween's 0.3 s is not; at 400 ms both have ended.
  // The sprite and the rectangle stay on the stage throughout, so being there is not enough to
  // call for frames.
  auto s = e.newSprite(sheet(), {{.name = "once", .count = 2, .time = 100, .loopCount = 1}});
  e.stage().insert(s);
  s->play(e.now());
  auto r = e.newRect(10, 10);
  e.stage().insert(r);
  engine::TweenSpec spec;
  spec.to[engine::Prop::X] = 100;
  spec.duration = 0.3;
  e.tweens().make(r, spec)->play();
  e.advanceTo(200'000);
  EXPECT_EQ(e.nextWork(), e.now());  // the tween still runs
  e.advanceTo(400'000);
  EXPECT_EQ(e.nextWork(), std::nullopt);
}
