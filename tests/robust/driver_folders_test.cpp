// The folders the driver and the monkey are given, as the window takes its own: a missing one is
// made for the user alone, one that cannot be made is told in one line that names it and why (a
// file where a folder should be is not a folder) and the book runs on without it, and a
// resource folder wrong as a whole is told in one line, by the driver and the monkey alike.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "robust_support.h"

using namespace robust;

namespace {

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Each folder from `base` down to `base/made` is for the user alone.
void expectForTheUserAlone(const fs::path& base, const fs::path& made) {
  fs::path at = base;
  for (const fs::path& part : made) {
    at /= part;
    struct stat st {};
    ASSERT_EQ(::stat(at.c_str(), &st), 0) << at;
    EXPECT_EQ(st.st_mode & 07777, 0700u) << at;
  }
}

}  // namespace

TEST(DriverFolders, AreMadeOrToldInOneLineAndTheBookRunsOn) {
  struct Case {
    const char* what;
    bool monkey;
    std::vector<std::string> options;    // folders relative to the scratch folder, after "@"
    std::string told;                    // the one line of its folders, "@" the scratch folder
    std::vector<std::string> made = {};  // folders it makes, relative to the scratch folder
    int exitCode = 0;
  };
  const std::string notKept = " (Not a directory): nothing will be kept between runs\n";
  const std::vector<Case> cases = {
      {"documents a file",
       false,
       {"--documents", "@plain"},
       "cannot keep files in @plain" + notKept},
      {"documents under a file",
       false,
       {"--documents", "@plain/docs"},
       "cannot keep files in @plain/docs" + notKept},
      {"caches under a file",
       false,
       {"--caches", "@plain/caches"},
       "cannot keep files in @plain/caches" + notKept},
      {"both in one file, told once",
       false,
       {"--documents", "@plain", "--caches", "@plain"},
       "cannot keep files in @plain" + notKept},
      {"both fresh",
       false,
       {"--documents", "@new/docs", "--caches", "@new/caches"},
       "",
       {"new/docs", "new/caches"}},
      {"the monkey's documents under a file",
       true,
       {"--documents", "@plain/docs"},
       "cannot keep files in @plain/docs" + notKept},
      {"the monkey's documents fresh", true, {"--documents", "@fresh/docs"}, "", {"fresh/docs"}},
      // Every file missing: the monkey cannot leave the cover.
      {"the monkey's resources missing",
       true,
       {"--resources", "@nope"},
       "the resource folder @nope does not exist; every file stays missing\n",
       {},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scratch scratch;
    fs::permissions(scratch.path, fs::perms(0755));
    ASSERT_TRUE(engine::writeFile(scratch.file("plain"), "x"));
    const auto inScratch = [&](std::string text) {
      for (auto at = text.find('@'); at != std::string::npos; at = text.find('@', at))
        text.replace(at, 1, scratch.path.string() + "/");
      return text;
    };
    ChildCommand command;
    command.argv = {c.monkey ? TUNEVALE_MONKEY : TUNEVALE_DRIVER, "--resources", TUNEVALE_ASSETS};
    if (c.monkey) command.argv.insert(command.argv.end(), {"--steps", "1"});
    for (const std::string& option : c.options) command.argv.push_back(inScratch(option));
    const ChildRun r = runChild(command, scratch, c.monkey ? "" : "wait 200\ndump page\n");
    ASSERT_TRUE(r.ended) << "hangs";
    EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
    if (!c.monkey) {
      EXPECT_EQ(count(r.output, "200 dump {\"page\":1,"), 1u) << r.output;
    }
    if (c.told.empty()) {
      EXPECT_EQ(count(r.output, "cannot keep"), 0u) << r.output;
    } else {
      EXPECT_EQ(count(r.output, inScratch(c.told)), 1u) << r.output;
      EXPECT_EQ(count(r.output, "the resource folder ") + count(r.output, "cannot keep"), 1u)
          << r.output;
    }
    EXPECT_TRUE(fs::is_regular_file(scratch.path / "plain"));
    for (const std::string& made : c.made) expectForTheUserAlone(scratch.path, made);
    // The book keeps its files in a documents folder made for it.
    if (!c.made.empty()) {
      EXPECT_TRUE(fs::is_regular_file(scratch.path / c.made.front() / "book.txt")) << r.output;
    }
  }
}
