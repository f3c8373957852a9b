// Sound through SDL2_mixer, heard through the disk audio driver, which writes what it plays.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <mutex>
#include <numbers>

#include "engine/codecs/codecs.h"
#include "engine/headless/headless.h"
#include "engine/sdl/sdl_mixer.h"
#include "engine/sound/sound_file.h"
#include "test_support.h"
#include "tools/assetgen/mp3_file.h"
#include "wav_bytes.h"

using namespace engine;

namespace {

constexpr int kRate = 44100;
constexpr double kToneMs = 150, kGapMs = 100;
// Far above any wait for the device, however loaded the machine.
constexpr std::chrono::seconds kDeadline{60};

// A mono 16-bit WAV: `lead` ms of silence, then `bursts` times a 440 Hz tone and silence.
void writeTone(const std::string& path, int bursts = 1, double leadMs = 0) {
  const auto toneFrames = int(kRate * kToneMs / 1000), gapFrames = int(kRate * kGapMs / 1000);
  const auto leadFrames = int(kRate * leadMs / 1000);
  const auto frames = leadFrames + bursts * (toneFrames + gapFrames);
  std::string samples;
  for (int i = 0; i < frames; ++i) {
    const int inBurst = (i - leadFrames) % (toneFrames + gapFrames);
    double s = i >= leadFrames && inBurst < toneFrames
                   ? 0.5 * std::sin(2 * std::numbers::pi * 440 * inBurst / kRate)
                   : 0;
    samples += wavbytes::le16(std::uint16_t(std::int16_t(std::lround(s * 32767))));
  }
  std::ofstream(path, std::ios::binary) << wavbytes::mono(kRate, 16, samples);
}

// Loudness of what the disk driver wrote, in 5 ms windows (peak of 16-bit stereo samples).
std::vector<int> windowPeaks(const std::string& path, int freq, int channels) {
  std::ifstream f(path, std::ios::binary);
  std::vector<char> raw((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  const std::size_t perWindow = std::size_t(freq / 200) * channels;
  std::vector<int> peaks;
  const auto* samples = reinterpret_cast<const std::int16_t*>(raw.data());
  const std::size_t n = raw.size() / 2;
  for (std::size_t start = 0; start + perWindow <= n; start += perWindow) {
    int peak = 0;
    for (std::size_t i = start; i < start + perWindow; ++i)
      peak = std::max(peak, std::abs(int(samples[i])));
    peaks.push_back(peak);
  }
  return peaks;
}

struct Stretch {
  int firstWindow, windows;
};

// Runs of loud windows.
std::vector<Stretch> loudStretches(const std::vector<int>& peaks, int threshold) {
  std::vector<Stretch> out;
  for (int i = 0; i < int(peaks.size()); ++i) {
    if (peaks[std::size_t(i)] <= threshold) continue;
    if (!out.empty() && out.back().firstWindow + out.back().windows == i)
      ++out.back().windows;
    else
      out.push_back({i, 1});
  }
  return out;
}

}  // namespace

// Every case twice: the tone decoded whole, and streamed (the limit lowered below its length).
class DiskAudio : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (GetParam()) setLongestWholeSoundMs(100);
    openDisk();
  }
  void openDisk() {
    closeMixer();  // another test of this process may have opened the dummy driver
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", dir.file("out.raw").c_str(), 1);
    bool silent = true;
    ASSERT_TRUE(openMixer(false, &silent));
    ASSERT_FALSE(silent) << "the disk driver did not open";
    Uint16 format = 0;
    ASSERT_TRUE(Mix_QuerySpec(&freq, &format, &channels));
    ASSERT_EQ(format, AUDIO_S16LSB);
    writeTone(dir.file("tone.wav"));
  }
  void TearDown() override {
    setLongestWholeSoundMs(kLongestWholeSoundMs);
    closeMixer();
    unsetenv("SDL_DISKAUDIOFILE");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }

  // Plays until the channel is done, as the frame loop would, then until the device has played
  // some silence after it.
  void playThrough(Audio& audio, int channel) {
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    while (audio.inUse(channel) && std::chrono::steady_clock::now() < deadline) {
      SDL_Delay(10);
      clock += 10'000;
      audio.update(clock);
    }
    EXPECT_FALSE(audio.inUse(channel)) << "the channel never ended";
    EXPECT_TRUE(waitHeard([](const std::vector<int>& peaks, const std::vector<Stretch>& loud) {
      return !loud.empty() &&
             int(peaks.size()) >= loud.back().firstWindow + loud.back().windows + 6;
    })) << "the device never played the end";
  }

