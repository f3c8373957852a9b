// Time in the engine: microseconds since the entry module was loaded.
#pragma once

#include <cstdint>

namespace engine {

using Micros = std::int64_t;

constexpr int kFramesPerSecond = 60;

// Time of frame k on the virtual clock.
constexpr Micros frameTime(std::int64_t k) {
  return k * 1'000'000 / kFramesPerSecond;
}

constexpr Micros millis(double ms) {
  return static_cast<Micros>(ms * 1000.0);
}

}  // namespace engine
