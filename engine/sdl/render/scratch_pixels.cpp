#include "engine/sdl/render/scratch_pixels.h"

#include <algorithm>

namespace engine::sdl {

namespace {

constexpr std::size_t kAlign = 64;

std::size_t aligned(std::size_t bytes) {
  return (bytes + kAlign - 1) / kAlign * kAlign;
}

}  // namespace

std::uint8_t* ScratchPixels::take(std::size_t bytes) {
  bytes = aligned(std::max<std::size_t>(bytes, 1));
  // The first block with room: a frame that asks for what the last one did gets the same blocks.
  for (Block& b : blocks_)
    if (b.size - b.used >= bytes) {
      std::uint8_t* p = b.base + b.used;
      b.used += bytes;
      return p;
    }
  // new[] of bytes is aligned only to the largest scalar: room to align by hand.
  Block b;
  b.size = std::max(bytes, aligned(block_));
  b.bytes.reset(new std::uint8_t[b.size + kAlign]);
  const auto at = reinterpret_cast<std::uintptr_t>(b.bytes.get());
  b.base = b.bytes.get() + (kAlign - at % kAlign) % kAlign;
  b.used = bytes;
  blocks_.push_back(std::move(b));
  return blocks_.back().base;
}

void ScratchPixels::release() {
  // The blocks made last go first: the earlier ones serve every frame that asks for as much.
  std::size_t total = 0;
  std::size_t kept = 0;
  for (Block& b : blocks_) {
    b.used = 0;
    if (total + b.size > keep_) break;
    total += b.size;
    ++kept;
  }
  blocks_.resize(kept);
}

std::size_t ScratchPixels::held() const {
  std::size_t total = 0;
  for (const Block& b : blocks_) total += b.size;
  return total;
}

}  // namespace engine::sdl
