// Long MP3 files for the sound checks, made cheaply: a few seconds encoded, their frames
// repeated (each repeat starts with a frame that needs none before it). One kind has no info
// frame, so that its length is the decoders' own estimate; the other keeps the encoder's info
// frame but makes it claim another length, as a broken or hostile file would.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "tools/assetgen/mp3_file.h"

namespace robust {

// Bytes of the MPEG-1 Layer III frame whose header starts at `p`; 0 when it is none.
inline std::size_t mp3FrameBytes(const unsigned char* p) {
  static constexpr int kKbps[16] = {0,   32,  40,  48,  56,  64,  80,  96,
                                    112, 128, 160, 192, 224, 256, 320, 0};
  static constexpr int kRate[4] = {44100, 48000, 32000, 0};
  if (p[0] != 0xFF || (p[1] & 0xFE) != 0xFA) return 0;
  const int kbps = kKbps[p[2] >> 4], rate = kRate[(p[2] >> 2) & 3];
  if (kbps == 0 || rate == 0) return 0;
  return static_cast<std::size_t>(144 * kbps * 1000 / rate + ((p[2] >> 1) & 1));
}

namespace detail {

// Four seconds of a tone, encoded: the info frame and the frames after it.
inline void encodeTone(const std::filesystem::path& part, bool stereo, std::string& info,
                       std::string& body, std::size_t& frames) {
  std::vector<float> samples(std::size_t(assetgen::kSoundRate) * 4);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] =
        float(0.3 * std::sin(2 * std::numbers::pi * 330 * double(i) / assetgen::kSoundRate));
  ASSERT_EQ(stereo ? assetgen::writeStereoMp3(part.string(), samples)
                   : assetgen::writeMp3(part.string(), samples),
            "");
  std::ifstream in(part, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(part);
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t first = mp3FrameBytes(data);
  ASSERT_GT(first, 0u);
  frames = 0;
  for (std::size_t at = first; at + 4 <= bytes.size(); ++frames) {
    const std::size_t n = mp3FrameBytes(data + at);
    ASSERT_GT(n, 0u) << "a frame at " << at;
    at += n;
  }
  info = bytes.substr(0, first);
  body = bytes.substr(first);
}

inline void writeRepeated(const std::filesystem::path& path, const std::string& head,
                          const std::string& body, std::size_t repeats) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << head;
  for (std::size_t i = 0; i < repeats; ++i) out << body;
  ASSERT_TRUE(out.good());
}

inline void setBigEndian(std::string& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xff);
}

}  // namespace detail

// A stereo 128 kbit/s MP3 of about `seconds`, without an info frame.
inline void writeLongMp3(const std::filesystem::path& path, int seconds) {
  std::string info, body;
  std::size_t frames = 0;
  ASSERT_NO_FATAL_FAILURE(detail::encodeTone(path.string() + ".part", true, info, body, frames));
  const std::size_t repeats = std::size_t(seconds) * 44100 / 1152 / frames + 1;
  detail::writeRepeated(path, "", body, repeats);
}

// A mono MP3 of about `seconds` whose info frame says it plays `claimedSeconds`.
inline void writeLyingMp3(const std::filesystem::path& path, int seconds, double claimedSeconds) {
  std::string info, body;
  std::size_t frames = 0;
  ASSERT_NO_FATAL_FAILURE(detail::encodeTone(path.string() + ".part", false, info, body, frames));
  // Mono MPEG-1: the tag follows the 4-byte header and 17 bytes of side information.
  constexpr std::size_t kTag = 4 + 17;
  ASSERT_GT(info.size(), kTag + 16);
  const std::string tag = info.substr(kTag, 4);
  ASSERT_TRUE(tag == "Xing" || tag == "Info") << tag;
  const auto flags = static_cast<unsigned char>(info[kTag + 7]);
  ASSERT_TRUE(flags & 1) << "no frame count";
  const auto claimedFrames = static_cast<std::size_t>(claimedSeconds * 44100 / 1152);
  detail::setBigEndian(info, kTag + 8, static_cast<std::uint32_t>(claimedFrames));
  const std::size_t repeats = std::size_t(seconds) * 44100 / 1152 / frames + 1;
  // The byte count is left true: a decoder that finds it wrong estimates the length instead.
  if (flags & 2)
    detail::setBigEndian(info, kTag + 12,
                         static_cast<std::uint32_t>(info.size() + body.size() * repeats));
  detail::writeRepeated(path, info, body, repeats);
}

}  // namespace robust
