// A standard output that cannot be written (a full disk, closed) is a failure in every program,
// said once on standard error, and a standard error that cannot be written shows in the status:
// an answer nobody got is never told as success.
#include <gtest/gtest.h>

#include "robust_support.h"

using namespace robust;

namespace {

const char* const kFull = "No space left on device";
const char* const kClosed = "Bad file descriptor";

struct Way {
  const char* what;
  const char* redirect;  // as the shell writes it
  const char* why;       // of a write to it
};
const Way kStdoutWays[] = {{"> /dev/full", ">/dev/full", kFull}, {">&-", ">&-", kClosed}};

struct Case {
  std::string what;
  std::vector<std::string> argv;
  std::string redirect;
  std::string script;  // standard input; empty: none
  int exitCode;
  std::string told;  // all of standard error
};

std::string failedOutput(const char* why) {
  return std::string("error: could not write to standard output: ") + why + "\n";
}

std::vector<Case> cases(const std::string& docs) {
  std::vector<std::pair<std::string, std::string>> programs = {
      {"tunevale", TUNEVALE_PROGRAM},
      {"book-driver", TUNEVALE_DRIVER},
      {"book-monkey", TUNEVALE_MONKEY},
      {"make-assets", TUNEVALE_MAKE_ASSETS},
  };
#ifdef TUNEVALE_BOOK_BENCH
  programs.emplace_back("book-bench", TUNEVALE_BOOK_BENCH);
#endif
  std::vector<Case> all;
  for (const Way& way : kStdoutWays) {
    for (const auto& [name, path] : programs)
      for (const char* flag : {"--version", "--help"})
        all.push_back({name + " " + flag + " " + way.what,
                       {path, flag},
                       way.redirect,
                       "",
                       1,
                       failedOutput(way.why)});
    all.push_back({std::string("the monkey's report ") + way.what,
                   {TUNEVALE_MONKEY, "--steps", "50"},
                   way.redirect,
                   "",
                   1,
                   failedOutput(way.why)});
    all.push_back({std::string("the window's trace ") + way.what,
                   {TUNEVALE_PROGRAM, "--offscreen", "--silent", "--documents", docs, "--trace",
                    "--quit-at", "300"},
                   way.redirect,
                   "",
                   1,
                   failedOutput(way.why)});
    // The driver tells it in its own words and status, and only so.
    all.push_back({std::string("the driver's trace ") + way.what,
                   {TUNEVALE_DRIVER, "--resources", TUNEVALE_ASSETS},
                   way.redirect,
                   "wait 100\ndump page\n",
                   2,
                   std::string("error: line 1: could not write the trace to standard output: ") +
                       way.why + "\n"});
  }
  // What it says on standard error (a resource folder that is not there) is lost.
  all.push_back({"the driver's notice 2> /dev/full",
                 {TUNEVALE_DRIVER, "--resources", docs + "/nowhere"},
                 "2>/dev/full",
                 "wait 100\n",
                 1,
                 ""});
  return all;
}

}  // namespace

TEST(FailedOutput, AStandardOutputOrErrorThatCannotBeWrittenIsAFailureSaidOnce) {
  Scratch scratch;
  const std::string docs = scratch.file("docs");
  fs::create_directories(docs);
  for (const Case& c : cases(docs)) {
    SCOPED_TRACE(c.what);
    ChildCommand command;
    command.argv = {"/bin/sh", "-c", "exec \"$0\" \"$@\" " + c.redirect};
    command.argv.insert(command.argv.end(), c.argv.begin(), c.argv.end());
    command.env["SDL_AUDIODRIVER"] = "dummy";
    command.env["LSAN_OPTIONS"] = "detect_leaks=0";
    command.unset = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "TUNEVALE_MONKEY_STEPS"};
    command.cwd = scratch.path.string();
    const ChildRun r = runChild(command, scratch, c.script);
    ASSERT_TRUE(r.ended) << "hangs";
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.output.substr(0, 2000);
    // Standard output is elsewhere, so the log is standard error alone, or, where that is the
    // full one, standard output's trace.
    if (c.redirect.starts_with("2>"))
      EXPECT_TRUE(r.output.starts_with("100 bus startup\n")) << r.output.substr(0, 2000);
    else
      EXPECT_EQ(r.output, c.told);
  }
}
