#include "engine/sdl/render/blend_copy.h"

#include <algorithm>
#include <cstdint>

#include "engine/sdl/render/pixel_format.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define BLEND_COPY_SIMD 1
#endif

namespace engine::sdl {

namespace {

#ifdef BLEND_COPY_SIMD
// One pixel as SDL blends it: red and blue brought to the output's places, then both and green
// moved towards the source by alpha / 256, two channels to a word, and the output's top byte
// made the alpha of the two laid over each other.
inline std::uint32_t blendPixel(std::uint32_t s, std::uint32_t d) {
  s = (s & 0xff00ff00u) | ((s >> 16) & 0xffu) | ((s & 0xffu) << 16);
  const std::uint32_t alpha = s >> 24;
  if (alpha == 0) return d;
  if (alpha == 255) return s;
  const std::uint32_t s1 = s & 0xff00ffu, d1 = d & 0xff00ffu;
  const std::uint32_t rb = (d1 + ((s1 - d1) * alpha >> 8)) & 0xff00ffu;
  const std::uint32_t s2 = s & 0xff00u, d2 = d & 0xff00u;
  const std::uint32_t g = (d2 + ((s2 - d2) * alpha >> 8)) & 0xff00u;
  const std::uint32_t a = alpha + ((d >> 24) * (alpha ^ 0xffu) >> 8);
  return rb | g | (a << 24);
}

// The same for four pixels at once, in the same arithmetic on each 32-bit lane.
__attribute__((target("sse4.1"))) void blendRow(const std::uint32_t* src, std::uint32_t* dst,
                                                int n) {
  const __m128i swap = _mm_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
  const __m128i rbMask = _mm_set1_epi32(0xff00ff), gMask = _mm_set1_epi32(0xff00);
  const __m128i ff = _mm_set1_epi32(0xff), zero = _mm_setzero_si128();
  int x = 0;
  for (; x + 4 <= n; x += 4) {
    const __m128i s =
        _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x)), swap);
    const __m128i alpha = _mm_srli_epi32(s, 24);
    const __m128i clear = _mm_cmpeq_epi32(alpha, zero), whole = _mm_cmpeq_epi32(alpha, ff);
    const int clearBits = _mm_movemask_ps(_mm_castsi128_ps(clear));
    if (clearBits == 0xf) continue;  // nothing of the source shows
    auto* at = reinterpret_cast<__m128i*>(dst + x);
    if (_mm_movemask_ps(_mm_castsi128_ps(whole)) == 0xf) {
      _mm_storeu_si128(at, s);
      continue;
    }
    const __m128i d = _mm_loadu_si128(at);
    const __m128i s1 = _mm_and_si128(s, rbMask), d1 = _mm_and_si128(d, rbMask);
    const __m128i rb = _mm_and_si128(
        _mm_add_epi32(d1, _mm_srli_epi32(_mm_mullo_epi32(_mm_sub_epi32(s1, d1), alpha), 8)),
        rbMask);
    const __m128i s2 = _mm_and_si128(s, gMask), d2 = _mm_and_si128(d, gMask);
    const __m128i g = _mm_and_si128(
        _mm_add_epi32(d2, _mm_srli_epi32(_mm_mullo_epi32(_mm_sub_epi32(s2, d2), alpha), 8)), gMask);
    // Both factors are below 256, so their product fits the low half of each lane.
    const __m128i a = _mm_add_epi32(
        alpha, _mm_srli_epi32(_mm_mullo_epi16(_mm_srli_epi32(d, 24), _mm_xor_si128(alpha, ff)), 8));
    __m128i out = _mm_or_si128(_mm_or_si128(rb, g), _mm_slli_epi32(a, 24));
    out = _mm_blendv_epi8(out, s, whole);
    out = _mm_blendv_epi8(out, d, clear);
    _mm_storeu_si128(at, out);
  }
  for (; x < n; ++x) dst[x] = blendPixel(src[x], dst[x]);
}

bool hasInstructions() {
  static const bool has = __builtin_cpu_supports("sse4.1");
  return has;
}
#endif

}  // namespace

bool canBlendCopy(const SDL_Surface& from, const SDL_Surface& to) {
#ifdef BLEND_COPY_SIMD
  return hasInstructions() && from.format->format == SDL_PIXELFORMAT_ABGR8888 &&
         isXrgbWords(*to.format) && !SDL_MUSTLOCK(&from) && !SDL_MUSTLOCK(&to) &&
         !SDL_HasColorKey(const_cast<SDL_Surface*>(&from));
#else
  (void)from;
  (void)to;
  return false;
#endif
}

void blendCopy(const SDL_Surface& from, const SDL_Rect& src, SDL_Surface& to, SDL_Rect dst) {
#ifdef BLEND_COPY_SIMD
  // Cut as SDL cuts a blit: the part to the source, then what it covers to the clip; the
  // destination's own size is not used.
  int sx = src.x, sy = src.y, w = src.w, h = src.h;
  if (sx < 0) {
    w += sx;
    dst.x -= sx;
    sx = 0;
  }
  if (sy < 0) {
    h += sy;
    dst.y -= sy;
    sy = 0;
  }
  w = std::min(w, from.w - sx);
  h = std::min(h, from.h - sy);
  const SDL_Rect& clip = to.clip_rect;
  if (const int dx = clip.x - dst.x; dx > 0) {
    w -= dx;
    dst.x += dx;
    sx += dx;
  }
  if (const int dx = dst.x + w - clip.x - clip.w; dx > 0) w -= dx;
  if (const int dy = clip.y - dst.y; dy > 0) {
    h -= dy;
    dst.y += dy;
    sy += dy;
  }
  if (const int dy = dst.y + h - clip.y - clip.h; dy > 0) h -= dy;
  if (w <= 0 || h <= 0) return;
  for (int y = 0; y < h; ++y) {
    const auto* s = reinterpret_cast<const std::uint32_t*>(
                        static_cast<const std::uint8_t*>(from.pixels) + (sy + y) * from.pitch) +
                    sx;
    auto* d = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(to.pixels) +
                                               (dst.y + y) * to.pitch) +
              dst.x;
    blendRow(s, d, w);
  }
#else
  (void)from;
  (void)src;
  (void)to;
  (void)dst;
#endif
}

}  // namespace engine::sdl
