// A streamed play, driven by hand: what the mixer's thread is given, frame by frame.
#include "engine/sound/sound_stream.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/asset_service.h"
#include "engine/assets/resource_path.h"
#include "test_files.h"

namespace {

using engine::LongSound;
using engine::StreamPlay;

constexpr int kRate = 44100;
constexpr int kFileMs = 3000;  // longer than the head, so that the ring is used
constexpr std::int64_t kFileFrames = kRate * kFileMs / 1000;

// Mono 16-bit at the rate of the file: decoding gives back the file's samples exactly.
const engine::StreamFormat kMono{kRate, 1, engine::SampleFormat::S16, 2, 0};

std::int16_t sampleAt(std::int64_t i) {
  return static_cast<std::int16_t>(i % 20011 - 10000);
}

class SoundStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(kFileFrames));
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = sampleAt(std::int64_t(i));
    ASSERT_TRUE(engine::writeWavFile(path, kRate, samples));
  }

  std::shared_ptr<LongSound> open(double lengthMs) {
    return engine::openLongSound(path, lengthMs, kMono);
  }

  // `frames` frames as the mixer asks for them, in pieces of `piece`, the worker feeding
  // before each piece when `feeding`.
  static std::vector<std::int16_t> mix(StreamPlay& play, std::int64_t frames, bool feeding,
                                       std::int64_t piece = 1000) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames));
    for (std::int64_t at = 0; at < frames; at += piece) {
      if (feeding) play.feed();
      const std::int64_t n = std::min(piece, frames - at);
      play.mix(reinterpret_cast<std::uint8_t*>(out.data() + at), static_cast<std::size_t>(n) * 2);
    }
    return out;
  }

  // Where `heard` first differs from the file played from frame `from` (silence past
  // `soundFrames`, the file's samples up to its end); -1 when nowhere.
  static std::int64_t firstWrong(const std::vector<std::int16_t>& heard, std::int64_t from,
                                 std::int64_t soundFrames = kFileFrames) {
    for (std::size_t i = 0; i < heard.size(); ++i) {
      const std::int64_t at = from + std::int64_t(i);
      const std::int16_t want = at < std::min(soundFrames, kFileFrames) ? sampleAt(at) : 0;
      if (heard[i] != want) return std::int64_t(i);
    }
    return -1;
  }

  engine::testing::TempDir dir;
  std::string path = dir.file("long.wav");
};

TEST_F(SoundStreamTest, EveryPassIsTheWholeFileThenTheEndAndSilence) {
  auto sound = open(kFileMs);
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->frames, kFileFrames);
  EXPECT_EQ(sound->headFrames(), kRate * 2) << "two seconds kept at the start";
  StreamPlay play(sound, 1);
  // Pieces that do not divide the pass, so that a pass ends inside one.
  const auto first = mix(play, kFileFrames - 1, true, 777);
  EXPECT_EQ(firstWrong(first, 0), -1);
  EXPECT_FALSE(play.ended());
  const auto across = mix(play, kFileFrames + 1, true, 777);
  EXPECT_EQ(across[0], sampleAt(kFileFrames - 1));
  EXPECT_EQ(firstWrong({across.begin() + 1, across.end()}, 0), -1) << "the second pass";
  EXPECT_TRUE(play.ended()) << "loops 1: two passes";
  EXPECT_FALSE(play.feed()) << "nothing more to decode";
  const auto after = mix(play, 500, true);
  EXPECT_EQ(after, std::vector<std::int16_t>(500, 0));
}

TEST_F(SoundStreamTest, LoopsForeverNeverEnds) {
  auto sound = open(kFileMs);
  ASSERT_NE(sound, nullptr);
  StreamPlay play(sound, -1);
  for (int pass = 0; pass < 3; ++pass) {
    SCOPED_TRACE("pass " + std::to_string(pass));
    EXPECT_EQ(firstWrong(mix(play, kFileFrames, true, 4096), 0), -1);
    EXPECT_FALSE(play.ended());
  }
}

TEST_F(SoundStreamTest, APassLastsTheSoundsLengthWhateverTheFileHolds) {
  struct Case {
    int lengthMs;
    const char* what;
  };
  for (const Case& c : {Case{2500, "cut where the length ends"},
                        Case{3500, "silence after the file's end"}, Case{1500, "head only"}}) {
    SCOPED_TRACE(c.what);
    auto sound = open(c.lengthMs);
    ASSERT_NE(sound, nullptr);
    const std::int64_t frames = std::int64_t(kRate) * c.lengthMs / 1000;
    EXPECT_EQ(sound->frames, frames);
    StreamPlay play(sound, 1);
    EXPECT_EQ(firstWrong(mix(play, frames, true), 0, frames), -1) << "first pass";
    EXPECT_FALSE(play.ended());
    EXPECT_EQ(firstWrong(mix(play, frames, true), 0, frames), -1) << "second pass";
    EXPECT_TRUE(play.ended());
  }
}

