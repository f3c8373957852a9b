/*
 * Draws one transformed rectangle, textured or filled, by mapping output pixels back onto it. For
 * each row, drawTurned solves which pixel centres lie inside the item and passes that run, with a
 * fixed-point texel position, to a drawSpan instance that pick chose once for the whole call.
 * canDrawTurned tells beforehand whether the formats fit, as drawTurned makes no such check. A
 * call writes only to rows y0 to y1 - 1 within the item's bounds.
 */
#include "engine/sdl/render/turned_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/sdl/render/pixel_format.h"

namespace engine::sdl {

namespace {

// Scales one 0..255 channel by another, rounding down: mul(200, 128) is 25600 / 255 = 100. A
// factor of 255 leaves the other value unchanged, which drawSpan's shortcuts rely on.
unsigned mul(unsigned a, unsigned b) {
  return a * b / 255;
}

}  // namespace

bool canDrawTurned(const SDL_PixelFormat& output, Uint32 pictureFormat) {
  return isXrgbWords(output) && (pictureFormat == 0 || pictureFormat == SDL_PIXELFORMAT_ARGB8888 ||
                                 pictureFormat == SDL_PIXELFORMAT_ABGR8888);
}

namespace {

// One row's covered pixels, from x0 to x1 - 1, the texel at (u, v) in steps of 2^-32 texel.
struct Span {
  Uint32* row;
  int x0, x1;
  std::int64_t u, v, stepU, stepV;
};

struct Source {
  const Uint8* pixels;
  int pitch, lastX, lastY;
  unsigned r, g, b, a;  // the colour that multiplies each texel, or fills
};

// Specialised on what each pixel must do: a test left in the loop costs it a third.
template <bool kPixels, bool kRedLow, bool kPlain, bool kAdditive, bool kAlpha>
void drawSpan(const Span& sp, const Source& src) {
  std::int64_t u = sp.u, v = sp.v;
  const Uint32 fill = (src.a << 24) | (src.r << 16) | (src.g << 8) | src.b;
  for (int x = sp.x0; x < sp.x1; ++x, u += sp.stepU, v += sp.stepV) {
    Uint32 s = fill;  // as 0xAARRGGBB
    if constexpr (kPixels) {
      // The shift rounds towards minus infinity, so a position of -0.25 gives texel -1. The clamp
      // makes that 0 and stops rounding at the far edges from reading past the picture.
      const int tx = static_cast<int>(std::clamp<std::int64_t>(u >> 32, 0, src.lastX));
      const int ty = static_cast<int>(std::clamp<std::int64_t>(v >> 32, 0, src.lastY));
      s = reinterpret_cast<const Uint32*>(src.pixels + ty * src.pitch)[tx];
      if constexpr (kRedLow) s = (s & 0xff00ff00u) | ((s >> 16) & 0xffu) | ((s & 0xffu) << 16);
      if constexpr (!kPlain)
        s = (mul(s >> 24, src.a) << 24) | (mul((s >> 16) & 0xff, src.r) << 16) |
            (mul((s >> 8) & 0xff, src.g) << 8) | mul(s & 0xff, src.b);
    }
    const unsigned sa = s >> 24;
    if (sa == 0) continue;
    Uint32& p = sp.row[x];
    // The blend would give an opaque texel the same value, as mul(x, 255) is x and mul(d, 0) is 0.
    // Additive light must still read what is there.
    if (!kAdditive && sa == 255) {
      p = (s & 0xffffffu) | (kAlpha ? 0xff000000u : 0u);
      continue;
    }
    const Uint32 d = p;
    const unsigned sr = (s >> 16) & 0xff, sg = (s >> 8) & 0xff, sb = s & 0xff;
    const unsigned dr = (d >> 16) & 0xff, dg = (d >> 8) & 0xff, db = d & 0xff;
    if constexpr (kAdditive) {
      // Each sum stops at 255 so that no carry spills into the neighbouring channel; the output's
      // top byte is kept.
      p = (std::min(255u, dr + mul(sr, sa)) << 16) | (std::min(255u, dg + mul(sg, sa)) << 8) |
          std::min(255u, db + mul(sb, sa)) | (d & 0xff000000u);
    } else {
      // Both products round down, so their sum cannot pass 255: source 200 at alpha 128 over 100
      // gives 100 + 49 = 149.
      const unsigned keep = 255 - sa;
      p = ((mul(sr, sa) + mul(dr, keep)) << 16) | ((mul(sg, sa) + mul(dg, keep)) << 8) |
          (mul(sb, sa) + mul(db, keep)) | (kAlpha ? (sa + mul(d >> 24, keep)) << 24 : 0u);
    }
  }
}

using SpanDraw = void (*)(const Span&, const Source&);

template <bool kPixels, bool kRedLow, bool kPlain, bool kAdditive>
SpanDraw pickAlpha(bool alpha) {
  return alpha ? drawSpan<kPixels, kRedLow, kPlain, kAdditive, true>
               : drawSpan<kPixels, kRedLow, kPlain, kAdditive, false>;
}

template <bool kPixels, bool kRedLow, bool kPlain>
SpanDraw pickAdditive(bool additive, bool alpha) {
  return additive ? pickAlpha<kPixels, kRedLow, kPlain, true>(alpha)
                  : pickAlpha<kPixels, kRedLow, kPlain, false>(alpha);
}

SpanDraw pick(bool pixels, bool redLow, bool plain, bool additive, bool alpha) {
  // Red order and tint matter only where texels are read, so fills share one variant for them.
  if (!pixels) return pickAdditive<false, false, false>(additive, alpha);
  if (redLow)
    return plain ? pickAdditive<true, true, true>(additive, alpha)
                 : pickAdditive<true, true, false>(additive, alpha);
  return plain ? pickAdditive<true, false, true>(additive, alpha)
               : pickAdditive<true, false, false>(additive, alpha);
}

}  // namespace

void drawTurned(SDL_Surface& out, const TurnedDraw& t, int y0, int y1) {
  const int top = std::max(y0, t.bounds.y), bottom = std::min(y1, t.bounds.y + t.bounds.h);
  const int left = t.bounds.x, right = t.bounds.x + t.bounds.w;
  const Source src{static_cast<const Uint8*>(t.pixels),
                   t.pitch,
                   t.pixelsW - 1,
                   t.pixelsH - 1,
                   t.color.r,
                   t.color.g,
                   t.color.b,
                   t.color.a};
  const bool plain = src.r == 255 && src.g == 255 && src.b == 255 && src.a == 255;
  const SpanDraw draw =
      pick(t.pixels != nullptr, t.redLow, plain, t.additive, out.format->Amask != 0);
  for (int y = top; y < bottom; ++y) {
    const double py = y + 0.5;
    const double rowX = t.c * py + t.e, rowY = t.d * py + t.f;
    // The pixels of the row whose centres may fall within the item, a pixel wider each side
    // than worked out.
    double lo = left + 0.5, hi = right - 0.5;
    // Narrows lo..hi to the centres where k * p + at runs from 0 to size: k = 0.5, at = -10, size
    // = 100 gives 20..220. A negative k swaps the ends, hence min and max. With k = 0 the whole
    // row is in or out, and hi below lo marks it out.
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
    // lo and hi lie within the bounds by now, so the casts cannot overflow. lo = 20 gives
    // floor(19.5) - 1 = 18, held to the bounds again by max.
    int first = std::max(left, static_cast<int>(std::floor(lo - 0.5)) - 1);
    int last = std::min(right, static_cast<int>(std::ceil(hi - 0.5)) + 2);
    // Its ends by the test of each pixel's own centre; the item is convex, so all between.
    auto inside = [&](int x) {
      const double px = x + 0.5;
      const double lx = t.a * px + rowX, ly = t.b * px + rowY;
      return lx >= 0 && ly >= 0 && lx < t.width && ly < t.height;
    };
    while (first < last && !inside(first)) ++first;
    while (last > first && !inside(last - 1)) --last;
    if (first >= last) continue;
    constexpr double kOne = 4294967296.0;
    const double px0 = first + 0.5;
    // The start is worked out from doubles for each row, so the rounding of the steps does not
    // build up from row to row.
    Span sp{reinterpret_cast<Uint32*>(static_cast<Uint8*>(out.pixels) + y * out.pitch),
            first,
            last,
            static_cast<std::int64_t>((t.u0 + (t.a * px0 + rowX) * t.du) * kOne),
            static_cast<std::int64_t>((t.v0 + (t.b * px0 + rowY) * t.dv) * kOne),
            static_cast<std::int64_t>(t.a * t.du * kOne),
            static_cast<std::int64_t>(t.b * t.dv * kOne)};
    draw(sp, src);
  }
}

}  // namespace engine::sdl
