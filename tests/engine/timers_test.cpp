/*
 * Checks when timers fire, using a headless engine whose clock moves just when a test advances it.
 * Callbacks write to a log or record the frame index, so order and timing can be compared exactly.
 * Timers fire on frames, 60 to the second: a delay is rounded up to the first frame at or after
 * its due time, for example 100 ms to frame 6. The tests also change timers from inside callbacks,
 * where the order within a frame decides the outcome.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/headless/headless.h"

namespace {

using engine::frameTime;
using engine::TimerHandle;

class TimersTest : public ::testing::Test {
 protected:
  engine::headless::HeadlessEngine h = engine::headless::makeHeadlessEngine({}, {});
  engine::Engine& e = *h.engine;
  std::vector<std::string> log;

  // `times` counts the firings, and 0 repeats without end. The name is captured by value because
  // the callback runs after this call has returned.
  TimerHandle start(double ms, const std::string& name, int times = 1) {
    return e.startTimer(
        ms, [this, name] { log.push_back(name); }, times);
  }
};

TEST_F(TimersTest, DueTimersFireByDueTimeThenStartOrder) {
  // All of these are due by the first frame (16.666 ms); the later-started 5 ms one is due first.
  start(10, "a10");
  start(5, "b5");
  start(10, "c10");
  start(0, "d0");
  start(5, "e5");
  // Due just after frame 1, so it waits for frame 2 at about 33.3 ms.
  start(17, "f17");
  e.advanceTo(frameTime(1));
  EXPECT_EQ(log, (std::vector<std::string>{"d0", "b5", "e5", "a10", "c10"}));
  e.advanceTo(frameTime(2));
  EXPECT_EQ(log.back(), "f17");
}

TEST_F(TimersTest, ZeroMsFiresOnTheNextFrameNeverInsideTheCall) {
  start(0, "zero");
  EXPECT_TRUE(log.empty());
  e.advanceTo(frameTime(1));
  EXPECT_EQ(log, std::vector<std::string>{"zero"});
}

// Both inner timers are already due when started, yet must not run in the same frame, or a
// callback that restarts itself at 0 ms could hold the frame for ever. "negative" coming after
// "inner" shows that -5 does not sort ahead of 0.
TEST_F(TimersTest, TimerStartedWhileTimersFireWaitsForTheNextFrame) {
  e.startTimer(0, [&] {
    log.push_back("outer");
    start(0, "inner");
    start(-5, "negative");  // a delay below 0 counts as 0
  });
  e.advanceTo(frameTime(1));
  EXPECT_EQ(log, std::vector<std::string>{"outer"});
  e.advanceTo(frameTime(2));
  EXPECT_EQ(log, (std::vector<std::string>{"outer", "inner", "negative"}));
}

TEST_F(TimersTest, ZeroMsStartedBetweenFramesFiresOnTheNextFrame) {
  // Times are in microseconds, so this is half a millisecond past frame 3, and the `- 1` below
  // stops just short of frame 4.
  e.advanceTo(frameTime(3) + 500);  // the clock stands between frames 3 and 4
  start(0, "zero");
  e.advanceTo(frameTime(4) - 1);
  EXPECT_TRUE(log.empty());
  e.advanceTo(frameTime(4));
  EXPECT_EQ(log.size(), 1u);
}

struct RepeatCase {
  double ms;
  int times;
  std::vector<std::int64_t> firingFrames;  // within the first 40 frames
  friend void PrintTo(const RepeatCase& c, std::ostream* os) {
    *os << c.ms << " ms, " << c.times << " times";
  }
};

class TimerRepeatTest : public TimersTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(TimerRepeatTest, FiresTheGivenNumberOfTimes) {
  const RepeatCase& c = GetParam();
  std::vector<std::int64_t> frames;
  TimerHandle t = e.startTimer(
      c.ms, [&] { frames.push_back(e.frameIndex()); }, c.times);
  e.advanceTo(frameTime(40));
  EXPECT_EQ(frames, c.firingFrames);
  EXPECT_EQ(t->fired(), static_cast<int>(c.firingFrames.size()));
  // By frame 40 the counted timers have used up their firings; the endless one is still active.
  EXPECT_EQ(t->active(), c.times == 0);
}

// The 0 ms timer with three firings spreads them over frames 1, 2 and 3 instead of firing three
// times in one frame.
INSTANTIATE_TEST_SUITE_P(Timers, TimerRepeatTest,
                         ::testing::Values(RepeatCase{100, 1, {6}}, RepeatCase{100, 3, {6, 12, 18}},
                                           RepeatCase{200, 0, {12, 24, 36}},
                                           RepeatCase{0, 3, {1, 2, 3}},
                                           RepeatCase{250, 2, {15, 30}}));

TEST_F(TimersTest, PauseAndResumeKeepTheRemainingTime) {
  TimerHandle t = start(100, "t");
  e.advanceTo(frameTime(3));  // 50 ms in: 50 ms remain
  t->pause();
  EXPECT_TRUE(t->paused());
  e.advanceTo(frameTime(30));  // 500 ms
  EXPECT_TRUE(log.empty());
  // Resumed at 500 ms with 50 ms left, so due at 550 ms, which is frame 33.
  t->resume();
  e.advanceTo(frameTime(32));
  EXPECT_TRUE(log.empty());
  e.advanceTo(frameTime(33));  // 550 ms
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(TimersTest, PauseAndResumeOfARepeatingTimer) {
  TimerHandle t = start(100, "t", 0);
  e.advanceTo(frameTime(9));  // fired at 100 ms; 50 ms left to the next
  ASSERT_EQ(log.size(), 1u);
  t->pause();
  e.advanceTo(frameTime(60));
  EXPECT_EQ(log.size(), 1u);
  t->resume();                 // at 1000 ms: next at 1050, then every 100 ms
  e.advanceTo(frameTime(63));  // 1050 ms
  EXPECT_EQ(log.size(), 2u);
  e.advanceTo(frameTime(69));  // 1150 ms
  EXPECT_EQ(log.size(), 3u);
}

// All four timers are due at 10 ms and run in start order on frame 1. The first cancels "second"
// before its turn. "repeating" fires once, then the fourth timer cancels it before its next turn.
TEST_F(TimersTest, CancelInsideAnotherTimersCallback) {
  TimerHandle later;
  // `later` is still empty here and is captured by reference. This works because startTimer does
  // not run the callback inside the call.
  e.startTimer(10, [&] {
    log.push_back("first");
    later->cancel();
  });
  later = start(10, "second");
  TimerHandle repeating = start(10, "repeating", 0);
  e.startTimer(10, [&] { repeating->cancel(); });
  e.advanceTo(frameTime(20));
  EXPECT_EQ(log, (std::vector<std::string>{"first", "repeating"}));
  EXPECT_FALSE(later->active());
  EXPECT_FALSE(repeating->active());
  EXPECT_EQ(e.timers().pending(), 0u);
}

// The handle is captured by reference, as it is assigned after startTimer returns. The timer ticks
// on frames 1 and 2, cancels itself, and the eight remaining frames add nothing.
TEST_F(TimersTest, TimerCancelledFromItsOwnCallbackStops) {
  TimerHandle t;
  t = e.startTimer(
      0,
      [&] {
        log.push_back("tick");
        if (log.size() == 2) t->cancel();
      },
      0);
  e.advanceTo(frameTime(10));
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(TimersTest, PausedTimerDueInTheSameFrameWaits) {
  TimerHandle second;
  // Started before `second` and due at the same time, so it runs first and can still hold it back.
  e.startTimer(10, [&] { second->pause(); });
  second = start(10, "second");
  e.advanceTo(frameTime(10));
  EXPECT_TRUE(log.empty());
  second->resume();  // it was due at once when paused: fires on the next frame
  e.advanceTo(frameTime(11));
  EXPECT_EQ(log.size(), 1u);
}

// Both timers are due at 5 ms, and the throwing one runs first. Its exception must reach the
// "unhandledError" listener with its message and must not end the frame's round of timers.
TEST_F(TimersTest, ThrowingCallbackIsReportedAndLaterTimersStillFire) {
  std::vector<std::string> errors;
  e.bus().addEventListener("unhandledError", this, [&](engine::Event& ev) {
    errors.push_back(static_cast<engine::ErrorEvent&>(ev).errorMessage);
    return true;
  });
  e.startTimer(5, [] { throw std::runtime_error("boom"); });
  start(5, "after");
  e.advanceTo(frameTime(1));
  EXPECT_EQ(errors, std::vector<std::string>{"boom"});
  EXPECT_EQ(log, std::vector<std::string>{"after"});
}

}  // namespace
