/*
 * Checks the arithmetic that decides how much memory loaded files may take. A room made of a base
 * and a ceiling turns a need into a budget and into what is left; free functions then tell whether
 * one more file fits a budget, or whether the budget is exceeded. Nothing is loaded, as the byte
 * counts are passed in, and a budget of 0 means no limit.
 */
#include "engine/assets/memory_room.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

TEST(MemoryRoom, BudgetAndRoomLeftStayBetweenTheBaseAndTheCeiling) {
  struct Case {
    const char* what;
    std::size_t base, ceiling, needed;
    std::size_t budget, left;
  };
  // The budget is the need held between base and ceiling; what is left is the ceiling less the
  // need, down to 0: 300 - 40 = 260 MiB.
  const Case cases[] = {
      {"less than the base needed", 100 * kMiB, 300 * kMiB, 40 * kMiB, 100 * kMiB, 260 * kMiB},
      {"between base and ceiling", 100 * kMiB, 300 * kMiB, 250 * kMiB, 250 * kMiB, 50 * kMiB},
      {"more than the ceiling", 100 * kMiB, 300 * kMiB, 400 * kMiB, 300 * kMiB, 0},
      {"a ceiling below the base is the base", 100 * kMiB, 50 * kMiB, 400 * kMiB, 100 * kMiB, 0},
  };
  for (const Case& c : cases) {
    const engine::MemoryRoom room(c.base, c.ceiling);
    EXPECT_EQ(room.budgetFor(c.needed, 1.0), c.budget) << c.what;
    EXPECT_EQ(room.leftBesides(c.needed, 1.0), c.left) << c.what;
  }
}

TEST(MemoryRoom, WithoutABaseNothingIsLimited) {
  const engine::MemoryRoom room;
  EXPECT_FALSE(room.limited());
  EXPECT_EQ(room.ceiling(1.0), 0u);
  EXPECT_EQ(room.leftBesides(500 * kMiB, 1.0), SIZE_MAX - 500 * kMiB);
}

TEST(MemoryRoom, AFileFitsAheadWithinTheBudgetItsCopiesShareAndWhatATrimFrees) {
  struct Case {
    const char* what;
    std::size_t budget;
    engine::RoomTaken taken;
    std::size_t bytes;
    bool fits;
  };
  // A file of unknown size (0) counts as one byte: 60 + 39 + 1 just fits 100. Copies are taken off
  // up to their share, so 110 - 12 + 2 = 100 fits as well.
  const Case cases[] = {
      {"to the byte", 100, {60, 30, 0, 0}, 10, true},
      {"a byte over", 100, {60, 31, 0, 0}, 10, false},
      {"an unknown size needs a byte", 100, {60, 40, 0, 0}, 0, false},
      {"an unknown size in the last byte", 100, {60, 39, 0, 0}, 0, true},
      {"copies within their share are besides", 100, {110, 0, 12, 0}, 2, true},
      {"what a trim frees makes room", 100, {100, 0, 0, 25}, 25, true},
      {"but no more", 100, {100, 0, 0, 25}, 26, false},
      {"no limit", 0, {500, 500, 0, 0}, 500, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(engine::roomAhead(c.budget, c.taken, c.bytes), c.fits) << c.what;
}

TEST(MemoryRoom, ABudgetIsOverOnlyBeyondWhatItKeepsBesidesIt) {
  // The limit itself is still within budget: 100 + 12 = 112 passes, 113 does not.
  EXPECT_FALSE(engine::overBudget(100, 112, 12));
  EXPECT_TRUE(engine::overBudget(100, 113, 12));
  EXPECT_FALSE(engine::overBudget(0, 500, 0)) << "no limit";
  // Smaller copies keep an eighth besides the budget, files a page waits for a quarter.
  EXPECT_EQ(engine::smallerCopyShare(800 * kMiB), 100 * kMiB);
  EXPECT_EQ(engine::keptAheadShare(800 * kMiB), 200 * kMiB);
}

}  // namespace
