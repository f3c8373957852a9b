// WAV files written byte by byte, for the tests that play them or that the book must refuse:
// any rate, sample size, count of channels or kind of samples, whatever a real file would say.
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

inline std::string chunk(const std::string& id, const std::string& body) {
  return id + le32(static_cast<std::uint32_t>(body.size())) + body;
}

// The body of a format chunk: `channels` of `bits` bits at `rate`, of the kind `tag` (1: plain
// PCM), the block and byte rate as the counts make them; `extra`, when given, follows with its
// size.
inline std::string format(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate,
                          std::uint16_t bits, const std::string& extra = "") {
  const auto block = static_cast<std::uint16_t>(channels * bits / 8);
  std::string body =
      le16(tag) + le16(channels) + le32(rate) + le32(rate * block) + le16(block) + le16(bits);
  if (!extra.empty()) body += le16(static_cast<std::uint16_t>(extra.size())) + extra;
  return body;
}

// A WAV of the format chunk's body and the samples, `chunks` (whole chunks) between them.
inline std::string wave(const std::string& formatBody, const std::string& samples,
                        const std::string& chunks = "") {
  const std::string body = "WAVE" + chunk("fmt ", formatBody) + chunks + chunk("data", samples);
  return chunk("RIFF", body);
}

// A mono WAV of `samples` (`bits` bits each, little-endian) that says it plays at `rate`, its
// samples of the kind `tag` (1: plain PCM).
inline std::string mono(std::uint32_t rate, std::uint16_t bits, const std::string& samples,
                        std::uint16_t tag = 1) {
  return wave(format(tag, 1, rate, bits), samples);
}

}  // namespace wavbytes