  // Waits until what the device wrote so far (its 5 ms windows and their loud stretches) is as
  // `heard` wants; false past a deadline far above any wait of these tests.
  bool waitHeard(
      const std::function<bool(const std::vector<int>&, const std::vector<Stretch>&)>& heard) {
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    for (;;) {
      const auto peaks = windowPeaks(dir.file("out.raw"), freq, channels);
      if (heard(peaks, loudStretches(peaks, 2000))) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      SDL_Delay(2);
    }
  }

  // What the device played, in 5 ms windows; closing the mixer flushes the file.
  std::vector<int> heardPeaks() {
    closeMixer();
    return windowPeaks(dir.file("out.raw"), freq, channels);
  }
  std::vector<Stretch> heard() { return loudStretches(heardPeaks(), 2000); }

  SoundHandle loadTone(Audio& audio, const std::string& file = "tone.wav") {
    SoundHandle tone = audio.load(dir.file(file), "tone");
    if (tone) {
      EXPECT_EQ(tone->streamed, GetParam());
    }
    return tone;
  }

  TempDir dir;
  int freq = 0, channels = 0;
  Micros clock = 0;
};

TEST_P(DiskAudio, LoopCountPlaysTheSoundThatManyTimesMore) {
  for (int loops : {0, 1, 2}) {
    SCOPED_TRACE("loops " + std::to_string(loops));
    if (loops > 0) openDisk();
    Audio audio(std::make_unique<sdl::SdlMixer>(), &clock);
    SoundHandle tone = loadTone(audio);
    ASSERT_TRUE(tone);
    EXPECT_NEAR(tone->lengthMs, kToneMs + kGapMs, 1);
    ASSERT_EQ(audio.play(3, tone, loops), 3);
    EXPECT_TRUE(audio.inUse(3));
    playThrough(audio, 3);
    const auto stretches = heard();
    ASSERT_EQ(stretches.size(), std::size_t(loops + 1));
    for (const auto& s : stretches) EXPECT_NEAR(s.windows * 5, kToneMs, 10);
    for (std::size_t i = 1; i < stretches.size(); ++i)
      EXPECT_NEAR((stretches[i].firstWindow - stretches[i - 1].firstWindow) * 5, kToneMs + kGapMs,
                  10);
  }
}

TEST_P(DiskAudio, FadeInAndChannelVolume) {
  Audio audio(std::make_unique<sdl::SdlMixer>(), &clock);
  SoundHandle tone = loadTone(audio);
  ASSERT_TRUE(tone);
  audio.setVolume(5, 0.5);
  audio.play(5, tone, 1, 100);
  playThrough(audio, 5);
  const auto peaks = heardPeaks();
  // A low threshold finds where the fade begins.
  const auto stretches = loudStretches(peaks, 100);
  ASSERT_EQ(stretches.size(), 2u);
  auto peakOf = [&](const Stretch& s, int from, int count) {
    int p = 0;
    for (int i = s.firstWindow + from; i < s.firstWindow + from + count; ++i)
      p = std::max(p, peaks[std::size_t(i)]);
    return p;
  };
  // The tone peaks at half scale, the channel plays it at half that.
  const int full = 32767 / 4;
  const Stretch& first = stretches[0];
  const Stretch& second = stretches[1];
  EXPECT_LT(peakOf(first, 0, 4), full / 2) << "the first 20 ms are still fading in";
  EXPECT_NEAR(peakOf(first, 22, 6), full, full / 10) << "faded in after 100 ms";
  EXPECT_NEAR(peakOf(second, 0, 4), full, full / 10) << "the second pass does not fade";
}

