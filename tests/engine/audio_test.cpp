/*
 * Drives the engine's audio through a headless engine and mixer: tests write small WAV files, load
 * and play them on numbered channels, move the clock by hand, then compare the channel state seen
 * by `audio` with the level and position reported by `mixer`. The fixture tests share one pattern,
 * where `sound` makes the file and the handle and `at` moves time to a chosen point. Tests near
 * the end turn to the cache behind loading: one decoded copy shared between loads, a byte budget,
 * and streaming of long sounds. The last two use `SoundCache` directly with a mixer that counts
 * decodes, so a cache hit shows as an unchanged count.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <new>
#include <string>
#include <vector>

#include "engine/assets/resource_path.h"
#include "engine/headless/headless.h"
#include "engine/pictures/picture.h"
#include "test_files.h"

namespace {

using engine::millis;
using engine::SoundHandle;

class AudioTest : public ::testing::Test {
 protected:
  // Must stay the first member: the three references below are bound from it, and members are
  // initialised in declaration order.
  engine::headless::HeadlessEngine h = engine::headless::makeHeadlessEngine({}, {});
  engine::Engine& e = *h.engine;
  engine::Audio& audio = e.audio();
  engine::headless::HeadlessMixer& mixer = *h.mixer;
  engine::testing::TempDir dir;

  // Writes the file anew on each call and then loads it, with the file name doubling as the label.
  SoundHandle sound(const std::string& name, int ms) {
    engine::testing::writeWav(dir.file(name), ms);
    return audio.load(dir.file(name), name);
  }
  // Takes an absolute time since the start, not a step: `at(500)` followed by `at(780)` moves on
  // by 280 ms.
  void at(double ms) { e.advanceTo(millis(ms)); }
};

TEST_F(AudioTest, LoadsAWholeFileWithItsLength) {
  std::vector<std::string> lines;
  e.trace = [&](const std::string& line) { lines.push_back(line); };
  SoundHandle s = sound("beep.wav", 200);
  ASSERT_NE(s, nullptr);
  EXPECT_NEAR(s->lengthMs, 200, 0.1);
  EXPECT_EQ(s->label, "beep.wav");
  // Comparing the whole vector also proves that the load traced nothing else.
  EXPECT_EQ(lines, std::vector<std::string>{"audio load beep.wav"});
}

// With `create` false no file is written and `bytes` is ignored, which is what separates "missing"
// from "empty". GoogleTest finds `PrintTo` through the type and names the case by `what`.
struct BadFileCase {
  const char* what;
  std::string bytes;
  bool create;
  friend void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.what; }
};

class AudioBadFileTest : public AudioTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(AudioBadFileTest, UnreadableFileLoadsAsNothing) {
  const BadFileCase& c = GetParam();
  const std::string path = dir.file("bad.wav");
  if (c.create) engine::testing::writeBytes(path, c.bytes);
  EXPECT_EQ(audio.load(path, "bad.wav"), nullptr) << c.what;
  // A failed load can be handed straight to `play`: a null sound gives 0, the result for nothing
  // played.
  EXPECT_EQ(audio.play(1, nullptr, 0), 0);
}

// The cut header needs its explicit length of 16: it holds zero bytes, and a string built from the
// bare literal would end at the first one, after five bytes.
INSTANTIATE_TEST_SUITE_P(
    Audio, AudioBadFileTest,
    ::testing::Values(BadFileCase{"missing", "", false}, BadFileCase{"empty", "", true},
                      BadFileCase{"not a sound", "this is no sound at all", true},
                      BadFileCase{"short text", "not a sound", true},
                      BadFileCase{"cut header", std::string("RIFF\x24\0\0\0WAVEfmt ", 16), true}));

struct LoopCase {
  int loops;
  // For the 100 ms sound this is (loops + 1) * 100, so 4 loops end at 500.
  double inUseUntilMs;  // -1: forever
  friend void PrintTo(const LoopCase& c, std::ostream* os) { *os << "loops " << c.loops; }
};

class AudioLoopTest : public AudioTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(AudioLoopTest, LoopCountNPlaysNPlusOneTimes) {
  const LoopCase& c = GetParam();
  SoundHandle s = sound("beep.wav", 100);
  ASSERT_EQ(audio.play(4, s, c.loops), 4);
  if (c.inUseUntilMs < 0) {
    // Time for 600 passes of the 100 ms sound.
    at(60'000);
    EXPECT_TRUE(audio.inUse(4));
    return;
  }
  // Checks 20 ms either side of the expected end: for 2 loops, still in use at 280 and free at
  // 320.
  at(c.inUseUntilMs - 20);
  EXPECT_TRUE(audio.inUse(4)) << c.loops;
  EXPECT_EQ(audio.soundOn(4), s);
  at(c.inUseUntilMs + 20);
  EXPECT_FALSE(audio.inUse(4)) << c.loops;
  EXPECT_EQ(audio.soundOn(4), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Audio, AudioLoopTest,
                         ::testing::Values(LoopCase{0, 100}, LoopCase{1, 200}, LoopCase{2, 300},
                                           LoopCase{4, 500}, LoopCase{-1, -1}));

TEST_F(AudioTest, NewSoundOnABusyChannelReplacesTheOld) {
  SoundHandle a = sound("a.wav", 1000);
  SoundHandle b = sound("b.wav", 300);
  audio.play(2, a, 0);
  at(500);
  audio.play(2, b, 0);
  EXPECT_EQ(audio.soundOn(2), b);
  // The position belongs to the new sound and starts from zero, not from the 500 ms already played
  // on this channel.
  EXPECT_EQ(mixer.playedMs(2), 0);
  // `b` started at 500 and lasts 300 ms, so it ends at 800; `a` alone would have run until 1000.
  at(780);
  EXPECT_TRUE(audio.inUse(2));
  at(820);  // b has ended, and a does not come back
  EXPECT_FALSE(audio.inUse(2));
}

TEST_F(AudioTest, ChannelKeepsItsVolumeAcrossPlays) {
  SoundHandle a = sound("a.wav", 100);
  SoundHandle b = sound("b.wav", 100);
  audio.setVolume(3, 0.5);
  audio.play(3, a, 0);
  EXPECT_EQ(mixer.level(3), 0.5);
  // By 200 the first play has ended, so the next one starts on a free channel, while the play of
  // `b` after it replaces a sound still running. The volume holds in both cases.
  at(200);
  audio.play(3, a, 0);
  EXPECT_EQ(mixer.level(3), 0.5);
  audio.play(3, b, 0);
  EXPECT_EQ(mixer.level(3), 0.5);
  EXPECT_EQ(audio.volume(3), 0.5);
  EXPECT_EQ(audio.volume(4), 1);
  audio.setVolume(3, 7);  // clamped
  EXPECT_EQ(audio.volume(3), 1);
}

TEST_F(AudioTest, MasterVolumeScalesEveryChannel) {
  SoundHandle a = sound("a.wav", 100);
  audio.setVolume(1, 0.8);
  audio.play(1, a, -1);
  audio.setMasterVolume(0.5);
  // 0.8 * 0.5, compared with a tolerance because the product is floating point.
  EXPECT_NEAR(mixer.level(1), 0.4, 1e-12);
  audio.setMasterVolume(0);
  EXPECT_EQ(mixer.level(1), 0);
  // Silence does not end a sound: the channel stays taken at level 0.
  EXPECT_TRUE(audio.inUse(1));
}

TEST_F(AudioTest, ReleaseWhilePlayingHaltsItsChannelsFirst) {
  SoundHandle a = sound("a.wav", 100);
  SoundHandle b = sound("b.wav", 100);
  audio.play(2, a, -1);
  audio.play(5, a, -1);
  audio.play(6, b, -1);
  audio.release(a);
  EXPECT_FALSE(audio.inUse(2));
  EXPECT_FALSE(audio.inUse(5));
  EXPECT_TRUE(audio.inUse(6));
  // The handle itself remains valid after a release; it is the sound's data that is gone.
  EXPECT_EQ(a->data, nullptr);
  EXPECT_EQ(audio.play(2, a, 0), 0);  // a released sound plays nowhere
  at(1000);
  EXPECT_TRUE(audio.inUse(6));
}

TEST_F(AudioTest, PauseHoldsTheChannelAndResumeGoesOn) {
  SoundHandle a = sound("a.wav", 100);
  audio.play(1, a, 0);
  at(50);
  audio.pause(1);
  EXPECT_TRUE(audio.paused(1));
  at(5000);
  EXPECT_TRUE(audio.inUse(1));
  EXPECT_EQ(mixer.level(1), 1);
  // Only the 50 ms before the pause count, not the 4950 ms spent paused.
  EXPECT_NEAR(mixer.playedMs(1), 50, 1e-9);
  audio.resume(1);
  EXPECT_FALSE(audio.paused(1));
  // 50 ms were left at the resume at 5000, so the end falls at 5050, between the two checks.
  at(5030);
  EXPECT_TRUE(audio.inUse(1));
  at(5070);
  EXPECT_FALSE(audio.inUse(1));
}

TEST_F(AudioTest, RewindStartsTheSoundOver) {
  SoundHandle a = sound("a.wav", 100);
  audio.play(1, a, 0);
  at(60);
  audio.rewind(1);
  EXPECT_EQ(mixer.playedMs(1), 0);
  // The rewind at 60 moves the end from 100 to 160, so 140 is past the old end and 180 past the
  // new one.
  at(140);
  EXPECT_TRUE(audio.inUse(1));
  at(180);
  EXPECT_FALSE(audio.inUse(1));
}

TEST_F(AudioTest, RewindOfAPausedChannelStaysPaused) {
  SoundHandle a = sound("a.wav", 100);
  audio.play(1, a, 0);
  at(60);
  audio.pause(1);
  audio.rewind(1);
  EXPECT_EQ(mixer.playedMs(1), 0);
  EXPECT_TRUE(audio.paused(1));
}

TEST_F(AudioTest, StopFreesTheChannel) {
  SoundHandle a = sound("a.wav", 100);
  audio.play(1, a, -1);
  audio.pause(1);
  audio.stop(1);
  EXPECT_FALSE(audio.inUse(1));
  // Stopping clears the pause as well, so the mark does not linger on the freed channel.
  EXPECT_FALSE(audio.paused(1));
  EXPECT_EQ(audio.soundOn(1), nullptr);
}

TEST_F(AudioTest, FadeInRisesFromSilenceToTheVolume) {
  SoundHandle a = sound("a.wav", 100);
  audio.setVolume(7, 0.8);
  // Loops without end because the 500 ms fade outlasts the 100 ms sound.
  audio.play(7, a, -1, 500);
  EXPECT_EQ(mixer.level(7), 0);
  std::vector<double> levels;
  for (double ms : {100.0, 250.0, 400.0, 500.0, 800.0}) {
    at(ms);
    levels.push_back(mixer.level(7));
  }
  // The rise is linear, 0.8 * ms / 500: 100 ms gives 0.16 and 400 ms gives 0.64. From 500 ms on it
  // stays at the channel's volume.
  EXPECT_NEAR(levels[0], 0.16, 1e-9);
  EXPECT_NEAR(levels[1], 0.4, 1e-9);
  EXPECT_NEAR(levels[2], 0.64, 1e-9);
  EXPECT_NEAR(levels[3], 0.8, 1e-9);
  EXPECT_NEAR(levels[4], 0.8, 1e-9);
}

TEST_F(AudioTest, WithoutFadeInTheVolumeIsThereAtOnce) {
  SoundHandle a = sound("a.wav", 100);
  audio.setVolume(7, 0.8);
  audio.play(7, a, 0);
  EXPECT_EQ(mixer.level(7), 0.8);
}

TEST_F(AudioTest, ChannelsOutsideOneTo32AreRefused) {
  SoundHandle a = sound("a.wav", 100);
  for (int ch : {0, -1, 33}) {
    EXPECT_EQ(audio.play(ch, a, 0), 0) << ch;
    EXPECT_FALSE(audio.inUse(ch)) << ch;
    // These calls return nothing to check; they must simply come back without harm for a channel
    // out of range.
    audio.setVolume(ch, 0.5);
    audio.pause(ch);
    audio.resume(ch);
    audio.rewind(ch);
    audio.stop(ch);
  }
  EXPECT_EQ(audio.play(32, a, 0), 32);
  EXPECT_EQ(audio.play(1, a, 0), 1);
}

}  // namespace

TEST_F(AudioTest, AFileIsDecodedOnceForEveryLoadUntilItChanges) {
  SoundHandle a = sound("beep.wav", 200);
  SoundHandle b = audio.load(dir.file("beep.wav"), "beep.wav");
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b) << "each load is a sound of its own";
  EXPECT_EQ(a->data, b->data) << "sharing one decoded copy";
  EXPECT_EQ(audio.cache().size(), 1u);
  // Releasing one load stops its channel only.
  audio.play(1, a, 0);
  audio.play(2, b, 0);
  audio.release(a);
  EXPECT_FALSE(audio.inUse(1));
  EXPECT_TRUE(audio.inUse(2));
  // The file is written again (a new recording): the next load decodes it, told by its size
  // even where its time stamp is the old one (a copy that keeps its times, a coarse clock).
  struct stat before {};
  // Taken before the rewrite, since writing the file changes its modification time.
  ASSERT_EQ(::stat(dir.file("beep.wav").c_str(), &before), 0);
  engine::testing::writeWav(dir.file("beep.wav"), 500);
  // The first entry leaves the access time alone, the second puts the old modification time back.
  // Only the size, 500 ms of samples against 200, then tells the files apart.
  const struct timespec times[2] = {{0, UTIME_OMIT}, before.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, dir.file("beep.wav").c_str(), times, 0), 0);
  SoundHandle c = audio.load(dir.file("beep.wav"), "beep.wav");
  ASSERT_TRUE(c);
  EXPECT_NEAR(c->lengthMs, 500, 0.1);
  // The sound loaded earlier keeps its old length: a new decode does not alter handles already
  // given out.
  EXPECT_NEAR(b->lengthMs, 200, 0.1);
}

TEST_F(AudioTest, SoundsNobodyHoldsGoOverTheBudget) {
  SoundHandle held = sound("held.wav", 100);
  // The returned handle is dropped at once, yet the entry stays cached while the budget allows.
  sound("loose.wav", 100);
  EXPECT_EQ(audio.cache().size(), 2u);
  // A picture shown on the page alone fills the budget (the headless mixer keeps no samples of
  // its own): the one ledger counts it with the sounds.
  engine::Picture pixels;
  pixels.width = pixels.height = 4;
  pixels.rgba.assign(pixels.bytes(), 0);
  ASSERT_TRUE(engine::savePngFile(pixels, dir.file("shown.png")));
  engine::PictureHandle shown = e.pictures().get(dir.file("shown.png"));
  // Lowering the budget evicts by itself, with no call to `trim`.
  audio.cache().setBudget(1);
  EXPECT_EQ(audio.cache().size(), 1u) << "held stays";
  held.reset();
  audio.cache().trim();
  EXPECT_EQ(audio.cache().size(), 0u);
}

TEST_F(AudioTest, ASoundLongerThanTheWholeLimitIsStreamedWithItsWholeLength) {
  // The limit is in milliseconds and inclusive: 1500 is streamed, 1000 is decoded whole.
  engine::testing::LongestWholeSound limit(1000);
  std::vector<std::string> lines;
  e.trace = [&](const std::string& line) { lines.push_back(line); };
  SoundHandle s = sound("long.wav", 1500);
  ASSERT_NE(s, nullptr) << "taken, not left out";
  EXPECT_TRUE(s->streamed);
  EXPECT_NEAR(s->lengthMs, 1500, 0.1);
  EXPECT_EQ(lines, std::vector<std::string>{"audio load long.wav"}) << "nothing on the console";
  // It plays by its length like any sound: loops 1 is two passes, a pause holds its place, a
  // rewind starts it again.
  audio.play(3, s, 1);
  at(1000);
  audio.pause(3);
  at(2000);
  EXPECT_TRUE(audio.paused(3));
  audio.resume(3);
  // Two passes make 3000 ms. 1000 were played before the pause and 1990 since the resume at 2000,
  // so 2990 are done; the position counts across passes rather than within one.
  at(3990);
  EXPECT_TRUE(audio.inUse(3));
  EXPECT_NEAR(mixer.playedMs(3), 2990, 1);
  audio.rewind(3);
  // The rewind at 3990 brings back both passes, so the end moves to 6990.
  at(6980);
  EXPECT_TRUE(audio.inUse(3));
  at(7010);
  EXPECT_FALSE(audio.inUse(3));
  // At the limit it is decoded whole.
  SoundHandle atLimit = sound("limit.wav", 1000);
  ASSERT_NE(atLimit, nullptr);
  EXPECT_FALSE(atLimit->streamed);
}

namespace {

// A mixer whose every decoded sound takes 1,000 bytes, for the cache's budget.
class WeighingMixer : public engine::Mixer {
 public:
  // Lets a test tell a cache hit from a miss: a hit leaves it unchanged.
  int decodes = 0;
  bool decode(engine::Sound& s) override {
    ++decodes;
    s.lengthMs = 100;
    s.data = std::make_shared<int>(0);
    return true;
  }
  std::size_t bytesOf(const engine::Sound&) const override { return 1000; }
  void play(int, const engine::Sound&, int, double) override {}
  void halt(int) override {}
  void pause(int) override {}
  void resume(int) override {}
  void rewind(int) override {}
  void setVolume(int, double) override {}
  void setMasterVolume(double) override {}
  bool playing(int) const override { return false; }
  void update(engine::Micros) override {}
  void release(engine::Sound&) override {}
};

}  // namespace

// A sound whose samples find no memory is a file the book cannot use, told as such and not
// decoded again while it is as it was.
TEST(SoundCache, ASoundWithNoMemoryForItsSamplesIsUnusable) {
  struct NoMemory : WeighingMixer {
    bool decode(engine::Sound&) override {
      // Counted before the throw, so failed attempts show up too.
      ++decodes;
      throw std::bad_alloc();
    }
  } mixer;
  engine::testing::TempDir dir;
  const std::string path = dir.file("long.wav");
  engine::testing::writeWav(path, 100);
  engine::SoundCache cache(mixer);
  // Each round uses a fresh `Sound`, so the second refusal cannot come from anything left in the
  // first.
  for (int i = 0; i < 2; ++i) {
    engine::Sound s;
    s.path = path;
    EXPECT_FALSE(cache.fill(s));
  }
  EXPECT_EQ(engine::unusableWhy(path), "cannot be decoded: out of memory");
  EXPECT_EQ(mixer.decodes, 1);
}

TEST(SoundCache, WhatTheNextPagesWantGoesLastOverTheBudget) {
  engine::testing::TempDir dir;
  WeighingMixer mixer;
  engine::SoundCache cache(mixer);
  // Room for two sounds of 1000 bytes; a third makes 3000 and forces one out.
  cache.setBudget(2500);
  std::vector<std::string> paths;
  for (const char* n : {"a.wav", "b.wav", "c.wav", "d.wav"}) {
    paths.push_back(dir.file(n));
    engine::testing::writeWav(paths.back(), 100);
  }
  // The `Sound` dies on return, so no entry is held by a user and all of them may be evicted.
  auto fill = [&](const std::string& path) {
    engine::Sound s;
    s.path = path;
    return cache.fill(s);
  };
  // Not a pure query: a miss decodes the file and can push another entry out, and a hit counts as
  // a use.
  auto cached = [&](const std::string& path) {
    const int before = mixer.decodes;
    fill(path);
    return mixer.decodes == before;
  };
  ASSERT_TRUE(fill(paths[0]));
  ASSERT_TRUE(fill(paths[1]));
  // `a` is the oldest, but the next pages want it (no worker: nothing is decoded ahead).
  cache.prefetch({paths[0]});
  EXPECT_FALSE(cache.loading());
  ASSERT_TRUE(fill(paths[2]));
  EXPECT_EQ(cache.size(), 2u);
  EXPECT_EQ(cache.bytes(), 2000u);
  EXPECT_TRUE(cached(paths[0])) << "wanted: kept over the older unwanted `b`";
  // A new set replaces the old one: `a` goes now, though used after `c`.
  cache.prefetch({paths[2]});
  ASSERT_TRUE(fill(paths[3]));
  EXPECT_TRUE(cached(paths[2]));
  EXPECT_TRUE(cached(paths[3]));
  // Checked last because this miss loads `a` again, which would disturb the two entries checked
  // above.
  EXPECT_FALSE(cached(paths[0]));
}
