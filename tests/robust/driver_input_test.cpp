// The driver meets input that once stopped it: bytes that are not UTF-8 in what it dumps, a
// TMPDIR that is not there, a wait that no clock holds, numbers that are not plainly written. Each
// run is a child process: it either goes on or says "error: line N:" (or "error:" before any line)
// and exits 2, never aborts.
#include <gtest/gtest.h>

#include "robust_support.h"

using namespace robust;

namespace {

struct Case {
  const char* what;
  std::string script;
  std::string bookTxt;  // written to the documents folder when not empty
  bool missingTmpdir;
  bool foldersGiven;
  int exitCode;
  std::string says;  // in the output
};

}  // namespace

TEST(DriverInput, HandledOrAnErrorLineNeverAnAbort) {
  const std::vector<Case> cases = {
      {"invalid UTF-8 in a documents file", "wait 200\ndump files\n", "\xff\xfe\x80", false, true,
       0, "\"book.txt\":\"\xef\xbf\xbd"},
      {"invalid UTF-8 in a dumped name", "wait 200\ndump object \xff\xc0\n", "", false, true, 0,
       "\"absent\":true"},
      {"TMPDIR missing, both folders given", "wait 200\ndump page\n", "", true, true, 0,
       "200 dump {\"page\":1,"},
      {"TMPDIR missing, a temporary folder needed", "wait 200\n", "", true, false, 2,
       "error: no temporary folder"},
      {"a wait past the end of the clock", "wait 100\nwait 9.3e15\n", "", false, true, 2,
       "error: line 2: wait needs"},
      {"a wait longer than a day", "wait 86400001\n", "", false, true, 2, "error: line 1:"},
      {"a wait that is not a number", "wait nan\n", "", false, true, 2, "error: line 1:"},
      // Numbers are read whole and plainly: no hex, exponent or trailing letters.
      {"a wait in hex", "wait 0x10\n", "", false, true, 2, "error: line 1: wait needs"},
      {"a wait with an exponent", "wait 1e3\n", "", false, true, 2, "error: line 1: wait needs"},
      {"a wait with letters after", "wait 100ms\n", "", false, true, 2,
       "error: line 1: wait needs"},
      {"a tap at nan", "tap nan 5\n", "", false, true, 2, "error: line 1: tap needs X Y"},
      {"a touch far off", "touch 1e9 5 down\n", "", false, true, 2, "error: line 1: touch needs"},
      {"an alert button that is not whole", "alert 1.5\n", "", false, true, 2,
       "error: line 1: alert needs a button number"},
      // A screenshot's size that is wrong says so, not that the file could not be written.
      {"a screenshot size that is not a number", "screenshot /no-such-folder/F abc\n", "", false,
       true, 2, "error: line 1: screenshot size needs W H, each a whole number of pixels"},
      {"a screenshot width without a height", "screenshot /no-such-folder/F 100\n", "", false, true,
       2, "error: line 1: screenshot size needs W H"},
      {"a screenshot size too large", "screenshot /no-such-folder/F 9000 100\n", "", false, true, 2,
       "error: line 1: screenshot size needs W H"},
      {"a screenshot with a word more", "screenshot /no-such-folder/F 100 100 extra\n", "", false,
       true, 2, "error: line 1: screenshot takes FILE [W H], nothing more"},
      {"plain numbers taken", "wait 100.5\ntap -10 2048.5\nwait 99.5\ndump page\n", "", false, true,
       0, "200 dump {\"page\":1,"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scratch scratch;
    const fs::path docs = scratch.path / "docs";
    fs::create_directories(docs);
    if (!c.bookTxt.empty()) {
      ASSERT_TRUE(engine::writeFile((docs / "book.txt").string(), c.bookTxt));
    }
    ChildCommand command;
    command.argv = {TUNEVALE_DRIVER, "--resources", TUNEVALE_ASSETS};
    if (c.foldersGiven)
      command.argv.insert(command.argv.end(),
                          {"--documents", docs.string(), "--caches", docs.string()});
    if (c.missingTmpdir) command.env["TMPDIR"] = (scratch.path / "no-such-folder").string();
    const ChildRun r = runChild(command, scratch, c.script);
    ASSERT_TRUE(r.ended);
    EXPECT_EQ(r.signal, 0) << r.output;
    EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
  }
}

// "-" for SCRIPT is standard input, as no SCRIPT is.
TEST(DriverInput, ADashReadsTheScriptFromStandardInput) {
  Scratch scratch;
  ChildCommand command;
  command.argv = {TUNEVALE_DRIVER, "--resources", TUNEVALE_ASSETS, "-"};
  const ChildRun r = runChild(command, scratch, "wait 200\ndump page\n");
  ASSERT_TRUE(r.ended);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("200 dump {\"page\":1,"), std::string::npos) << r.output;
}