// A volume set while a sound fades in waits for the fade's end, which only a frame's audio step
// sees: until then frames must keep coming, and after it the page is still.
TEST_P(DiskAudio, AVolumeSetWhileFadingInKeepsFramesComingUntilTheFadeEnds) {
  Backend backend;
  backend.mixer = std::make_unique<sdl::SdlMixer>();
  backend.system = std::make_unique<headless::HeadlessSystem>(SystemInfo{}, Folders{});
  Engine e(std::move(backend));
  SoundHandle tone = loadTone(e.audio());
  ASSERT_TRUE(tone);
  constexpr double kFadeMs = 200;
  ASSERT_EQ(e.audio().play(2, tone, -1, kFadeMs), 2);
  e.audio().setVolume(2, 0.5);
  EXPECT_EQ(e.nextWork(), e.now()) << "fading in";
  // The fade's end is the mixer's: until it tells so, frames keep coming.
  const auto deadline = std::chrono::steady_clock::now() + kDeadline;
  bool still = false;
  while (!still && std::chrono::steady_clock::now() < deadline) {
    SDL_Delay(10);
    e.advanceTo(e.now() + 10'000);
    still = !e.nextWork();
    // Asked after the engine was: a fade seen now was on when it answered.
    if (Mix_FadingChannel(2) == MIX_FADING_IN) {
      ASSERT_FALSE(still) << "still while fading in";
    }
  }
  EXPECT_TRUE(still) << "never still";
  EXPECT_EQ(Mix_Volume(2, -1), MIX_MAX_VOLUME / 2) << "the volume set while fading";
  EXPECT_TRUE(e.audio().inUse(2));
}

TEST_P(DiskAudio, RewindWhilePausedRestartsOnResume) {
  Audio audio(std::make_unique<sdl::SdlMixer>(), &clock);
  SoundHandle tone = loadTone(audio);
  ASSERT_TRUE(tone);
  audio.play(1, tone, 0);
  ASSERT_TRUE(waitHeard([](const std::vector<int>&, const std::vector<Stretch>& loud) {
    return !loud.empty() && loud[0].windows >= 4;
  })) << "the tone was never heard";
  audio.pause(1);
  audio.rewind(1);
  // The pause heard: the device writes on, in silence.
  int pausedAt = 0;
  ASSERT_TRUE(waitHeard([&](const std::vector<int>& peaks, const std::vector<Stretch>& loud) {
    pausedAt = loud.empty() ? 0 : loud[0].firstWindow + loud[0].windows;
    return loud.size() == 1 && int(peaks.size()) >= pausedAt + 12;
  })) << "the pause was never heard";
  audio.update(clock);
  EXPECT_TRUE(audio.paused(1));
  audio.resume(1);
  playThrough(audio, 1);
  const auto stretches = heard();
  ASSERT_EQ(stretches.size(), 2u) << "a pause, then the whole tone again";
  EXPECT_GE(stretches[0].windows * 5, 20);
  EXPECT_GE(stretches[1].firstWindow, pausedAt + 12) << "nothing heard while paused";
  EXPECT_NEAR(stretches[1].windows * 5, kToneMs, 10);
  audio.release(tone);
  EXPECT_FALSE(tone->data);
}

TEST_P(DiskAudio, ASoundLongerThanItsHeadPlaysWholeAfterARewind) {
  // 200 ms of silence first: a rewind inside a burst leaves it apart from the new start.
  constexpr int kBursts = 10;
  writeTone(dir.file("long.wav"), kBursts, 200);
  if (GetParam()) setLongestWholeSoundMs(1000);
  Audio audio(std::make_unique<sdl::SdlMixer>(), &clock);
  SoundHandle tone = loadTone(audio, "long.wav");
  ASSERT_TRUE(tone);
  EXPECT_NEAR(tone->lengthMs, 200 + kBursts * (kToneMs + kGapMs), 1);
  audio.play(2, tone, 0);
  ASSERT_TRUE(waitHeard([](const std::vector<int>&, const std::vector<Stretch>& loud) {
    return loud.size() >= 2;
  })) << "no burst heard";
  audio.update(clock);
  audio.rewind(2);
  playThrough(audio, 2);
  const auto stretches = heard();
  ASSERT_GT(stretches.size(), std::size_t(kBursts)) << "some bursts before the rewind";
  // After it, every burst, past the head too, in its place.
  const std::vector<Stretch> last(stretches.end() - kBursts, stretches.end());
  for (const auto& s : last) EXPECT_NEAR(s.windows * 5, kToneMs, 10);
  for (std::size_t i = 1; i < last.size(); ++i)
    EXPECT_NEAR((last[i].firstWindow - last[i - 1].firstWindow) * 5, kToneMs + kGapMs, 10);
}

INSTANTIATE_TEST_SUITE_P(Sound, DiskAudio, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) {
                           return p.param ? "Streamed" : "Whole";
                         });

// An MP3 tone: `bursts` times 150 ms of 440 Hz and 100 ms of silence, mono or stereo.
std::string writeToneMp3(TempDir& dir, const std::string& name, bool stereo, int bursts = 1) {
  const auto toneFrames = std::size_t(kRate * kToneMs / 1000);
  const auto period = toneFrames + std::size_t(kRate * kGapMs / 1000);
  std::vector<float> samples(period * std::size_t(bursts));
  for (std::size_t i = 0; i < samples.size(); ++i)
    if (i % period < toneFrames)
      samples[i] = float(0.5 * std::sin(2 * std::numbers::pi * 440 * double(i % period) / kRate));
  const std::string path = dir.file(name);
  const std::string error =
      stereo ? assetgen::writeStereoMp3(path, samples) : assetgen::writeMp3(path, samples);
  EXPECT_EQ(error, "");
  return path;
}

