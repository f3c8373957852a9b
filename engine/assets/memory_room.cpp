#include "engine/assets/memory_room.h"

#include <algorithm>
#include <cstdint>

namespace engine {

std::size_t budgetCeilingFor(std::size_t base, double outputScale) {
  // 25 MiB more for each 1024 x 768 output pixels, up to four of them (2048 x 1536). At 1024 x
  // 768 the costliest pages around one come to about 90 MiB of pictures plus their sounds; at
  // 2048 x 1536 to about 390 MiB, more than the program can hold besides its other memory
  // (the window's surface, pictures being decoded and uploaded), so there the largest files
  // the pages show at first take the room; with 30 MiB the program peaked just over 450 MiB there.
  constexpr std::size_t kPerScreen = std::size_t{25} << 20;
  const double screens = outputScale > 0 ? std::min(4.0, outputScale * outputScale * 4) : 4.0;
  return base + static_cast<std::size_t>(kPerScreen * screens);
}

std::size_t MemoryRoom::ceiling(double outputScale) const {
  if (base_ == 0) return 0;
  if (givenCeiling_ > 0) return std::max(base_, givenCeiling_);
  return budgetCeilingFor(base_, outputScale);
}

std::size_t MemoryRoom::budgetFor(std::size_t needed, double outputScale) const {
  return std::clamp(needed, base_, ceiling(outputScale));
}

std::size_t MemoryRoom::leftBesides(std::size_t taken, double outputScale) const {
  const std::size_t most = limited() ? ceiling(outputScale) : SIZE_MAX;
  return most - std::min(most, taken);
}

std::size_t smallerCopyShare(std::size_t budget) {
  return budget / 8;
}

std::size_t keptAheadShare(std::size_t budget) {
  return budget / 4;
}

bool overBudget(std::size_t budget, std::size_t held, std::size_t besides) {
  return budget > 0 && held > budget + besides;
}

bool roomAhead(std::size_t budget, const RoomTaken& taken, std::size_t bytes) {
  if (budget == 0) return true;
  return taken.held + taken.coming + std::max<std::size_t>(bytes, 1) <=
         budget + taken.besides + taken.freeable;
}

}  // namespace engine
