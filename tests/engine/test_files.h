// Small files the engine tests write for themselves: a scratch folder, WAV sounds and PNG pictures.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/sound/sound_file.h"

namespace engine::testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "engine-test-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// Sounds longer than `ms` are streamed while it lives.
class LongestWholeSound {
 public:
  explicit LongestWholeSound(double ms) { engine::setLongestWholeSoundMs(ms); }
  ~LongestWholeSound() { engine::setLongestWholeSoundMs(engine::kLongestWholeSoundMs); }
  LongestWholeSound(const LongestWholeSound&) = delete;
  LongestWholeSound& operator=(const LongestWholeSound&) = delete;
};

inline void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A mono 16-bit PCM WAV file of a quiet square wave, `ms` milliseconds long at 44100 Hz (the
// mixer's own rate, so its length survives conversion exactly).
inline void writeWav(const std::string& path, int ms) {
  const int rate = 44100;
  std::vector<std::int16_t> samples(static_cast<std::size_t>(rate) * static_cast<std::size_t>(ms) /
                                    1000);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = (i / 50) % 2 ? 0x0400 : -0x0400;
  engine::writeWavFile(path, rate, samples);
}

// A PNG of w x h pixels; pixel (x, y) gets red x * 10, green y * 10, blue 200, alpha 255.
inline bool writePng(const std::string& path, int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
  if (!s) return false;
  for (int y = 0; y < h; ++y) {
    auto* row = static_cast<std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
    for (int x = 0; x < w; ++x) {
      row[4 * x + 0] = static_cast<std::uint8_t>(x * 10);
      row[4 * x + 1] = static_cast<std::uint8_t>(y * 10);
      row[4 * x + 2] = 200;
      row[4 * x + 3] = 255;
    }
  }
  const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace engine::testing
