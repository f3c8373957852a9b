// A sound file whose info frame claims less than it plays: a whole decode stops at the longest
// sound kept whole, and the sound is streamed for the length its packets tell, the same on both
// backends. One that claims more than its bytes can hold is refused.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/assets/resource_path.h"
#include "engine/codecs/codecs.h"
#include "engine/headless/headless.h"
#include "engine/sdl/sdl_mixer.h"
#include "engine/sound/audio.h"
#include "engine/sound/sound_file.h"
#include "engine/sound/sound_stream.h"
#include "test_support.h"
#include "tests/robust/long_mp3.h"

using namespace engine;

namespace {

// The longest sound kept whole, lowered for one test.
struct LongestWhole {
  explicit LongestWhole(double ms) { setLongestWholeSoundMs(ms); }
  ~LongestWhole() { setLongestWholeSoundMs(kLongestWholeSoundMs); }
};

// One element of a Matroska file: its id, its size in eight bytes, its body.
std::string element(std::uint32_t id, const std::string& body) {
  std::string out;
  for (int shift = 24; shift >= 0; shift -= 8)
    if (const auto b = static_cast<char>(id >> shift); b != 0 || !out.empty()) out += b;
  out += '\x01';
  for (int shift = 48; shift >= 0; shift -= 8)
    out += static_cast<char>(static_cast<std::uint64_t>(body.size()) >> shift);
  return out + body;
}

std::string number(std::uint32_t id, std::uint64_t value) {
  std::string body;
  for (int shift = 56; shift >= 0; shift -= 8) body += static_cast<char>(value >> shift);
  return element(id, body);
}

std::string real(std::uint32_t id, double value) {
  return number(id, std::bit_cast<std::uint64_t>(value));
}

// `seconds` of silence at 8000 Hz, mono, 16 bits, in blocks of 100 ms that each claim to play
// `claimedSecondsEach`; the file itself says it plays half a second.
void writeLongBlocksMka(const std::string& path, int seconds, int claimedSecondsEach) {
  const std::string ebml = element(
      0x1A45DFA3, number(0x4286, 1) + number(0x42F7, 1) + number(0x42F2, 4) + number(0x42F3, 8) +
                      element(0x4282, "matroska") + number(0x4287, 4) + number(0x4285, 2));
  // Times in ms.
  const std::string info = element(0x1549A966, number(0x2AD7B1, 1'000'000) + real(0x4489, 500));
  const std::string audio = element(0xE1, real(0xB5, 8000) + number(0x9F, 1) + number(0x6264, 16));
  const std::string tracks =
      element(0x1654AE6B, element(0xAE, number(0xD7, 1) + number(0x73C5, 1) + number(0x83, 2) +
                                            element(0x86, "A_PCM/INT/LIT") + audio));
  std::string cluster = number(0xE7, 0);
  for (int ms = 0; ms < seconds * 1000; ms += 100) {
    std::string block = "\x81";  // track 1
    block += static_cast<char>(ms >> 8);
    block += static_cast<char>(ms & 0xff);
    block += '\0';
    block += std::string(1600, '\0');
    cluster +=
        element(0xA0, element(0xA1, block) +
                          number(0x9B, static_cast<std::uint64_t>(claimedSecondsEach) * 1000));
  }
  const std::string segment = element(0x18538067, info + tracks + element(0x1F43B675, cluster));
  ASSERT_TRUE(writeFile(path, ebml + segment));
}

}  // namespace

TEST(LyingLength, AWholeDecodeStopsAtItsBound) {
  TempDir dir;
  const std::string file = dir.file("lying.mp3");
  ASSERT_NO_FATAL_FAILURE(robust::writeLyingMp3(file, 12, 0.5));
  ASSERT_NEAR(streamSeconds(file), 0.5, 0.1) << "the header claims half a second";
  ASSERT_TRUE(openMixer(true));
  StreamFormat format;
  ASSERT_TRUE(mixerStreamFormat(format));
  std::vector<std::uint8_t> out;
  double seconds = 0;
  bool longer = false;
  EXPECT_FALSE(decodeWholeFile(file, format, out, seconds, 2, &longer));
  EXPECT_TRUE(longer);
  EXPECT_GE(seconds, 2);
  EXPECT_LT(seconds, 2.5) << "decoded no further than its bound";
  EXPECT_EQ(out.capacity(), 0u) << "nothing kept";
  // Within the bound it is decoded whole.
  EXPECT_TRUE(decodeWholeFile(file, format, out, seconds, 60, &longer));
  EXPECT_FALSE(longer);
  EXPECT_NEAR(double(out.size()) / format.frameBytes / format.freq, 12, 0.3);
}

TEST(LyingLength, IsStreamedForTheLengthItPlays) {
  TempDir dir;
  ASSERT_NO_FATAL_FAILURE(robust::writeLyingMp3(dir.file("lying.mp3"), 12, 0.5));
  const LongestWhole limit(2000);
  ASSERT_TRUE(openMixer(true));
  Micros clock = 0;
  Audio window(std::make_unique<sdl::SdlMixer>(), &clock);
  Audio headless(std::make_unique<headless::HeadlessMixer>(&clock), &clock);
  SoundHandle a = window.load(dir.file("lying.mp3"), "lying.mp3");
  SoundHandle b = headless.load(dir.file("lying.mp3"), "lying.mp3");
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(a->streamed && b->streamed);
  EXPECT_EQ(a->lengthMs, b->lengthMs);
  EXPECT_NEAR(a->lengthMs, 12000, 300);
}

TEST(LyingLength, AClaimOfMoreThanItsBytesHoldIsRefused) {
  TempDir dir;
  const std::string file = dir.file("lying.mp3");
  // Ten hours in a few seconds' bytes.
  ASSERT_NO_FATAL_FAILURE(robust::writeLyingMp3(file, 4, 36000));
  const std::string refusal = "refused: 36000 s of sound is more than " +
                              std::to_string(std::filesystem::file_size(file)) + " bytes hold";
  std::string why;
  EXPECT_LT(streamSeconds(file, &why), 0);
  EXPECT_EQ(why, refusal);
  ASSERT_TRUE(openMixer(true));
  Micros clock = 0;
  Audio audio(std::make_unique<headless::HeadlessMixer>(&clock), &clock);
  EXPECT_EQ(audio.load(file, "lying.mp3"), nullptr);
  EXPECT_EQ(unusableWhy(file), refusal);
}

TEST(LyingLength, PacketsThatClaimMoreThanTheBytesHoldAreRefused) {
  TempDir dir;
  const std::string file = dir.file("blocks.mka");
  // Two seconds in 20 blocks that claim an hour each.
  ASSERT_NO_FATAL_FAILURE(writeLongBlocksMka(file, 2, 3600));
  const LongestWhole limit(1000);
  ASSERT_TRUE(openMixer(true));
  Micros clock = 0;
  Audio audio(std::make_unique<headless::HeadlessMixer>(&clock), &clock);
  EXPECT_EQ(audio.load(file, "blocks.mka"), nullptr);
  EXPECT_EQ(unusableWhy(file), "refused: 72000 s of sound is more than " +
                                   std::to_string(std::filesystem::file_size(file)) +
                                   " bytes hold");
}
