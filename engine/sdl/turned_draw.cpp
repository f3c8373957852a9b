/*
 * Draws a turned or scaled rectangle, plain or textured, straight into the memory of a 32-bit
 * surface. canDrawTurned tells whether the formats fit, setTexelFormat sets where red and blue lie
 * in a texel, and drawTurned then fills the rows from y0 up to y1. Each output pixel's centre is
 * taken back into the item by the matrix a to f, and from there to a texel by u0, v0, du and dv.
 */
#include "engine/sdl/turned_draw.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

namespace {

// Multiplies two values of 0..255 as fractions of 255, rounding down: 128 by 128 gives 64, and 255
// leaves the other value as it was.
unsigned mul(unsigned a, unsigned b) {
  return a * b / 255;
}

}  // namespace

bool canDrawTurned(const SDL_PixelFormat& o, Uint32 pictureFormat) {
  const bool output = o.BytesPerPixel == 4 && o.Rmask == 0x00ff0000 && o.Gmask == 0x0000ff00 &&
                      o.Bmask == 0x000000ff && (o.Amask == 0 || o.Amask == 0xff000000);
  return output && (pictureFormat == 0 || pictureFormat == SDL_PIXELFORMAT_ARGB8888 ||
                    pictureFormat == SDL_PIXELFORMAT_ABGR8888);
}

void setTexelFormat(TurnedDraw& t, Uint32 pictureFormat) {
  // Green and alpha lie at bits 8 and 24 in both formats; only red and blue change places.
  const bool redLow = pictureFormat == SDL_PIXELFORMAT_ABGR8888;
  t.redShift = redLow ? 0 : 16;
  t.blueShift = redLow ? 16 : 0;
}

void drawTurned(SDL_Surface& out, const TurnedDraw& t, int y0, int y1) {
  // Nothing here cuts to the surface's own size: the bounds and the rows must leave only pixels
  // that lie inside it.
  const int top = std::max(y0, t.bounds.y), bottom = std::min(y1, t.bounds.y + t.bounds.h);
  const int left = t.bounds.x, right = t.bounds.x + t.bounds.w;
  const bool keepsAlpha = out.format->Amask != 0;
  const unsigned cr = t.color.r, cg = t.color.g, cb = t.color.b, ca = t.color.a;
  for (int y = top; y < bottom; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out.pixels) + y * out.pitch);
    const double py = y + 0.5;
    const double rowX = t.c * py + t.e, rowY = t.d * py + t.f;
    // The pixels of the row whose centres may fall within the item, a pixel wider each side
    // than worked out: the test below decides.
    double lo = left + 0.5, hi = right - 0.5;
    // Narrows lo..hi to the px where k * px + at lies within 0..size. With k 0.5, at -10 and size
    // 40 that is 20 to 100; a negative k swaps the ends, hence the min and max. With k 0 the whole
    // row is in or out, and hi below lo marks it empty.
    auto within = [&](double k, double at, double size) {
      if (k == 0) {
        if (at < 0 || at >= size) hi = lo - 1;
        return;
      }
      const double p0 = -at / k, p1 = (size - at) / k;
      lo = std::max(lo, std::min(p0, p1));
      hi = std::min(hi, std::max(p0, p1));
    };
    within(t.a, rowX, t.width);
    within(t.b, rowY, t.height);
    if (hi < lo) continue;
    const int first = std::max(left, static_cast<int>(std::floor(lo - 0.5)) - 1);
    const int last = std::min(right, static_cast<int>(std::ceil(hi - 0.5)) + 2);
    for (int x = first; x < last; ++x) {
      // Each pixel from its own position, so that where a row starts changes nothing.
      const double px = x + 0.5;
      const double lx = t.a * px + rowX, ly = t.b * px + rowY;
      if (lx < 0 || ly < 0 || lx >= t.width || ly >= t.height) continue;
      unsigned sr = cr, sg = cg, sb = cb, sa = ca;
      if (t.pixels) {
        // Cut to the picture, the cast gives what the floor would.
        const int tx = std::clamp(static_cast<int>(t.u0 + lx * t.du), 0, t.pixelsW - 1);
        const int ty = std::clamp(static_cast<int>(t.v0 + ly * t.dv), 0, t.pixelsH - 1);
        const Uint32 s =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(t.pixels) + ty * t.pitch)[tx];
        sr = mul((s >> t.redShift) & 0xff, cr);
        sg = mul((s >> 8) & 0xff, cg);
        sb = mul((s >> t.blueShift) & 0xff, cb);
        sa = mul(s >> 24, ca);
      }
      if (sa == 0) continue;
      Uint32& p = row[x];
      const Uint32 dst = p;
      const unsigned dr = (dst >> 16) & 0xff, dg = (dst >> 8) & 0xff, db = dst & 0xff;
      const unsigned da = dst >> 24;
      unsigned r, g, b, a = da;
      if (t.additive) {
        // Capped, or a sum over 255 would spill into the next channel's bits. The output's alpha
        // stays as it was.
        r = std::min(255u, dr + mul(sr, sa));
        g = std::min(255u, dg + mul(sg, sa));
        b = std::min(255u, db + mul(sb, sa));
      } else {
        const unsigned keep = 255 - sa;
        // Red 200 at alpha 128 over red 100 gives 100 + 49 = 149. The two weights add up to 255,
        // so no colour can pass 255.
        r = mul(sr, sa) + mul(dr, keep);
        g = mul(sg, sa) + mul(dg, keep);
        b = mul(sb, sa) + mul(db, keep);
        a = sa + mul(da, keep);
      }
      p = (r << 16) | (g << 8) | b | (keepsAlpha ? std::min(a, 255u) << 24 : 0);
    }
  }
}

}  // namespace engine::sdl
