// How much memory decoded pictures and sounds may take together, and how a budget is shared.
#pragma once

#include <cstddef>

namespace engine {

// Bytes of decoded pictures and sounds that the book keeps on both backends, before a window's
// size grows it (budgetCeilingFor): at 1024 x 768 on SDL's software renderer the whole program
// stays under 300 MiB with it; at 2048 x 1536 it peaks near 390 MiB (README).
constexpr std::size_t kDecodedBudget = std::size_t{150} << 20;

// The most a budget of `base` bytes grows to for the pages around the shown one, with pictures
// drawn at `outputScale` output pixels per content unit (0: at the files' own size): what the
// pictures of a few pages take grows with the pixels they are drawn at.
std::size_t budgetCeilingFor(std::size_t base, double outputScale);

// A budget of at least a base, raised up to a ceiling to what the files in use need.
class MemoryRoom {
 public:
  // `base` bytes at least (0: no limit), up to `ceiling` when given, else budgetCeilingFor.
  explicit MemoryRoom(std::size_t base = 0, std::size_t ceiling = 0)
      : base_(base), givenCeiling_(ceiling) {}

  bool limited() const { return base_ > 0; }
  // The most the budget grows to with pictures drawn at `outputScale`; 0 for no limit.
  std::size_t ceiling(double outputScale) const;
  // The budget that keeps `needed` bytes, within the base and the ceiling.
  std::size_t budgetFor(std::size_t needed, double outputScale) const;
  // What the ceiling leaves besides `taken` bytes; nearly SIZE_MAX with no limit.
  std::size_t leftBesides(std::size_t taken, double outputScale) const;

 private:
  std::size_t base_, givenCeiling_;
};

// Smaller copies of pictures up to this much of a budget are kept besides it: they go in a trim
// only beyond it, and within it take no room from the files the budget keeps. They are what
// saves a wait when the shown page itself takes the budget.
std::size_t smallerCopyShare(std::size_t budget);
// Files a page waits for (sounds) that the next pages want stay up to this much of a budget
// besides it: the shown page alone may take the budget.
std::size_t keptAheadShare(std::size_t budget);

// Whether `held` bytes are over a budget (0: no limit) with `besides` of them kept besides it.
bool overBudget(std::size_t budget, std::size_t held, std::size_t besides);

// What a budget holds when one more file is to be decoded ahead.
struct RoomTaken {
  std::size_t held = 0;      // decoded and kept
  std::size_t coming = 0;    // what the files being decoded will weigh, where known
  std::size_t besides = 0;   // kept besides the budget: smaller copies within their share
  std::size_t freeable = 0;  // what a trim would let go of to make room for the file
};
// Whether a file of `bytes` (an unknown size, 0, needs a byte) fits a budget (0: no limit)
// besides what it holds.
bool roomAhead(std::size_t budget, const RoomTaken& taken, std::size_t bytes);

}  // namespace engine
