// A sound file that is a named pipe would block its decoder on the open: it is taken as missing
// and the book goes on.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "robust_support.h"

using namespace robust;

TEST(SoundPipe, IsLeftOutAndTheBookGoesOn) {
  Scratch scratch;
  const fs::path resources = scratch.path / "resources";
  fs::copy(TUNEVALE_ASSETS, resources, fs::copy_options::recursive);
  const fs::path music = resources / "assets/audios/musicalogo.mp3";
  ASSERT_TRUE(fs::remove(music));
  ASSERT_EQ(::mkfifo(music.c_str(), 0600), 0);

  ChildCommand command;
  command.argv = {TUNEVALE_DRIVER, "--resources", resources.string()};
  const ChildRun r = runChild(command, scratch, "wait 500\ntapon id_es\nwait 500\ndump page\n");
  ASSERT_TRUE(r.ended) << "hangs";
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("dump {\"page\":24,"), std::string::npos) << r.output.substr(0, 3000);
}
