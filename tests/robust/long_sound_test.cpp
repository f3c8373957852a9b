// A sound far longer than the book's (an hour of music as the cover's background) is streamed:
// it plays on its channel like any other, and the book goes on.
#include <gtest/gtest.h>

#include "long_mp3.h"
#include "robust_support.h"

using namespace robust;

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