TEST_P(DiskAudio, AnMp3ToneIsHeardAsItsWaveIs) {
  writeToneMp3(dir, "tone.mp3", true, 2);
  Audio audio(std::make_unique<sdl::SdlMixer>(), &clock);
  SoundHandle tone = loadTone(audio, "tone.mp3");
  ASSERT_TRUE(tone);
  EXPECT_NEAR(tone->lengthMs, 2 * (kToneMs + kGapMs), 1);
  ASSERT_EQ(audio.play(4, tone, 0), 4);
  playThrough(audio, 4);
  const auto stretches = heard();
  ASSERT_EQ(stretches.size(), 2u);
  // The encoding rings a little past the tone's edges.
  for (const auto& s : stretches) EXPECT_NEAR(s.windows * 5, kToneMs, 20);
  EXPECT_NEAR((stretches[1].firstWindow - stretches[0].firstWindow) * 5, kToneMs + kGapMs, 10);
}

// Sound lengths are in the trace: a whole MP3 keeps the length the mixer's own loader gives it.
TEST(WholeSound, AnMp3HasTheLengthOfTheMixersOwnLoader) {
  TempDir dir;
  ASSERT_TRUE(openMixer(true));
  for (bool stereo : {false, true}) {
    for (int bursts : {1, 7}) {
      SCOPED_TRACE(std::string(stereo ? "stereo " : "mono ") + std::to_string(bursts));
      const std::string path = writeToneMp3(dir, "t.mp3", stereo, bursts);
      SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
      Mix_Chunk* theirs = Mix_LoadWAV_RW(rw, 1);
      ASSERT_TRUE(theirs);
      Sound ours;
      ours.path = path;
      ASSERT_TRUE(readSound(ours));
      ASSERT_FALSE(ours.streamed);
      EXPECT_EQ(static_cast<const PcmSound*>(ours.data.get())->samples.size(), theirs->alen);
      Mix_FreeChunk(theirs);
    }
  }
}

// The mixer's thread holds its lock while it mixes; a sound decoded on a worker meanwhile must
// not wait for it, or every play and the device itself would stall for the whole decode.
TEST(WholeSound, DecodesWhileTheMixerHoldsItsLock) {
  TempDir dir;
  const std::string path = writeToneMp3(dir, "t.mp3", true, 20);
  ASSERT_TRUE(openMixer(true));
  struct Hold {
    std::mutex m;
    std::condition_variable cv;
    bool inside = false, release = false, timedOut = false;
  } hold;
  // Runs on the mixer's thread, inside its lock, until released.
  Mix_SetPostMix(
      [](void* h, Uint8*, int) {
        auto& held = *static_cast<Hold*>(h);
        std::unique_lock lock(held.m);
        if (held.release) return;
        held.inside = true;
        held.cv.notify_all();
        if (!held.cv.wait_for(lock, std::chrono::seconds(20), [&] { return held.release; }))
          held.timedOut = held.release = true;
      },
      &hold);
  {
    std::unique_lock lock(hold.m);
    hold.cv.wait(lock, [&] { return hold.inside; });
  }
  Sound sound;
  sound.path = path;
  const bool read = readSound(sound);
  {
    std::lock_guard lock(hold.m);
    EXPECT_FALSE(hold.timedOut) << "the decode waited for the mixer";
    hold.release = true;
  }
  hold.cv.notify_all();
  Mix_SetPostMix(nullptr, nullptr);
  EXPECT_TRUE(read);
  EXPECT_NEAR(sound.lengthMs, 20 * (kToneMs + kGapMs), 1);
}

// The headless trace plays a long sound by the length the window plays it.
TEST(LongSound, HasTheSameLengthOnBothBackends) {
  TempDir dir;
  writeTone(dir.file("long.wav"), 8);
  std::vector<float> samples(std::size_t(assetgen::kSoundRate) * 3);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = float(0.3 * std::sin(2 * std::numbers::pi * 440 * double(i) / kRate));
  ASSERT_EQ(assetgen::writeStereoMp3(dir.file("long.mp3"), samples), "");
  struct Limit {
    Limit() { setLongestWholeSoundMs(1000); }
    ~Limit() { setLongestWholeSoundMs(kLongestWholeSoundMs); }
  } limit;
  ASSERT_TRUE(openMixer(true));
  Micros clock = 0;
  Audio window(std::make_unique<sdl::SdlMixer>(), &clock);
  Audio headless(std::make_unique<headless::HeadlessMixer>(&clock), &clock);
  for (const char* file : {"long.wav", "long.mp3"}) {
    SCOPED_TRACE(file);
    SoundHandle a = window.load(dir.file(file), file);
    SoundHandle b = headless.load(dir.file(file), file);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->streamed && b->streamed);
    EXPECT_EQ(a->lengthMs, b->lengthMs);
    EXPECT_NEAR(a->lengthMs, file == std::string("long.wav") ? 2000 : 3000, 60);
  }
}
