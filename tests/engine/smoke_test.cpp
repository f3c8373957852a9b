/*
 * Starts a 100 ms timer on a headless engine and checks it fires at 100'000, not 99'000.
 */
#include <gtest/gtest.h>

#include "engine/headless/headless.h"

TEST(Smoke, EngineRunsFrames) {
  auto h = engine::headless::makeHeadlessEngine({}, {});
  int fired = 0;
  h.engine->startTimer(100, [&] { ++fired; });
  h.engine->advanceTo(99'000);
  EXPECT_EQ(fired, 0);
  h.engine->advanceTo(100'000);
  EXPECT_EQ(fired, 1);
}
