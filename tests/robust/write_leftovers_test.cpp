// What writes cut short by a kill leave beside the documents files (".book.txt.tmp-PID-N",
// ".plkVars.json.tmp-PID-N") is removed by the next start: only those names, only regular files,
// only of a process that is gone; links, other kinds and other names are left as they are. Two
// programs started at once on one folder both start quietly.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "robust_support.h"

using namespace robust;

namespace {

// A process id that no process holds now.
pid_t deadPid() {
  const pid_t pid = fork();
  if (pid == 0) _exit(0);
  waitpid(pid, nullptr, 0);
  return pid;
}

constexpr double kHangSeconds = 60;

}  // namespace

TEST(WriteLeftovers, AStartRemovesOnlyItsOwnInterruptedWrites) {
  Scratch scratch;
  const fs::path docs = scratch.path / "docs", outside = scratch.path / "outside";
  fs::create_directories(docs);
  fs::create_directories(outside);
  const std::string dead = std::to_string(deadPid()), live = std::to_string(getpid());
  auto write = [](const fs::path& p) { ASSERT_TRUE(engine::writeFile(p.string(), "cut")); };
  const std::vector<std::string> removed = {".plkVars.json.tmp-" + dead + "-1",
                                            ".book.txt.tmp-" + dead + "-3"};
  for (const auto& n : removed) write(docs / n);
  // Kept: a write still going on, other names, and what is not a regular file.
  write(docs / (".book.txt.tmp-" + live + "-1"));
  write(docs / (".other.json.tmp-" + dead + "-1"));
  write(docs / (".book.txt.tmp-x-1"));
  write(docs / ("book.txt.tmp-" + dead + "-1"));
  write(docs / (".book.txt.tmp-" + dead + "-1-2"));
  write(outside / "theirs");
  fs::create_symlink(outside / "theirs", docs / (".book.txt.tmp-" + dead + "-2"));
  ASSERT_EQ(::mkfifo((docs / (".plkVars.json.tmp-" + dead + "-4")).c_str(), 0600), 0);
  fs::create_directory(docs / (".book.txt.tmp-" + dead + "-5"));
  auto expected = snapshot(docs);
  for (const auto& n : removed) expected.erase(n);
  const auto outsideBefore = snapshot(outside);

  const ChildRun r =
      runChild(driverWithDocuments(docs.string()), scratch, "wait 500\ndump page\n", kHangSeconds);
  ASSERT_TRUE(r.ended) << "hangs";
  EXPECT_EQ(r.exitCode, 0) << r.output.substr(0, 2000);
  auto after = snapshot(docs);
  after.erase("book.txt");
  after.erase("plkVars.json");
  EXPECT_EQ(after, expected);
  EXPECT_EQ(snapshot(outside), outsideBefore);
}

TEST(WriteLeftovers, TwoProgramsStartedAtOnceSayNothingOfTheFilesTheOtherMade) {
  for (int round = 0; round < 8; ++round) {
    Scratch scratch;
    const fs::path docs = scratch.path / "docs";
    fs::create_directories(docs);
    ASSERT_TRUE(engine::writeFile(scratch.file("script"), "wait 300\n"));
    std::vector<std::unique_ptr<ChildProcess>> runs;
    for (int i = 0; i < 2; ++i) {
      ChildCommand command = driverWithDocuments(docs.string());
      command.input = scratch.file("script");
      command.output = scratch.file("run" + std::to_string(i) + ".log");
      runs.push_back(std::make_unique<ChildProcess>(command));
    }
    for (auto& run : runs) {
      ASSERT_TRUE(run->waitEnd(kHangSeconds)) << "hangs";
      EXPECT_EQ(run->exitCode(), 0);
      EXPECT_EQ(run->output().find("could not create"), std::string::npos) << run->output();
    }
    EXPECT_EQ(engine::readFile((docs / "book.txt").string(), 64), "1\n0");
  }
}
