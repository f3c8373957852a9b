// Our blended copy must leave every byte as SDL's own blit leaves it, the window's unused top
// byte too, wherever the copy lands and however the clip cuts it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <string>

#include "engine/sdl/render/blend_copy.h"

using namespace engine::sdl;

namespace {

// Owns the one surface it holds and frees it in the destructor. Build it in place and don't copy
// it: a copy would hold the same pointer, and both destructors would free it.
struct Surfaces {
  SDL_Surface* s;
  ~Surfaces() { SDL_FreeSurface(s); }
};

// SDL gives a new surface with an alpha channel the blending mode, so the mode is set to none
// here: a blit between two of these then carries pixels over as they are, alpha included.
SDL_Surface* make(int w, int h, Uint32 format) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
  SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
  return s;
}

// A linear congruential step that wraps at 32 bits. The low bits of such a sequence repeat
// quickly, so the high ones are folded into them. The same seed gives the same pixels, so a
// failure repeats.
std::uint32_t next(std::uint32_t& seed) {
  seed = seed * 1664525u + 1013904223u;
  return seed ^ (seed >> 15);
}

// Runs of clear, opaque and in-between alpha, every alpha among them, so that groups of four
// pixels come all of one kind as well as mixed.
void fillSource(SDL_Surface* s, std::uint32_t seed) {
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      const std::uint32_t r = next(seed);
      // Runs are 7 pixels wide and shift by one run a row. In row 0, pixels 0 to 6 are clear, 7 to
      // 13 opaque and 14 to 27 mixed; row 1 starts with the opaque run.
      const int run = (x / 7 + y) % 4;
      const std::uint32_t a = run == 0 ? 0 : run == 1 ? 255 : (x * 31 + y * 17 + (r >> 24)) % 256;
      // Clear pixels keep their random colour, so a copy that lets colour through at alpha 0 shows
      // up as a difference.
      row[x] = (a << 24) | (r & 0xffffff);
    }
  }
}

void fillNoise(SDL_Surface* s, std::uint32_t seed) {
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) row[x] = next(seed);
  }
}

std::string firstDifference(const SDL_Surface* a, const SDL_Surface* b) {
  for (int y = 0; y < a->h; ++y) {
    const auto* ra =
        reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(a->pixels) + y * a->pitch);
    const auto* rb =
        reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(b->pixels) + y * b->pitch);
    for (int x = 0; x < a->w; ++x)
      if (ra[x] != rb[x])
        return "(" + std::to_string(x) + ", " + std::to_string(y) + "): SDL " +
               std::to_string(rb[x]) + ", ours " + std::to_string(ra[x]);
  }
  return "";
}

}  // namespace

TEST(BlendCopy, LeavesTheBytesThatSdlsBlitLeaves) {
  struct Case {
    const char* what;
    SDL_Rect src, dst, clip;
  };
  // The width and height of dst stay 0 because an SDL blit takes the size from src. A src that
  // starts at (-20, -3) moves the copy instead: 100 x 87 pixels land at (50, 43).
  const Case cases[] = {
      {"the whole picture", {0, 0, 301, 203}, {0, 0, 0, 0}, {0, 0, 400, 300}},
      {"a part, odd widths", {13, 7, 97, 61}, {5, 9, 0, 0}, {0, 0, 400, 300}},
      {"past the output's edges", {0, 0, 301, 203}, {-37, 150, 0, 0}, {0, 0, 400, 300}},
      {"a part starting before the picture", {-20, -3, 120, 90}, {30, 40, 0, 0}, {0, 0, 400, 300}},
      {"cut by a band's clip", {0, 0, 301, 203}, {50, 20, 0, 0}, {0, 63, 400, 41}},
      {"cut on the left by the clip", {0, 0, 301, 203}, {10, 10, 0, 0}, {23, 0, 101, 300}},
  };
  if (!canBlendCopy(*Surfaces{make(1, 1, SDL_PIXELFORMAT_ABGR8888)}.s,
                    *Surfaces{make(1, 1, SDL_PIXELFORMAT_RGB888)}.s))
    GTEST_SKIP() << "this processor lacks the instructions";
  for (const Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " on " + SDL_GetPixelFormatName(format));
      Surfaces from{make(301, 203, SDL_PIXELFORMAT_ABGR8888)};
      Surfaces ours{make(400, 300, format)}, theirs{make(400, 300, format)};
      fillSource(from.s, 7);
      fillNoise(ours.s, 11);
      // Both outputs must start from the same noise. This has to come before the clips are set,
      // since a clip on theirs would cut this copy too.
      SDL_BlitSurface(ours.s, nullptr, theirs.s, nullptr);
      ASSERT_TRUE(canBlendCopy(*from.s, *ours.s));
      SDL_SetClipRect(ours.s, &c.clip);
      SDL_SetClipRect(theirs.s, &c.clip);
      blendCopy(*from.s, c.src, *ours.s, c.dst);
      SDL_SetSurfaceBlendMode(from.s, SDL_BLENDMODE_BLEND);
      // SDL writes the clipped rectangle back into dst, so it gets copies and the case stays whole
      // for the second format.
      SDL_Rect src = c.src, dst = c.dst;
      SDL_BlitSurface(from.s, &src, theirs.s, &dst);
      EXPECT_EQ(firstDifference(ours.s, theirs.s), "");
    }
}

TEST(BlendCopy, TakesOnlyWhatItDrawsAsSdlDoes) {
  Surfaces abgr{make(4, 4, SDL_PIXELFORMAT_ABGR8888)}, argb{make(4, 4, SDL_PIXELFORMAT_ARGB8888)};
  Surfaces rgb{make(4, 4, SDL_PIXELFORMAT_RGB888)}, bgr{make(4, 4, SDL_PIXELFORMAT_BGR888)};
  Surfaces keyed{make(4, 4, SDL_PIXELFORMAT_ABGR8888)};
  SDL_SetColorKey(keyed.s, SDL_TRUE, 0);
  // The refusals below mean something only where the plain pair is accepted; without the
  // instructions every pair could be refused.
  if (!canBlendCopy(*abgr.s, *rgb.s)) GTEST_SKIP() << "this processor lacks the instructions";
  EXPECT_TRUE(canBlendCopy(*abgr.s, *argb.s));
  EXPECT_FALSE(canBlendCopy(*argb.s, *rgb.s));  // its own byte order: another blitter of SDL's
  EXPECT_FALSE(canBlendCopy(*abgr.s, *bgr.s));
  EXPECT_FALSE(canBlendCopy(*keyed.s, *rgb.s));
}
