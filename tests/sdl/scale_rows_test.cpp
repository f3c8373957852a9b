// Scaled copies made in strips, or only where they show, must pick the very pixels that SDL's
// own scaling of the whole part picks.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>

#include "engine/sdl/render/band_frame.h"

using namespace engine::sdl;

namespace {

SDL_Surface* surface(int w, int h) {
  return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
}

// Every pixel its own value, so that a pixel taken from a neighbour shows.
void fillDistinct(SDL_Surface* s) {
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) row[x] = static_cast<Uint32>(y * 4099 + x) * 2654435761u;
  }
}

// Where `a`'s pixels differ from those of `b` from (bx, by) on, as text; empty when none do.
std::string difference(const SDL_Surface* a, const SDL_Surface* b, int bx, int by) {
  for (int y = 0; y < a->h; ++y) {
    const auto* ra =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a->pixels) + y * a->pitch);
    const auto* rb = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b->pixels) +
                                                     (y + by) * b->pitch) +
                     bx;
    for (int x = 0; x < a->w; ++x)
      if (ra[x] != rb[x]) return "first at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
  }
  return "";
}

std::string text(const SDL_Rect& r) {
  return std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.w) + " " +
         std::to_string(r.h);
}

}  // namespace

TEST(ScaleRows, StripsAndShownPartsPickWhatSdlPicksForTheWhole) {
  struct Case {
    const char* name;
    int fromW, fromH;
    SDL_Rect part;
    int w, h;         // the whole scaled size
    SDL_Rect window;  // of the whole, scaled alone
  };
  for (const Case c : {
           Case{"four times larger", 100, 75, {0, 0, 100, 75}, 400, 300, {37, 11, 300, 250}},
           Case{"an odd ratio", 97, 61, {0, 0, 97, 61}, 333, 190, {1, 1, 331, 188}},
           Case{"smaller", 300, 200, {0, 0, 300, 200}, 127, 83, {60, 0, 67, 83}},
           Case{
               "a part of the picture", 640, 480, {123, 45, 301, 222}, 1024, 700, {0, 301, 999, 1}},
           Case{"long and thin", 1000, 10, {0, 0, 1000, 10}, 2280, 23, {2000, 5, 280, 18}},
       }) {
    SDL_Surface* from = surface(c.fromW, c.fromH);
    ASSERT_TRUE(from);
    fillDistinct(from);
    SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
    SDL_Surface* sdl = surface(c.w, c.h);
    SDL_Rect part = c.part, whole{0, 0, c.w, c.h};
    ASSERT_EQ(SDL_BlitScaled(from, &part, sdl, &whole), 0) << SDL_GetError();

    // In three strips, as three bands would.
    SDL_Surface* strips = surface(c.w, c.h);
    ASSERT_TRUE(canScaleRows(*from, c.part, *strips, whole)) << c.name;
    for (int band = 0; band < 3; ++band)
      scaleRows(*from, c.part, *strips, whole, c.h * band / 3, c.h * (band + 1) / 3);
    EXPECT_EQ(difference(strips, sdl, 0, 0), "") << c.name << ", in strips";

    // Only a window of it, the whole lying around it.
    SDL_Surface* shown = surface(c.window.w, c.window.h);
    const SDL_Rect around{-c.window.x, -c.window.y, c.w, c.h};
    ASSERT_TRUE(canScaleRows(*from, c.part, *shown, around)) << c.name;
    // As the bands place it, drawn at (5, 7) of the output with that window of it shown.
    const SDL_Rect placed =
        wholeAround({5, 7, c.w, c.h}, {5 + c.window.x, 7 + c.window.y, c.window.w, c.window.h});
    EXPECT_EQ(text(placed), text(around)) << c.name;
    scaleRows(*from, c.part, *shown, around, 0, shown->h);
    EXPECT_EQ(difference(shown, sdl, c.window.x, c.window.y), "") << c.name << ", a window";

    SDL_FreeSurface(shown);
    SDL_FreeSurface(strips);
    SDL_FreeSurface(sdl);
    SDL_FreeSurface(from);
  }
}

// What SDL would scale otherwise, or blend, is left to SDL.
TEST(ScaleRows, OnlyPlainCopiesOfOneFormatWithinThePicture) {
  SDL_Surface* from = surface(64, 48);
  SDL_Surface* into = surface(128, 96);
  SDL_Surface* other = SDL_CreateRGBSurfaceWithFormat(0, 128, 96, 32, SDL_PIXELFORMAT_ABGR8888);
  ASSERT_TRUE(from && into && other);
  const SDL_Rect all{0, 0, 64, 48}, whole{0, 0, 128, 96};
  SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
  EXPECT_TRUE(canScaleRows(*from, all, *into, whole));
  EXPECT_FALSE(canScaleRows(*from, {10, 0, 64, 48}, *into, whole)) << "past the picture's side";
  EXPECT_FALSE(canScaleRows(*from, {0, 10, 64, 48}, *into, whole)) << "past its foot";
  EXPECT_FALSE(canScaleRows(*from, all, *other, whole)) << "another format";
  EXPECT_FALSE(canScaleRows(*from, all, *into, {1, 0, 128, 96})) << "not around the output";
  SDL_SetSurfaceAlphaMod(from, 128);
  EXPECT_FALSE(canScaleRows(*from, all, *into, whole)) << "faded";
  SDL_SetSurfaceAlphaMod(from, 255);
  SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_BLEND);
  EXPECT_FALSE(canScaleRows(*from, all, *into, whole)) << "blended";
  SDL_FreeSurface(other);
  SDL_FreeSurface(into);
  SDL_FreeSurface(from);
}
