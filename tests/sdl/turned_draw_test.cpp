// A turned item drawn by our own loop must cover the very pixels whose centres it covers, as
// the headless rasteriser does, and take the texel there: rows drawn apart must meet.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/draw/draw_list.h"
#include "engine/draw/paint_item.h"
#include "engine/sdl/render/turned_draw.h"

using namespace engine;
using namespace engine::sdl;

namespace {

constexpr int kW = 97, kH = 83;

struct Placed {
  const char* what;
  double width, height, x, y, degrees, xScale;
};

const Placed kPlaced[] = {
    {"a quarter turn", 40, 20, 48.3, 41.7, 90, 1},
    {"an eighth of a turn", 50, 30, 48.5, 41.5, 45, 1},
    {"a little, at fractions of a pixel", 61.3, 17.9, 47.71, 40.13, 7.5, 1},
    {"back the other way, past the edge", 90, 40, 20.2, 70.6, -33, 1},
    {"turned and stretched, then mirrored", 30, 22, 50.4, 44.9, 160, -1.7},
};

// The item's pixels, as headless paints them (opaque white on black) and as the loop does.
Affine placement(const Placed& p) {
  return Affine::translate(p.x, p.y) * Affine::rotateDegrees(p.degrees) *
         Affine::scale(p.xScale, 1) * Affine::translate(-p.width / 2, -p.height / 2);
}

void paintWhite(std::uint8_t* dst, double, double, double, double) {
  dst[0] = dst[1] = dst[2] = 255;
}

}  // namespace

TEST(TurnedDraw, CoversThePixelsWhoseCentresTheItemCovers) {
  for (const Placed& p : kPlaced) {
    DrawItem item;
    item.toContent = placement(p);
    item.width = p.width;
    item.height = p.height;
    Picture want;
    want.width = kW;
    want.height = kH;
    want.rgba.assign(static_cast<std::size_t>(kW) * kH * 4, 0);
    paintItem(want, item, Affine{}, paintWhite, false);

    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_XRGB8888);
    ASSERT_NE(out, nullptr);
    ASSERT_TRUE(canDrawTurned(*out->format, 0));
    SDL_FillRect(out, nullptr, 0);
    const auto inv = item.toContent.inverse();
    ASSERT_TRUE(inv);
    TurnedDraw t{inv->a, inv->b, inv->c, inv->d, inv->e, inv->f, p.width, p.height};
    t.bounds = {0, 0, kW, kH};
    // In three bands, as a frame draws it.
    for (const auto& [y0, y1] : {std::pair{0, 30}, std::pair{30, 31}, std::pair{31, kH}})
      drawTurned(*out, t, y0, y1);
    int covered = 0;
    std::string wrong;
    for (int y = 0; y < kH && wrong.empty(); ++y)
      for (int x = 0; x < kW; ++x) {
        const bool in = want.rgba[(static_cast<std::size_t>(y) * kW + x) * 4] == 255;
        const Uint32 px =
            reinterpret_cast<const Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch)[x];
        covered += in;
        if (in != ((px & 0xffffff) == 0xffffff)) {
          wrong = "at " + std::to_string(x) + ", " + std::to_string(y);
          break;
        }
      }
    EXPECT_EQ(wrong, "") << p.what;
    EXPECT_GT(covered, 100) << p.what;
    SDL_FreeSurface(out);
  }
}

// Each texel lands where the item's own units put it, red and blue read from either order.
TEST(TurnedDraw, TakesTheNearestTexelOfEitherByteOrder) {
  for (const Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888}) {
    // Four texels: red, green, blue, white, drawn at 20 x 20 turned a quarter clockwise.
    SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, format);
    ASSERT_NE(pic, nullptr);
    auto* texels = static_cast<Uint32*>(pic->pixels);
    const int stride = pic->pitch / 4;
    texels[0] = SDL_MapRGBA(pic->format, 255, 0, 0, 255);
    texels[1] = SDL_MapRGBA(pic->format, 0, 255, 0, 255);
    texels[stride] = SDL_MapRGBA(pic->format, 0, 0, 255, 255);
    texels[stride + 1] = SDL_MapRGBA(pic->format, 255, 255, 255, 255);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_XRGB8888);
    ASSERT_NE(out, nullptr);
    ASSERT_TRUE(canDrawTurned(*out->format, format));
    SDL_FillRect(out, nullptr, 0);
    const Affine m =
        Affine::translate(20, 20) * Affine::rotateDegrees(90) * Affine::translate(-10, -10);
    const auto inv = m.inverse();
    TurnedDraw t{inv->a, inv->b, inv->c, inv->d, inv->e, inv->f, 20, 20};
    t.pixels = pic->pixels;
    t.pitch = pic->pitch;
    t.pixelsW = t.pixelsH = 2;
    t.du = t.dv = 0.1;
    t.redLow = format == SDL_PIXELFORMAT_ABGR8888;
    t.bounds = {0, 0, 40, 40};
    drawTurned(*out, t, 0, 40);
    auto at = [&](int x, int y) {
      return reinterpret_cast<const Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch)[x] &
             0xffffff;
    };
    EXPECT_EQ(at(25, 15), 0xff0000u) << "top right: the top-left texel turned";
    EXPECT_EQ(at(25, 25), 0x00ff00u) << "bottom right: the top-right texel";
    EXPECT_EQ(at(15, 25), 0xffffffu) << "bottom left: the bottom-right texel";
    EXPECT_EQ(at(15, 15), 0x0000ffu) << "top left: the bottom-left texel";
    EXPECT_EQ(at(5, 5), 0u) << "outside: untouched";
    SDL_FreeSurface(pic);
    SDL_FreeSurface(out);
  }
}
