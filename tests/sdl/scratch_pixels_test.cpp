// A frame's scratch pixels come back to the next frame that asks for as much, or for other
// sizes within the blocks held, never overlap within a frame, and hold no more than their limit
// between frames.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/sdl/render/scratch_pixels.h"

using namespace engine::sdl;

namespace {

struct Taken {
  std::uint8_t* at;
  std::size_t bytes;
};

std::vector<Taken> takeAll(ScratchPixels& s, const std::vector<std::size_t>& sizes) {
  std::vector<Taken> out;
  for (std::size_t n : sizes) {
    out.push_back({s.take(n), n});
    std::memset(out.back().at, 0x5a, n);  // written whole: ASan sees a block too short
  }
  return out;
}

}  // namespace

TEST(ScratchPixels, TakesAlignedPartsThatDoNotOverlapAndComeBackNextFrame) {
  ScratchPixels s;
  s.setSizes(0, std::size_t{64} << 20);
  const std::vector<std::size_t> sizes = {12 << 20, 4 << 10, 3, 12 << 20, 700 << 10};
  const std::vector<Taken> first = takeAll(s, sizes);
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first[i].at) % 64, 0u) << i;
    for (std::size_t j = 0; j < i; ++j)
      EXPECT_TRUE(first[i].at >= first[j].at + first[j].bytes ||
                  first[j].at >= first[i].at + first[i].bytes)
          << i << " overlaps " << j;
  }
  s.release();
  const std::vector<Taken> second = takeAll(s, sizes);
  for (std::size_t i = 0; i < sizes.size(); ++i) EXPECT_EQ(second[i].at, first[i].at) << i;
  // A frame that asks for less is served from what is held: nothing new is made.
  const std::size_t held = s.held();
  s.release();
  takeAll(s, {1 << 20, 6 << 20, 5 << 20});
  EXPECT_EQ(s.held(), held);
}

TEST(ScratchPixels, KeepsNoMoreThanItsLimitOnceReleased) {
  ScratchPixels s;
  s.setSizes(0, std::size_t{10} << 20);
  takeAll(s, {4 << 20, 4 << 20, 4 << 20});  // a frame may take more than is kept
  EXPECT_GE(s.held(), std::size_t{12} << 20);
  s.release();
  EXPECT_LE(s.held(), std::size_t{10} << 20);
  EXPECT_GE(s.held(), std::size_t{8} << 20);
  s.setSizes(0, 0);
  s.release();
  EXPECT_EQ(s.held(), 0u);
}

TEST(ScratchPixels, AFrameOfSmallPartsLeavesBlocksThatALargePartFits) {
  ScratchPixels s;
  const std::size_t screen = std::size_t{12} << 20;
  s.setSizes(screen, screen * 3);
  // Thirty smaller copies, then a page of one that covers the screen, then back.
  std::vector<std::size_t> small(30, std::size_t{900} << 10);
  takeAll(s, small);
  s.release();
  const std::size_t held = s.held();
  EXPECT_LE(held, screen * 3);
  takeAll(s, {screen});
  EXPECT_EQ(s.held(), held) << "the large part needed memory of its own";
  s.release();
  takeAll(s, small);
  EXPECT_EQ(s.held(), held);
}
