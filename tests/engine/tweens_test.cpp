/*
 * Checks tweens, which carry properties of a display object to target values with a delay, repeats
 * and reflection, and which can be paused, rewound and played again. The tests make tweens on one
 * shared card, advance a headless engine's clock and read the card's properties. Much depends on
 * when the start values are read: normally as the delay ends, but a rewind can take them earlier
 * or keep those of a former run. Other tests cover the order of competing tweens, the handlers,
 * and targets that disappear.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/headless/headless.h"

namespace {

using engine::frameTime;
using engine::millis;
using engine::Prop;
using engine::TweenHandle;
using engine::TweenSpec;

class TweensTest : public ::testing::Test {
 protected:
  engine::headless::HeadlessEngine h = engine::headless::makeHeadlessEngine({}, {});
  engine::Engine& e = *h.engine;
  std::shared_ptr<engine::Rect> card = e.newRect(100, 100);

  // `repeat` is the number of runs, so 1 plays once. The new tween plays at once; a test that
  // wants it waiting has to pause it.
  TweenHandle tween(std::map<Prop, double> to, double duration, double delay = 0, int repeat = 1,
                    bool reflect = false) {
    TweenSpec s;
    s.to = std::move(to);
    s.duration = duration;
    s.delay = delay;
    s.repeat = repeat;
    s.reflect = reflect;
    return e.tweens().make(card, std::move(s));
  }
  TweenHandle tween(TweenSpec s) { return e.tweens().make(card, std::move(s)); }
  // Takes seconds since the engine started, where the timer and transition tests use milliseconds
  // or frames.
  void at(double seconds) { e.advanceTo(millis(seconds * 1000)); }
};

TEST_F(TweensTest, NothingIsSetDuringTheDelayAndStartValuesAreReadWhenItEnds) {
  tween({{Prop::X, 100}}, 1, 0.5);
  at(0.25);
  card->x = 50;  // moved by someone else while the tween waits
  at(0.4);
  EXPECT_EQ(card->x, 50);
  at(1.0);
  EXPECT_NEAR(card->x, 75, 1e-9);  // halfway from 50 to 100
  at(1.5);
  EXPECT_EQ(card->x, 100);
}

TEST_F(TweensTest, StartHandlerRunsWhenTheStartValuesAreTaken) {
  TweenSpec s;
  s.to = {{Prop::Alpha, 0}};
  s.duration = 1;
  s.delay = 0.5;
  std::vector<engine::Micros> starts;
  s.onStart = [&](engine::Tween&) { starts.push_back(e.now()); };
  tween(std::move(s));
  at(3);
  // The delay of 0.5 s ends on frame 30. A single entry after 3 s shows that the handler runs
  // once.
  EXPECT_EQ(starts, std::vector<engine::Micros>{frameTime(30)});
}

TEST_F(TweensTest, StepHandlerRunsDuringTheDelayAtProgressZero) {
  TweenSpec s;
  s.to = {{Prop::X, 100}};
  s.duration = 1;
  s.delay = 0.1;
  std::vector<double> progress;
  s.onStep = [&](engine::Tween& t) { progress.push_back(t.progress()); };
  tween(std::move(s));
  card->x = 7;
  at(0.09);  // frames 1 to 5
  // Frame 5 is at about 0.083 s and frame 6 at 0.1 s, so the handler has run five times, all
  // within the delay.
  EXPECT_EQ(progress, std::vector<double>(5, 0.0));
  EXPECT_EQ(card->x, 7);
}

TEST_F(TweensTest, TheLaterPlayedOfTwoTweensOnOnePropertyShows) {
  // Both take their start values (0) in the frame at 0.5 s.
  TweenHandle up = tween({{Prop::X, 100}}, 1, 0.5);
  TweenHandle down = tween({{Prop::X, -100}}, 1, 0.5);
  // Both tweens are halfway, `up` at 50 and `down` at -50. Both write x each frame, and the one
  // played last writes last.
  at(1.0);
  EXPECT_NEAR(card->x, -50, 1e-9);
  up->play();  // playing a playing tween changes nothing, its order neither
  at(1.25);
  EXPECT_NEAR(card->x, -75, 1e-9);
  // Pausing and playing at the same instant loses no time but moves `up` to the end of the order,
  // so at 1.3 s its 80 shows instead of -80.
  up->pause();
  up->play();  // now the last played
  at(1.3);
  EXPECT_NEAR(card->x, 80, 1e-9);
}

// The first tween turns 540 degrees in a second and stands at 0.9 x 540 = 486 when the second
// starts. The second then covers the remaining 54 degrees in its own second and hides the first,
// which would reach 540 at 1.1 s.
TEST_F(TweensTest, CoverCardTurnsHandOverWithoutAJump) {
  // "wRotation_T1" (1 s after 0.1 s) and "wRotation_174" (1 s after 1 s), both to 540, built in
  // that order on one card.
  tween({{Prop::Rotation, 540}}, 1, 0.1);
  tween({{Prop::Rotation, 540}}, 1, 1.0);
  at(0.55);
  EXPECT_NEAR(card->rotation, 243, 1e-6);  // 540 a second from 0.1 s
  at(1.0);
  EXPECT_NEAR(card->rotation, 486, 1e-6);  // the second takes its start here
  double previous = card->rotation;
  for (std::int64_t k = 61; k <= 120; ++k) {
    e.advanceTo(frameTime(k));
    // Frame times are in microseconds, hence the division by 1e6. Frames 61 to 120 span the second
    // tween's run from 1 s to 2 s.
    const double expected = 486 + 54 * (static_cast<double>(frameTime(k)) / 1e6 - 1.0);
    EXPECT_NEAR(card->rotation, expected, 1e-6) << "frame " << k;
    EXPECT_GT(card->rotation, previous) << "frame " << k;
    previous = card->rotation;
  }
  EXPECT_EQ(card->rotation, 540);
  EXPECT_EQ(e.tweens().playing(), 0u);
}

struct RunCase {
  const char* what;
  int repeat;
  bool reflect;
  std::vector<std::pair<double, double>> xAt;  // (seconds, x) for a 1 s run from 0 to 100
  bool endsAt3s;
  friend void PrintTo(const RunCase& c, std::ostream* os) { *os << c.what; }
};

class TweenRunTest : public TweensTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(TweenRunTest, RunsRepeatAndReflectAsCounted) {
  const RunCase& c = GetParam();
  int completions = 0;
  TweenSpec s;
  s.to = {{Prop::X, 100}};
  s.duration = 1;
  s.repeat = c.repeat;
  s.reflect = c.reflect;
  s.onComplete = [&](engine::Tween& t) {
    ++completions;
    // The tween must already count as stopped when its completion handler runs.
    EXPECT_FALSE(t.playing());
  };
  TweenHandle t = tween(std::move(s));
  for (const auto& [seconds, x] : c.xAt) {
    at(seconds);
    EXPECT_NEAR(card->x, x, 1e-9) << c.what << " at " << seconds << " s";
  }
  at(3);
  EXPECT_EQ(t->ended(), c.endsAt3s) << c.what;
  EXPECT_EQ(completions, c.endsAt3s ? 1 : 0) << c.what;
}

// The ends of runs matter most. At 1.0 s a plain endless tween is back at 0, as the next run has
// begun, while a reflected one stands at 100 and turns round. A counted tween keeps its last
// value: 100 after two plain runs, 0 after one out and one back. All three counted kinds are over
// by 3 s.
INSTANTIATE_TEST_SUITE_P(
    Tweens, TweenRunTest,
    ::testing::Values(
        RunCase{"once", 1, false, {{0.25, 25}, {1.0, 100}, {2.0, 100}}, true},
        RunCase{"twice", 2, false, {{0.5, 50}, {1.25, 25}, {2.0, 100}, {2.5, 100}}, true},
        RunCase{"twice reflected",
                2,
                true,
                {{0.5, 50}, {1.0, 100}, {1.25, 75}, {2.0, 0}, {2.5, 0}},
                true},
        RunCase{"three times reflected", 3, true, {{1.5, 50}, {2.25, 25}, {2.9, 90}}, true},
        RunCase{"endless",
                TweenSpec::kEndless,
                false,
                {{0.5, 50}, {1.0, 0}, {1.5, 50}, {2.75, 75}},
                false},
        RunCase{"endless reflected",
                TweenSpec::kEndless,
                true,
                {{0.5, 50}, {1.0, 100}, {1.5, 50}, {2.0, 0}, {2.25, 25}, {3.75, 25}},
                false}));

TEST_F(TweensTest, RunsEndAtExactFrameTimes) {
  // The frames at 1.1 s and 2.0 s are where these runs end; no rounding may push the end on.
  TweenHandle a = tween({{Prop::X, 100}}, 1, 0.1);
  // Four runs of 0.5 s without a delay end at 2.0 s, frame 120.
  TweenHandle b = tween({{Prop::Y, 100}}, 0.5, 0, 4);
  e.advanceTo(frameTime(65));
  EXPECT_TRUE(a->playing());
  e.advanceTo(frameTime(66));  // 1.1 s
  EXPECT_TRUE(a->ended());
  e.advanceTo(frameTime(119));
  EXPECT_TRUE(b->playing());
  e.advanceTo(frameTime(120));
  EXPECT_TRUE(b->ended());
}

TEST_F(TweensTest, CompletionHandlerRunsOnceAfterTheTargetValuesAndTheLastStep) {
  std::vector<std::string> log;
  TweenSpec s;
  s.to = {{Prop::Alpha, 0}};
  s.duration = 0.5;
  s.onStep = [&](engine::Tween& t) {
    // Logging alpha together with the progress proves that the target is already set when the last
    // step handler runs. Going on to 5 s would show a second completion.
    if (t.progress() == 1) log.push_back("step at 1, alpha " + std::to_string(card->alpha));
  };
  s.onComplete = [&](engine::Tween&) { log.push_back("complete"); };
  tween(std::move(s));
  at(5);
  EXPECT_EQ(log, (std::vector<std::string>{"step at 1, alpha 0.000000", "complete"}));
}

TEST_F(TweensTest, PauseStopsWherePlayGoesOn) {
  TweenHandle t = tween({{Prop::X, 100}}, 1);
  at(0.5);
  t->pause();
  // A second pause must change nothing: the tween still has 0.5 s to run when played at 2 s.
  t->pause();
  at(2);
  EXPECT_NEAR(card->x, 50, 1e-9);
  EXPECT_FALSE(t->playing());
  t->play();
  at(2.25);
  EXPECT_NEAR(card->x, 75, 1e-9);
  at(2.5);
  EXPECT_TRUE(t->ended());
}

// The start value 10 is read at 0.5 s, so halfway to 100 is 55. After the rewind, play at 2 s
// waits until 2.5 s, and 3.0 s is halfway once more.
TEST_F(TweensTest, RewindSetsTheStartValuesRearmsTheDelayAndPauses) {
  TweenHandle t = tween({{Prop::X, 100}}, 1, 0.5);
  card->x = 10;
  at(1.0);
  EXPECT_NEAR(card->x, 55, 1e-9);
  t->rewind();
  EXPECT_EQ(card->x, 10);
  EXPECT_FALSE(t->playing());
  at(2);
  EXPECT_EQ(card->x, 10);
  t->play();
  at(2.4);  // waits its whole delay again
  EXPECT_EQ(card->x, 10);
  at(3.0);
  EXPECT_NEAR(card->x, 55, 1e-9);
}

TEST_F(TweensTest, RewindWhileWaitingWithStartValuesSetsNothing) {
  TweenHandle t = tween({{Prop::X, 100}}, 1, 1);
  at(3);  // ran and ended, start values 0
  t->rewind();
  EXPECT_EQ(card->x, 0);
  t->play();
  at(3.5);       // waiting its delay
  card->x = 30;  // another tween put it here
  // The tween has start values from its first run but is still in its delay, so it has not touched
  // x since being played. Rewinding must not write the old 0 over the 30.
  t->rewind();
  EXPECT_EQ(card->x, 30);
  t->play();
  at(4.4);
  EXPECT_EQ(card->x, 30);
  at(5.0);  // from the start values read at the first run
  // Played again at 3.5 s, it starts at 4.5 s and is halfway here: 50 from the kept start of 0,
  // where a fresh read would give 65.
  EXPECT_NEAR(card->x, 50, 1e-9);
}

TEST_F(TweensTest, RewindOfATweenThatNeverRanTakesTheStartValuesThen) {
  TweenHandle t = tween({{Prop::X, 100}}, 1, 0.5);
  t->pause();  // built paused
  card->x = 20;
  at(1);
  // With no start values yet, the rewind reads them now. The 20 then holds, although x is 40 by
  // the time the tween runs; from 40 the value at 2.0 s would be 70.
  t->rewind();
  EXPECT_EQ(card->x, 20);
  card->x = 40;
  t->play();
  at(1.4);
  EXPECT_EQ(card->x, 40);
  at(2.0);  // halfway from 20, not from 40
  EXPECT_NEAR(card->x, 60, 1e-9);
}

TEST_F(TweensTest, RewindRunsTheStepHandler) {
  TweenSpec s;
  s.to = {{Prop::X, 100}};
  s.duration = 1;
  s.delay = 2;
  int steps = 0;
  s.onStep = [&](engine::Tween&) { ++steps; };
  TweenHandle t = tween(std::move(s));
  t->pause();
  t->rewind();
  // The clock has not moved, so this one step comes from the rewind itself.
  EXPECT_EQ(steps, 1);
}

// Unlike a rewind, playing an ended tween drops the old start values. It waits out its delay from
// 2 s to 2.5 s, reads 200 there and is halfway to 100 at 3.0 s.
TEST_F(TweensTest, PlayAfterTheEndReadsStartValuesAfresh) {
  TweenHandle t = tween({{Prop::X, 100}}, 1, 0.5);
  at(2);
  ASSERT_TRUE(t->ended());
  card->x = 200;
  t->play();
  at(2.4);
  EXPECT_EQ(card->x, 200);
  at(3.0);
  EXPECT_NEAR(card->x, 150, 1e-9);
  at(3.5);
  EXPECT_EQ(card->x, 100);
}

// With no duration, start and end fall together, and the target wins over the start value even on
// a rewind.
TEST_F(TweensTest, ZeroDurationTweenRewoundBeforeItRanSetsItsTargetsAtOnce) {
  card->alpha = 1;
  TweenHandle t = tween({{Prop::Alpha, 0}}, 0, 0.1);
  t->pause();
  t->rewind();
  EXPECT_EQ(card->alpha, 0);
  t->play();
  at(1);
  EXPECT_EQ(card->alpha, 0);
  EXPECT_TRUE(t->ended());
  t->rewind();
  t->play();
  at(2);
  EXPECT_EQ(card->alpha, 0);
}

// The duration is left at its default, which acts as zero here: alpha jumps from 1 to 0.25 on
// frame 6, when the delay ends.
TEST_F(TweensTest, ZeroDurationTweenSetsItsTargetsWhenTheDelayEnds) {
  int completions = 0;
  TweenSpec s;
  s.to = {{Prop::Alpha, 0.25}};
  s.delay = 0.1;
  s.onComplete = [&](engine::Tween&) { ++completions; };
  tween(std::move(s));
  at(0.09);
  EXPECT_EQ(card->alpha, 1);
  at(0.1);
  EXPECT_EQ(card->alpha, 0.25);
  at(1);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweensTest, EndsExactlyOnItsTargets) {
  card->alpha = 0.7;
  card->x = 1014.3;
  tween({{Prop::Alpha, 0.1}, {Prop::X, 1107.7}}, 1);
  at(1);
  EXPECT_EQ(card->alpha, 0.1);
  EXPECT_EQ(card->x, 1107.7);
}

TEST_F(TweensTest, EveryTargetedPropertyMoves) {
  tween({{Prop::X, 100},
         {Prop::Y, 200},
         {Prop::Alpha, 0},
         {Prop::Rotation, 90},
         {Prop::XScale, 3},
         {Prop::YScale, 0}},
        1);
  // Halfway, each property stands at the middle of its own range; the scales start from 1, so they
  // show 2 and 0.5.
  at(0.5);
  EXPECT_NEAR(card->x, 50, 1e-9);
  EXPECT_NEAR(card->y, 100, 1e-9);
  EXPECT_NEAR(card->alpha, 0.5, 1e-9);
  EXPECT_NEAR(card->rotation, 45, 1e-9);
  EXPECT_NEAR(card->xScale, 2, 1e-9);
  EXPECT_NEAR(card->yScale, 0.5, 1e-9);
}

TEST_F(TweensTest, TweenOfAnObjectThatIsGoneStops) {
  TweenHandle t = tween({{Prop::X, 100}}, 1);
  at(0.2);
  card.reset();
  at(0.5);
  EXPECT_FALSE(t->playing());
  EXPECT_EQ(t->target(), nullptr);
  // Rewind and play on a tween without a target must simply do nothing harmful; the test passes by
  // getting through to its end.
  t->rewind();
  t->play();
  at(1);
}

TEST_F(TweensTest, ThrowingHandlerIsReportedAndOtherTweensGoOn) {
  int errors = 0;
  e.bus().addEventListener("unhandledError", this, [&](engine::Event&) {
    ++errors;
    return true;
  });
  TweenSpec s;
  s.to = {{Prop::Y, 100}};
  s.duration = 1;
  s.onStep = [](engine::Tween&) { throw std::runtime_error("bad step"); };
  tween(std::move(s));
  tween({{Prop::X, 100}}, 1);
  at(0.5);
  // The handler throws whenever it runs, so the exact number of errors is left open. What counts
  // is that they are reported and that the second tween still moves its property.
  EXPECT_GT(errors, 0);
  EXPECT_NEAR(card->x, 50, 1e-9);
}

}  // namespace
