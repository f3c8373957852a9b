// Smooth value noise on a hashed lattice: the grain of the painted pictures, shared with the
// benchmark that compares them with a photo-like painting. Inline: it runs for every pixel.
#pragma once

#include <cmath>
#include <cstdint>

namespace assetgen {

// 32 well-mixed bits of a 64-bit key.
inline std::uint32_t mix(std::uint64_t a) {
  a ^= a >> 33;
  a *= 0xff51afd7ed558ccdull;
  a ^= a >> 33;
  a *= 0xc4ceb9fe1a85ec53ull;
  a ^= a >> 33;
  return static_cast<std::uint32_t>(a);
}

// A value in 0..1 for each lattice point, the same for the same seed and point.
inline double lattice(std::uint64_t seed, int x, int y) {
  const std::uint64_t k = seed ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) ^
                          static_cast<std::uint32_t>(y) * 0x9e3779b97f4a7c15ull;
  return mix(k) / 4294967295.0;
}

// Smooth value noise in 0..1 with features `cell` pixels apart.
inline double noise(std::uint64_t seed, double x, double y, double cell) {
  const double fx = x / cell, fy = y / cell;
  const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
  double tx = fx - ix, ty = fy - iy;
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  const double a = lattice(seed, ix, iy), b = lattice(seed, ix + 1, iy);
  const double c = lattice(seed, ix, iy + 1), d = lattice(seed, ix + 1, iy + 1);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

}  // namespace assetgen
