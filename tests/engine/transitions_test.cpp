/*
 * Checks transitions, which move a property of a display object to a target value over time,
 * against a headless engine's clock. The fixture's fade starts a linear change of one box's alpha,
 * and the tests advance the clock to chosen moments and read the box back. With linear easing the
 * expected values follow from elapsed time divided by duration. A shared counter shows whether the
 * completion callback ran, which tells a finished transition from a cancelled one.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/headless/headless.h"

namespace {

using engine::frameTime;
using engine::millis;
using engine::Prop;
using engine::TransitionHandle;
using engine::TransitionSpec;

class TransitionsTest : public ::testing::Test {
 protected:
  engine::headless::HeadlessEngine h = engine::headless::makeHeadlessEngine({}, {});
  engine::Engine& e = *h.engine;
  std::shared_ptr<engine::Rect> box = e.newRect(100, 100);
  int completions = 0;

  // A linear fade of alpha to `to` over `time` ms after `delay` ms.
  TransitionHandle fade(double to, double time, double delay = 0) {
    // The box starts at alpha 1, so a fade to 0 over 1000 ms shows 0.75 after 250 ms.
    TransitionSpec s;
    s.to = {{Prop::Alpha, to}};
    s.time = time;
    s.delay = delay;
    s.onComplete = [this] { ++completions; };
    return e.transitions().to(box, std::move(s));
  }
  // Takes the time since the engine started, not a step from the previous call.
  void at(double ms) { e.advanceTo(millis(ms)); }
};

// The delay ends at 500 ms and the fade starts from 0.8. At 1000 ms half its time is over, giving
// 0.4; at 1250 ms three quarters, giving 0.2. Advancing on to 3000 ms shows that completion is not
// reported twice.
TEST_F(TransitionsTest, FadesOverItsTimeAfterItsDelay) {
  TransitionHandle t = fade(0, 1000, 500);
  at(250);
  EXPECT_EQ(box->alpha, 1);
  box->alpha = 0.8;  // the start value is read when the delay has run out
  at(1000);
  EXPECT_NEAR(box->alpha, 0.4, 1e-9);
  at(1250);
  EXPECT_NEAR(box->alpha, 0.2, 1e-9);
  EXPECT_TRUE(t->active());
  EXPECT_EQ(completions, 0);
  at(1500);
  EXPECT_EQ(box->alpha, 0);
  EXPECT_FALSE(t->active());
  EXPECT_EQ(completions, 1);
  at(3000);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(e.transitions().active(), 0u);
}

// 1000 ms falls exactly on frame 60, so rounding must not push the end to frame 61.
TEST_F(TransitionsTest, EndsOnTheFrameItIsDue) {
  TransitionHandle t = fade(0, 1000);
  e.advanceTo(frameTime(59));
  EXPECT_TRUE(t->active());
  e.advanceTo(frameTime(60));
  EXPECT_FALSE(t->active());
  EXPECT_EQ(completions, 1);
}

TEST_F(TransitionsTest, CancelStopsWhereItIs) {
  TransitionHandle t = fade(0, 1000);
  at(250);
  t->cancel();
  // Kept for an exact comparison later: a cancelled transition may not write to the box again, nor
  // jump to its target.
  const double alpha = box->alpha;
  EXPECT_NEAR(alpha, 0.75, 1e-9);
  at(2000);
  EXPECT_EQ(box->alpha, alpha);
  EXPECT_FALSE(t->active());
  EXPECT_EQ(completions, 0);
}

TEST_F(TransitionsTest, CancelDuringTheDelaySetsNothing) {
  TransitionHandle t = fade(0, 100, 1000);
  at(500);
  t->cancel();
  at(2000);
  EXPECT_EQ(box->alpha, 1);
  EXPECT_EQ(completions, 0);
}

// The pause from 250 to 1250 ms does not count. At 1750 ms the fade has run 750 ms, giving 0.25,
// and it ends at 2000 ms instead of 1000.
TEST_F(TransitionsTest, PauseAndResumeKeepItsPlace) {
  TransitionHandle t = fade(0, 1000);
  at(250);
  t->pause();
  EXPECT_TRUE(t->paused());
  at(1250);
  EXPECT_NEAR(box->alpha, 0.75, 1e-9);
  t->resume();
  at(1750);
  EXPECT_NEAR(box->alpha, 0.25, 1e-9);
  at(2000);
  EXPECT_EQ(box->alpha, 0);
  EXPECT_EQ(completions, 1);
}

TEST_F(TransitionsTest, PauseDuringTheDelayHoldsTheDelay) {
  TransitionHandle t = fade(0, 1000, 500);
  at(250);
  t->pause();
  at(1250);
  t->resume();  // 250 ms of delay left
  at(1500);
  // The delay ends just now, so the fade starts here and is halfway at 2000 ms.
  EXPECT_EQ(box->alpha, 1);
  at(2000);
  EXPECT_NEAR(box->alpha, 0.5, 1e-9);
}

TEST_F(TransitionsTest, TargetThatIsGoneEndsTheTransition) {
  TransitionHandle t = fade(0, 1000);
  at(100);
  // The box is in no group, so dropping this handle destroys it. The transition must not keep its
  // target alive, and it ends without calling onComplete.
  box.reset();
  at(200);
  EXPECT_FALSE(t->active());
  EXPECT_EQ(completions, 0);
}

TEST_F(TransitionsTest, EndsExactlyOnItsTargets) {
  box->alpha = 0.7;
  TransitionSpec s;
  s.to = {{Prop::Alpha, 0.1}};
  s.time = 100;
  s.easing = "inSine";
  e.transitions().to(box, std::move(s));
  at(200);
  // Compared exactly: a value computed from start, difference and eased progress could miss 0.1 in
  // its last bits.
  EXPECT_EQ(box->alpha, 0.1);
}

struct EasingCase {
  std::string name;
  double atQuarter;  // eased value at a quarter of the time
  friend void PrintTo(const EasingCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }
};

class TransitionEasingTest : public TransitionsTest,
                             public ::testing::WithParamInterface<EasingCase> {};

TEST_P(TransitionEasingTest, EasesByName) {
  const EasingCase& c = GetParam();
  TransitionSpec s;
  s.to = {{Prop::X, 100}};
  s.time = 1000;
  s.easing = c.name;
  e.transitions().to(box, std::move(s));
  at(250);
  EXPECT_NEAR(box->x, 100 * c.atQuarter, 1e-9) << c.name;
  at(1000);
  EXPECT_EQ(box->x, 100) << c.name;
}

// With t = 0.25: inQuad is t squared, 0.0625; outQuad is 1 - 0.75 squared, 0.4375; inOutQuad is 2
// x 0.0625 in its first half; outCubic is 1 - 0.75 cubed, 0.578125. An unknown name falls back to
// linear rather than failing.
INSTANTIATE_TEST_SUITE_P(Transitions, TransitionEasingTest,
                         ::testing::Values(EasingCase{"linear", 0.25}, EasingCase{"inQuad", 0.0625},
                                           EasingCase{"outQuad", 0.4375},
                                           EasingCase{"inOutQuad", 0.125},
                                           EasingCase{"inCubic", 0.015625},
                                           EasingCase{"outCubic", 0.578125},
                                           EasingCase{"noSuchEasing", 0.25}, EasingCase{"", 0.25}));

}  // namespace

// Six equal fades act on one box. Each must take 1 as its start, so they agree on 0.5 at half
// time. A fade that started from a value already lowered by another would pull the result below
// that.
TEST(TransitionsStart, FadesStartedTogetherWithoutDelayAllStartFromTheValueThen) {
  auto h = engine::headless::makeHeadlessEngine({}, {});
  auto box = h.engine->newRect(10, 10);
  for (int i = 0; i < 6; ++i) {
    engine::TransitionSpec spec;
    spec.to[engine::Prop::Alpha] = 0;
    spec.time = 1000;
    h.engine->transitions().to(box, spec);
  }
  h.engine->advanceTo(500'000);
  EXPECT_NEAR(box->alpha, 0.5, 0.02);
}
