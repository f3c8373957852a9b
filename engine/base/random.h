// The engine's source of chance. Seeded, so that a run can be repeated.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class RandomSource {
 public:
  explicit RandomSource(std::uint32_t seed = std::random_device{}()) : gen_(seed) {}
  void seed(std::uint32_t s) { gen_.seed(s); }
  // 0 <= value < 1.
  double uniform() { return std::uniform_real_distribution<double>(0.0, 1.0)(gen_); }
  // A whole number from 0 to n - 1, each with the same chance (0 when n < 1).
  int below(int n) { return n < 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(gen_); }
  // -variance <= value <= variance.
  double spread(double variance) { return variance * (uniform() * 2.0 - 1.0); }

 private:
  std::mt19937 gen_;
};

}  // namespace engine
