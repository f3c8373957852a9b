// A sound file whose info frame claims less than it plays: a whole decode stops at the longest
// sound kept whole, and the sound is streamed for the length its packets tell, the same on both
// backends. One that claims more than its bytes can hold is refused.
#include <gtest/gtest.h>

#include <filesystem>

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
  struct Limit {
    Limit() { setLongestWholeSoundMs(2000); }
    ~Limit() { setLongestWholeSoundMs(kLongestWholeSoundMs); }
  } limit;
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
