// WAV files written byte by byte, for the tests that play them or that the book must refuse:
// any rate, sample size or kind of samples, whatever a real file would say.
#pragma once

#include <cstdint>
#include <string>

namespace wavbytes {

inline std::string le16(std::uint16_t v) {
  return {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
}

inline std::string le32(std::uint32_t v) {
  return le16(static_cast<std::uint16_t>(v & 0xffff)) + le16(static_cast<std::uint16_t>(v >> 16));
}

// A mono WAV of `samples` (`bits` bits each, little-endian) that says it plays at `rate`, its
// samples of the kind `tag` (1: plain PCM).
inline std::string mono(std::uint32_t rate, std::uint16_t bits, const std::string& samples,
                        std::uint16_t tag = 1) {
  const auto bytesPerSample = static_cast<std::uint16_t>(bits / 8);
  const auto size = static_cast<std::uint32_t>(samples.size());
  return "RIFF" + le32(36 + size) + "WAVEfmt " + le32(16) + le16(tag) + le16(1) + le32(rate) +
         le32(rate * bytesPerSample) + le16(bytesPerSample) + le16(bits) + "data" + le32(size) +
         samples;
}

}  // namespace wavbytes
