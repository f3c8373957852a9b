// The real decoders on files the size of the book's: a full-screen picture and a 20 s sound.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include <lame/lame.h>

#include "bench/bench_folder.h"
#include "engine/codecs/codecs.h"
#include "engine/pictures/picture.h"
#include "engine/sound/sound_file.h"

namespace {

constexpr int kRate = 44100;
constexpr int kSeconds = 20;

// Files made once per run, removed at exit.
const bench::BenchFolder& benchFolder() {
  static const bench::BenchFolder folder("decode-bench");
  return folder;
}

// A 2048 x 1536 picture that compresses like an illustration: soft gradients, a few flat
// shapes and a little grain.
std::string writePicture() {
  const std::string path = benchFolder().file("page.png");
  // The benchmark library may call a benchmark function several times while it settles the
  // iteration count; later calls reuse the file.
  if (std::filesystem::exists(path)) return path;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2048, 1536, 32, SDL_PIXELFORMAT_RGBA32);
  std::uint32_t seed = 12345;
  auto* px = static_cast<std::uint8_t*>(s->pixels);
  for (int y = 0; y < s->h; ++y) {
    for (int x = 0; x < s->w; ++x) {
      // Unsigned arithmetic wraps at 2^32, and the fixed start repeats the same grain in every
      // run. The top three bits give a grain of 0..7.
      seed = seed * 1664525u + 1013904223u;
      const int grain = int(seed >> 29);
      const bool disc = std::hypot(x - 700, y - 800) < 400 || std::hypot(x - 1500, y - 500) < 250;
      std::uint8_t* p = px + y * s->pitch + x * 4;
      // Integer steps run left to right and stay within a byte: at x = 2047 the gradient is 254 /
      // 2 = 127, and grain lifts it to 134 at most.
      p[0] = std::uint8_t(disc ? 230 : x * 255 / 2048 / 2 + grain);
      p[1] = std::uint8_t(disc ? 120 : y * 255 / 1536 / 2 + 60 + grain);
      p[2] = std::uint8_t(disc ? 40 : 200 - y * 100 / 1536 + grain);
      p[3] = 255;
    }
  }
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  return path;
}

// Stereo 16-bit samples: a melody of plain tones, like an instrument's sound.
std::vector<std::int16_t> melody() {
  // 44100 * 20 * 2 = 1,764,000 values, left and right interleaved.
  std::vector<std::int16_t> out(std::size_t(kRate) * kSeconds * 2);
  const double notes[] = {261.6, 293.7, 329.6, 349.2, 392.0, 440.0, 493.9};
  for (std::size_t i = 0; i < out.size() / 2; ++i) {
    const double t = double(i) / kRate;
    // Four notes a second, going round the seven: at t = 2 s the index is 8 % 7 = 1, so 293.7 Hz.
    const double f = notes[std::size_t(t * 4) % 7];
    // Each note starts at full strength and falls to about 0.3 before the next; the peak of 9000
    // fits 16 bits.
    const double env = 1.0 - std::fmod(t * 4, 1.0) * 0.7;
    const auto v = std::int16_t(std::lround(9000 * env * std::sin(2 * std::numbers::pi * f * t)));
    out[i * 2] = out[i * 2 + 1] = v;
  }
  return out;
}

std::string writeMp3() {
  const std::string path = benchFolder().file("sound.mp3");
  if (std::filesystem::exists(path)) return path;
  auto samples = melody();
  lame_t lame = lame_init();
  lame_set_in_samplerate(lame, kRate);
  lame_set_num_channels(lame, 2);
  lame_set_brate(lame, 128);
  lame_set_quality(lame, 5);
  lame_init_params(lame);
  const int frames = int(samples.size() / 2);
  // LAME's worst-case size for one encode call: 882,000 frames need 1,109,700 bytes.
  std::vector<unsigned char> mp3(std::size_t(1.25 * frames + 7200));
  int n = lame_encode_buffer_interleaved(lame, samples.data(), frames, mp3.data(), int(mp3.size()));
  std::ofstream f(path, std::ios::binary);
  // LAME returns a negative number on error and may return 0 while it still buffers, so only a
  // positive count is written.
  if (n > 0) f.write(reinterpret_cast<const char*>(mp3.data()), n);
  // The encoder holds back the last samples until flushed; without this the sound would lose its
  // end. The buffer is free again, as its bytes are already in the stream.
  n = lame_encode_flush(lame, mp3.data(), int(mp3.size()));
  if (n > 0) f.write(reinterpret_cast<const char*>(mp3.data()), n);
  lame_close(lame);
  return path;
}

void BM_DecodePicture2048x1536(benchmark::State& state) {
  const std::string path = writePicture();
  for (auto _ : state) {
    auto pic = engine::decodePicture(path);
    if (!pic) {
      state.SkipWithError("the picture did not decode");
      break;
    }
    benchmark::DoNotOptimize(pic->rgba.data());
  }
  // Counts the decoded RGBA bytes, not the size of the PNG file.
  state.SetBytesProcessed(state.iterations() * 2048 * 1536 * 4);
}
BENCHMARK(BM_DecodePicture2048x1536)->Unit(benchmark::kMillisecond);

void BM_DecodeMp3_20s(benchmark::State& state) {
  engine::openMixer(/*silent=*/true);
  const std::string path = writeMp3();
  for (auto _ : state) {
    double ms = 0;
    auto data = engine::decodeSoundFile(path, ms);
    // Up to 100 ms may be missing, so 19,900 ms still passes; a decode cut shorter is reported as
    // an error and not as a fast result.
    if (!data || ms < kSeconds * 1000 - 100) {
      state.SkipWithError("the sound did not decode whole");
      break;
    }
    benchmark::DoNotOptimize(data.get());
  }
}
BENCHMARK(BM_DecodeMp3_20s)->Unit(benchmark::kMillisecond);

}  // namespace
