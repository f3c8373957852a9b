#include "engine/pictures/png_unfilter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

enum Filter { kNone, kSub, kUp, kAverage, kPaeth };

std::uint8_t paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(a);
  return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

std::uint8_t plus(std::uint8_t byte, int prediction) {
  return static_cast<std::uint8_t>(byte + prediction);
}

#if defined(__SSE2__)
// A whole pixel of N bytes in the low lanes. Each pixel depends on the one before it, so the gain
// is doing its bytes at once, with the predictor's comparisons in 16-bit lanes. Three bytes are
// put together in a register: copied through memory, each pixel's load waited for two narrower
// stores, which made RGB rows three times slower than RGBA ones.
template <int N>
__m128i loadPixel(const std::uint8_t* p) {
  std::uint32_t v = 0;
  if constexpr (N == 3) {
    std::uint16_t low = 0;
    std::memcpy(&low, p, 2);
    v = low | std::uint32_t{p[2]} << 16;
  } else {
    std::memcpy(&v, p, N);
  }
  return _mm_cvtsi32_si128(static_cast<int>(v));
}

template <int N>
void storePixel(std::uint8_t* p, __m128i v) {
  const auto x = static_cast<std::uint32_t>(_mm_cvtsi128_si32(v));
  if constexpr (N == 3) {
    const auto low = static_cast<std::uint16_t>(x);
    std::memcpy(p, &low, 2);
    p[2] = static_cast<std::uint8_t>(x >> 16);
  } else {
    std::memcpy(p, &x, N);
  }
}

// Each pixel is loaded before it is stored, and a store ends before the next pixel's bytes: `out`
// may lie up to `in`.
template <int N>
void subRow(const std::uint8_t* in, std::uint8_t* out, std::size_t bytes) {
  __m128i a = _mm_setzero_si128();
  for (std::size_t i = 0; i < bytes; i += N) {
    a = _mm_add_epi8(loadPixel<N>(in + i), a);
    storePixel<N>(out + i, a);
  }
}

template <int N>
void averageRow(const std::uint8_t* in, std::uint8_t* out, const std::uint8_t* prev,
                std::size_t bytes) {
  const __m128i one = _mm_set1_epi8(1);
  __m128i a = _mm_setzero_si128();
  for (std::size_t i = 0; i < bytes; i += N) {
    const __m128i b = loadPixel<N>(prev + i);
    // The rounded-up mean less the odd bit: the mean rounded down, as PNG takes it.
    const __m128i mean = _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), one));
    a = _mm_add_epi8(loadPixel<N>(in + i), mean);
    storePixel<N>(out + i, a);
  }
}

__m128i absolute(__m128i v) {
  return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v));
}

template <int N>
void paethRow(const std::uint8_t* in, std::uint8_t* out, const std::uint8_t* prev,
              std::size_t bytes) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i low = _mm_set1_epi16(0xff);
  __m128i a = zero, c = zero;  // left and upper left, restored, in 16-bit lanes
  for (std::size_t i = 0; i < bytes; i += N) {
    const __m128i b = _mm_unpacklo_epi8(loadPixel<N>(prev + i), zero);
    const __m128i d = _mm_unpacklo_epi8(loadPixel<N>(in + i), zero);
    // With p = a + b - c: |p - a| = |b - c|, |p - b| = |a - c|, |p - c| = |b - c + a - c|.
    const __m128i bc = _mm_sub_epi16(b, c), ac = _mm_sub_epi16(a, c);
    const __m128i pa = absolute(bc), pb = absolute(ac), pc = absolute(_mm_add_epi16(bc, ac));
    const __m128i least = _mm_min_epi16(_mm_min_epi16(pa, pb), pc);
    const __m128i takeA = _mm_cmpeq_epi16(pa, least);
    const __m128i takeB = _mm_andnot_si128(takeA, _mm_cmpeq_epi16(pb, least));
    const __m128i takeC = _mm_andnot_si128(_mm_or_si128(takeA, takeB), _mm_set1_epi16(-1));
    const __m128i predicted = _mm_or_si128(
        _mm_or_si128(_mm_and_si128(takeA, a), _mm_and_si128(takeB, b)), _mm_and_si128(takeC, c));
    a = _mm_and_si128(_mm_add_epi16(d, predicted), low);
    c = b;
    storePixel<N>(out + i, _mm_packus_epi16(a, a));
  }
}

template <int N>
bool unfilterPixels(int filter, const std::uint8_t* in, std::uint8_t* out, const std::uint8_t* prev,
                    std::size_t bytes) {
  switch (filter) {
    case kSub:
      subRow<N>(in, out, bytes);
      return true;
    case kAverage:
      averageRow<N>(in, out, prev, bytes);
      return true;
    case kPaeth:
      paethRow<N>(in, out, prev, bytes);
      return true;
    default:
      return unfilterRowPlain(filter, in, out, prev, bytes, N);
  }
}
#endif

}  // namespace

// Byte i is read before it is written, and each byte restored only from those written before:
// `out` may lie up to `in`.
bool unfilterRowPlain(int filter, const std::uint8_t* in, std::uint8_t* out,
                      const std::uint8_t* prev, std::size_t bytes, int pixel) {
  const auto n = std::min(static_cast<std::size_t>(pixel), bytes);
  switch (filter) {
    case kNone:
      if (out != in) std::memmove(out, in, bytes);
      return true;
    case kSub:
      for (std::size_t i = 0; i < n; ++i) out[i] = in[i];
      for (std::size_t i = n; i < bytes; ++i) out[i] = plus(in[i], out[i - n]);
      return true;
    case kUp:
      for (std::size_t i = 0; i < bytes; ++i) out[i] = plus(in[i], prev[i]);
      return true;
    case kAverage:
      for (std::size_t i = 0; i < n; ++i) out[i] = plus(in[i], prev[i] >> 1);
      for (std::size_t i = n; i < bytes; ++i) out[i] = plus(in[i], (out[i - n] + prev[i]) >> 1);
      return true;
    case kPaeth:
      for (std::size_t i = 0; i < n; ++i) out[i] = plus(in[i], prev[i]);
      for (std::size_t i = n; i < bytes; ++i)
        out[i] = plus(in[i], paeth(out[i - n], prev[i], prev[i - n]));
      return true;
    default:
      return false;
  }
}

bool unfilterRow(int filter, const std::uint8_t* in, std::uint8_t* out, const std::uint8_t* prev,
                 std::size_t bytes, int pixel) {
#if defined(__SSE2__)
  if (pixel == 4 && bytes % 4 == 0) return unfilterPixels<4>(filter, in, out, prev, bytes);
  if (pixel == 3 && bytes % 3 == 0) return unfilterPixels<3>(filter, in, out, prev, bytes);
#endif
  return unfilterRowPlain(filter, in, out, prev, bytes, pixel);
}

}  // namespace engine
