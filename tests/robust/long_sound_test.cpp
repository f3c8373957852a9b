// A sound far longer than the book's (an hour of music as the cover's background) is streamed:
// it plays on its channel like any other, and the book goes on.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>

#include "robust_support.h"
#include "tools/assetgen/mp3_file.h"

using namespace robust;

namespace {

// Bytes of the MPEG-1 Layer III frame whose header starts at `p`; 0 when it is none.
std::size_t frameBytes(const unsigned char* p) {
  static constexpr int kKbps[16] = {0,   32,  40,  48,  56,  64,  80,  96,
                                    112, 128, 160, 192, 224, 256, 320, 0};
  static constexpr int kRate[4] = {44100, 48000, 32000, 0};
  if (p[0] != 0xFF || (p[1] & 0xFE) != 0xFA) return 0;
  const int kbps = kKbps[p[2] >> 4], rate = kRate[(p[2] >> 2) & 3];
  if (kbps == 0 || rate == 0) return 0;
  return static_cast<std::size_t>(144 * kbps * 1000 / rate + ((p[2] >> 1) & 1));
}

// A stereo 128 kbit/s MP3 of `seconds`: a few seconds encoded, their frames repeated (each
// repeat starts with a frame that needs none before it). Without the encoder's info frame, so
// its length is the decoder's own estimate, as for a file from elsewhere.
void writeLongMp3(const fs::path& path, int seconds) {
  const fs::path part = path.string() + ".part";
  std::vector<float> samples(std::size_t(assetgen::kSoundRate) * 4);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] =
        float(0.3 * std::sin(2 * std::numbers::pi * 330 * double(i) / assetgen::kSoundRate));
  ASSERT_EQ(assetgen::writeStereoMp3(part.string(), samples), "");
  std::ifstream in(part, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t info = frameBytes(data);
  ASSERT_GT(info, 0u);
  std::size_t frames = 0;
  for (std::size_t at = info; at + 4 <= bytes.size(); ++frames) {
    const std::size_t n = frameBytes(data + at);
    ASSERT_GT(n, 0u) << "a frame at " << at;
    at += n;
  }
  const std::string body = bytes.substr(info);
  const std::size_t repeats = std::size_t(seconds) * 44100 / 1152 / frames + 1;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (std::size_t i = 0; i < repeats; ++i) out << body;
  ASSERT_TRUE(out.good());
  fs::remove(part);
}

}  // namespace

TEST(LongSound, AnHourOfCoverMusicPlaysAndTheBookGoesOn) {
  Scratch scratch;
  const fs::path resources = scratch.path / "resources";
  fs::copy(TUNEVALE_ASSETS, resources, fs::copy_options::recursive);
  const fs::path music = resources / "assets/audios/fondo_musica.mp3";
  writeLongMp3(music, 3600);

  ChildCommand command;
  command.argv = {TUNEVALE_DRIVER, "--resources", resources.string()};
  // The cover starts its music 10 s after it is shown; the start page at once.
  const ChildRun r = runChild(command, scratch,
                              "wait 10500\ndump channels\ntapon id_es\nwait 500\n"
                              "dump page\ndump channels\n");
  ASSERT_TRUE(r.ended) << "hangs";
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.output.find("left out"), std::string::npos) << r.output.substr(0, 3000);
  const std::string playing = "{\"channel\":5,\"file\":\"fondo_musica.mp3\",\"volume\":0.5";
  const auto cover = r.output.find(playing);
  EXPECT_NE(cover, std::string::npos) << "plays on the cover" << r.output.substr(0, 3000);
  const auto page = r.output.find("dump {\"page\":24,");
  EXPECT_NE(page, std::string::npos) << r.output.substr(0, 3000);
  EXPECT_NE(r.output.find(playing, page), std::string::npos) << "and on the start page";
}