TEST_F(SoundStreamTest, WhenDecodingFallsBehindThePlayKeepsItsTime) {
  auto sound = open(kFileMs);
  ASSERT_NE(sound, nullptr);
  StreamPlay play(sound, 0);
  const std::int64_t head = sound->headFrames();
  // The worker has not run: the head plays, then silence where the ring is empty.
  const auto early = mix(play, head + kRate / 2, false);
  EXPECT_EQ(firstWrong({early.begin(), early.begin() + head}, 0), -1);
  EXPECT_EQ(std::vector<std::int16_t>(early.begin() + head, early.end()),
            std::vector<std::int16_t>(kRate / 2, 0));
  // Then it catches up, at the frame the play has reached.
  const auto late = mix(play, kFileFrames - head - kRate / 2, true);
  EXPECT_EQ(firstWrong(late, head + kRate / 2), -1);
  EXPECT_TRUE(play.ended());
}

TEST_F(SoundStreamTest, AFileFoundUnusableSinceIsNotOpenedForAPass) {
  auto sound = open(kFileMs);
  ASSERT_NE(sound, nullptr);
  StreamPlay play(sound, 0);
  engine::markUnusable(path, "cannot be decoded: not a sound");
  // The head, decoded before, plays; the rest of the pass is silence.
  const auto heard = mix(play, kFileFrames, true);
  const std::int64_t head = sound->headFrames();
  EXPECT_EQ(firstWrong({heard.begin(), heard.begin() + head}, 0), -1);
  EXPECT_EQ(std::vector<std::int16_t>(heard.begin() + head, heard.end()),
            std::vector<std::int16_t>(static_cast<std::size_t>(kFileFrames - head), 0));
  EXPECT_TRUE(play.ended());
}

TEST_F(SoundStreamTest, WhatTheStreamDecoderCannotReadIsNoLongSound) {
  engine::testing::writeBytes(dir.file("text.mp3"), std::string(5000, 'x'));
  EXPECT_EQ(engine::openLongSound(dir.file("text.mp3"), kFileMs, kMono), nullptr);
  EXPECT_EQ(engine::openLongSound(dir.file("missing.mp3"), kFileMs, kMono), nullptr);
  ASSERT_EQ(::mkfifo(dir.file("pipe.mp3").c_str(), 0600), 0);
  EXPECT_EQ(engine::openLongSound(dir.file("pipe.mp3"), kFileMs, kMono), nullptr)
      << "without waiting for a writer";
}

TEST_F(SoundStreamTest, TheFeederFillsAPlayAndLetsItGoOnceDropped) {
  auto sound = open(kFileMs);
  ASSERT_NE(sound, nullptr);
  auto play = std::make_shared<StreamPlay>(sound, -1);
  {
    engine::StreamFeeder feeder;
    feeder.add(play);
    EXPECT_EQ(feeder.plays(), 1u);
    play->drop();
  }  // the worker ends with the feeder
  EXPECT_EQ(play.use_count(), 1) << "the worker holds it no more";
}

TEST_F(SoundStreamTest, GivenTheAssetServicesWorkersTheFeederRunsNoThreadOfItsOwn) {
  auto sound = open(kFileMs);
  ASSERT_NE(sound, nullptr);
  auto play = std::make_shared<StreamPlay>(sound, 0);
  engine::AssetService service;
  service.addWorkers(1);
  {
    engine::StreamFeeder feeder;
    feeder.useWorkers(service);
    feeder.add(play);
    EXPECT_EQ(feeder.plays(), 0u);
  }  // the play outlives its feeder: the workers still fill it
  const std::int64_t head = sound->headFrames();
  std::vector<std::int16_t> heard;
  for (int i = 0; i < 1000 && !play->ended(); ++i) {
    // The mixer's thread takes a hundredth of a second at a time, as the workers keep up.
    const auto piece = mix(*play, kRate / 100, false);
    heard.insert(heard.end(), piece.begin(), piece.end());
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(play->ended());
  EXPECT_EQ(firstWrong({heard.begin() + head, heard.end()}, head), -1)
      << "the ring was not filled in time";
  for (int i = 0; i < 200 && play.use_count() > 1; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(play.use_count(), 1) << "fed to its end, it is let go";
}

}  // namespace
