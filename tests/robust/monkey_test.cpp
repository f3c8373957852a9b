// The seeded monkey over the whole book: it must see every page, and find nothing (no uncaught
// error, no line the driver refused, no page it cannot leave); under the sanitized build any
// memory or undefined-behaviour fault ends it with a report. Its length is the environment's
// TUNEVALE_MONKEY_STEPS, else the build's (steps at most; it stops once it has seen every page).
#include <gtest/gtest.h>

#include <cstdlib>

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
