// The seeded monkey over the whole book: it must see every page, and find nothing (no uncaught
// error, no line the driver refused, no page it cannot leave); under the sanitized build any
// memory or undefined-behaviour fault ends it with a report. Its length is the environment's
// TUNEVALE_MONKEY_STEPS, else the build's (steps at most; it stops once it has seen every page).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>

#include "long_mp3.h"
#include "robust_support.h"

using namespace robust;

TEST(Monkey, SeesEveryPageAndFindsNothing) {
  Scratch scratch;
  ChildCommand command;
  const char* steps = std::getenv("TUNEVALE_MONKEY_STEPS");
  command.argv = {TUNEVALE_MONKEY, "--seed", "1", "--steps", steps ? steps : TUNEVALE_MONKEY_STEPS};
  command.argv.insert(command.argv.end(),
                      {"--resources", TUNEVALE_ASSETS, "--script", scratch.file("monkey.txt")});
  const ChildRun r = runChild(command, scratch);
  ASSERT_TRUE(r.ended) << "hangs";
  std::printf("%s", r.output.c_str());
  EXPECT_EQ(r.exitCode, 0) << r.output.substr(0, 4000);
  EXPECT_NE(r.output.find("pages=58/58"), std::string::npos)
      << r.output << "(a longer run: TUNEVALE_MONKEY_STEPS)";
}

// The same monkey on a book with pipes for a picture of page 1, the painting of page 24 and a
// sheet of the overview, and with sounds whose info frame claims a minute though they play 40:
// one that page 1 plays, and one that only page 13 plays (decoded ahead from the pages that
// lead there). It still sees every page and finds nothing, its memory stays bounded and it ends.
TEST(Monkey, SeesEveryPageOfABookWithPipesAndLyingSounds) {
  Scratch scratch;
  const fs::path resources = scratch.path / "resources";
  fs::copy(TUNEVALE_ASSETS, resources, fs::copy_options::recursive);
  const fs::path assets = resources / "assets";
  for (const char* pipe :
       {"images/p1/mano_nueva.png", "images/p24/fondo_nueva.png", "sprites/01_recorderf.png"}) {
    ASSERT_TRUE(fs::remove(assets / pipe));
    ASSERT_EQ(::mkfifo((assets / pipe).c_str(), 0600), 0);
  }
  for (const char* sound : {"audios/cards2.mp3", "audios/B01_ENG_04.mp3"})
    ASSERT_NO_FATAL_FAILURE(writeLyingMp3(assets / sound, 40 * 60, 60));

  ChildCommand command;
  command.argv = {TUNEVALE_MONKEY, "--seed",          "1", "--steps", TUNEVALE_MONKEY_STEPS,
                  "--resources",   resources.string()};
  const ChildRun r = runChild(command, scratch, "", 300);
  ASSERT_TRUE(r.ended) << "hangs";
  std::printf("%s%.1f s, peak %ld MB\n", r.output.c_str(), r.seconds, r.peakKb >> 10);
  EXPECT_EQ(r.exitCode, 0) << r.output.substr(0, 4000);
  EXPECT_NE(r.output.find("pages=58/58"), std::string::npos) << r.output;
  // The placeholders' book holds a few hundred MB at most; two whole decodes would add over 800.
  EXPECT_LT(r.peakKb, kMemoryScale * (600l << 10)) << "peak memory";
}
