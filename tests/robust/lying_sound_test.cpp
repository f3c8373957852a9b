// An MP3 whose info frame claims a minute though the file plays 40: its decode stops at what a
// whole sound may hold, and the sound is streamed. As a sound of page 1, the book's memory stays
// bounded and page 1 shows at once. (The monkey's checks take such a sound that only page 13
// plays, decoded ahead.)
#include <gtest/gtest.h>

#include "engine/sound/sound_stream.h"
#include "long_mp3.h"
#include "robust_support.h"

using namespace robust;

TEST(LyingSound, OfPageOneIsStreamedAndPageOneShowsInTime) {
  // Decoding it whole would add some 400 MB and take seconds; it is cheap to make.
  constexpr int kPlays = 40 * 60, kClaims = 60;
  Scratch scratch;
  const fs::path resources = scratch.path / "resources";
  fs::copy(TUNEVALE_ASSETS, resources, fs::copy_options::recursive);
  const fs::path file = resources / "assets/audios/cards2.mp3";
  ASSERT_NO_FATAL_FAILURE(writeLyingMp3(file, kPlays, kClaims));
  ASSERT_NEAR(engine::streamSeconds(file.string()), kClaims, 2) << "the header claims a minute";

  ChildCommand command;
  command.argv = {TUNEVALE_DRIVER, "--resources", resources.string()};
  // Page 1 plays it 2.5 s after it shows.
  const ChildRun r = runChild(command, scratch, "wait 3000\ndump page\ndump channels\n", 120);
  ASSERT_TRUE(r.ended) << "hangs";
  std::printf("%.1f s, peak %ld MB\n", r.seconds, r.peakKb >> 10);
  EXPECT_EQ(r.exitCode, 0) << r.output.substr(0, 3000);
  EXPECT_NE(r.output.find("dump {\"page\":1,"), std::string::npos) << r.output.substr(0, 3000);
  EXPECT_NE(r.output.find("{\"channel\":4,\"file\":\"cards2.mp3\""), std::string::npos)
      << r.output.substr(0, 3000);
  EXPECT_EQ(r.output.find("left out"), std::string::npos) << r.output.substr(0, 3000);
  // The driver on the placeholders holds about 200 MB.
  EXPECT_LT(r.peakKb, kMemoryScale * (400l << 10)) << "peak memory";
  // Generous for a slow machine: the whole decode takes longer still.
  EXPECT_LT(r.seconds, 12) << "time to run the script";
}
