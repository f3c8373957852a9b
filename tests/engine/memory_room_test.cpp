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

}  // namespace
