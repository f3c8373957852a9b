// Pictures and fills drawn turned (or stretched unevenly) on 32-bit pixels by a loop of our
// own: SDL's software renderer draws such triangles a pixel at a time through its slowest
// blitter, and on one thread alone. Every pixel whose centre the item covers takes the nearest
// texel, as the headless rasteriser does, so rows drawn apart (the bands of a frame) meet.
#pragma once

#include <SDL.h>

namespace engine::sdl {

struct TurnedDraw {
  // From an output pixel's centre to the item's own units: lx = a x + c y + e, ly = b x + d y + f.
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
  double width = 0, height = 0;  // of the item, in its own units
  // The picture's pixels (none: a fill of `color`), and the texel at the item's own (lx, ly):
  // u = u0 + lx * du, v = v0 + ly * dv.
  const void* pixels = nullptr;
  int pitch = 0, pixelsW = 0, pixelsH = 0;
  double u0 = 0, v0 = 0, du = 0, dv = 0;
  bool redLow = false;                  // texels keep red in their low byte (RGBA bytes), not blue
  SDL_Color color{255, 255, 255, 255};  // multiplies each texel
  bool additive = false;                // light added rather than laid over
  SDL_Rect bounds{};                    // output pixels it may reach, its clip included
};

// Whether `drawTurned` can draw pictures of `pictureFormat` (0: fills) on `output`.
bool canDrawTurned(const SDL_PixelFormat& output, Uint32 pictureFormat);
// Draws the item's part within output rows y0 .. y1 - 1.
void drawTurned(SDL_Surface& output, const TurnedDraw& t, int y0, int y1);

}  // namespace engine::sdl
