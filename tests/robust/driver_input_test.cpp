// The driver meets input that once stopped it: bytes that are not UTF-8 in what it dumps, a
// TMPDIR that is not there, a wait that no clock holds, numbers that are not plainly written. Each
// run is a child process: it either goes on or says "error: line N:" (or "error:" before any line)
// and exits 2, never aborts.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>

#include <fstream>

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
      // A bad line is quoted in its message, its first 60 characters only.
      {"an unknown command", "frobnicate 1\n", "", false, true, 2,
       "error: line 1: unknown command 'frobnicate'\n"},
      {"a long unknown command", std::string(1000, 'y') + "\n", "", false, true, 2,
       "error: line 1: unknown command '" + std::string(60, 'y') + "...'\n"},
      {"a long object name", "wait 100\ntapon " + std::string(1000, 'z') + "\n", "", false, true, 2,
       "error: line 2: no object " + std::string(60, 'z') + "... on the shown page\n"},
      {"a long word cut before a character of two bytes",
       "dump " + std::string(59, 'e') + "\xc3\xa9" + std::string(10, 'e') + "\n", "", false, true,
       2, "error: line 1: unknown dump '" + std::string(59, 'e') + "...'\n"},
      // A file's name is a name, shown whole up to PATH_MAX.
      {"a screenshot that fails to a long name",
       "screenshot /no-such-folder/" + std::string(80, 's') + ".png\n", "", false, true, 2,
       "error: line 1: could not write /no-such-folder/" + std::string(80, 's') + ".png: "},
      // A byte-order mark anywhere but first is shown as its bytes, not as nothing.
      {"a byte-order mark on the second line",
       "wait 200\n\xef\xbb\xbf"
       "dump page\n",
       "", false, true, 2, "error: line 2: unknown command '\\xef\\xbb\\xbfdump'\n"},
      {"a zero-width space in a command", "wa\xe2\x80\x8bit 200\n", "", false, true, 2,
       "error: line 1: unknown command 'wa\\xe2\\x80\\x8bit'\n"},
      {"a last line without its newline", "wait 200\ndump page", "", false, true, 0,
       "200 dump {\"page\":1,"},
      // The longest line taken: 65536 bytes.
      {"a line of 65536 bytes", "wait 200" + std::string(65528, ' ') + "\ndump page\n", "", false,
       true, 0, "200 dump {\"page\":1,"},
      {"a line of 65537 bytes", "wait 200" + std::string(65529, ' ') + "\ndump page\n", "", false,
       true, 2, "error: line 1: longer than 65536 bytes"},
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

// The byte-order mark some editors write first, in a file named or on standard input, is no
// part of the script's first line.
TEST(DriverInput, AByteOrderMarkFirstIsPassedOver) {
  for (const bool named : {true, false}) {
    SCOPED_TRACE(named ? "a file named" : "standard input");
    Scratch scratch;
    const std::string script = scratch.file("script.txt");
    ASSERT_TRUE(engine::writeFile(script, "\xef\xbb\xbfwait 200\ndump page\n"));
    ChildCommand command;
    command.argv = {TUNEVALE_DRIVER, "--resources", TUNEVALE_ASSETS};
    if (named)
      command.argv.push_back(script);
    else
      command.input = script;
    const ChildRun r = runChild(command, scratch);
    ASSERT_TRUE(r.ended);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("200 dump {\"page\":1,"), std::string::npos) << r.output;
  }
}

// A standard descriptor closed at start stays closed to the driver, never one of its own files
// (its signal pipe): a closed standard input is an empty script, a closed standard output a
// failed write of the trace.
TEST(DriverInput, ClosedStandardDescriptorsAreNotItsOwn) {
  struct Closed {
    const char* what;
    const char* redirect;  // as a shell writes it
    bool named;            // the script a file named on the command line, not standard input
    int exitCode;
    std::string says;
  };
  const std::vector<Closed> cases = {
      // An empty script: the book never starts, nothing is traced.
      {"standard input", "<&-", false, 0, ""},
      {"standard input and output", "<&- >&-", true, 2,
       "error: line 1: could not write the trace to standard output: Bad file descriptor\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scratch scratch;
    const std::string script = scratch.file("script.txt");
    ASSERT_TRUE(engine::writeFile(script, "wait 100\ndump page\n"));
    ChildCommand command;
    command.argv = {"/bin/sh",
                    "-c",
                    std::string("exec \"$@\" ") + c.redirect,
                    "sh",
                    TUNEVALE_DRIVER,
                    "--resources",
                    TUNEVALE_ASSETS};
    if (c.named) command.argv.push_back(script);
    const ChildRun r = runChild(command, scratch);
    ASSERT_TRUE(r.ended) << "hangs";
    EXPECT_EQ(r.signal, 0) << r.output;
    EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
    if (c.says.empty())
      EXPECT_EQ(r.output, "");
    else
      EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
  }
}

// A script that cannot be read is told, with its name and why, never run as an empty one; the
// temporary folders go, as on every error.
TEST(DriverInput, AScriptThatCannotBeReadIsTold) {
  struct Unreadable {
    const char* what;
    std::string named;  // on the command line; else `input` is standard input
    std::string input;
    std::string says;
  };
  Scratch scratch;
  const std::string folder = scratch.file("folder");
  fs::create_directory(folder);
  const std::vector<Unreadable> cases = {
      {"a folder named", folder, "", "error: cannot read " + folder + ": Is a directory\n"},
      {"a folder as standard input", "", folder,
       "error: cannot read standard input: Is a directory\n"},
      {"a read error", "/proc/self/mem", "",
       "error: cannot read /proc/self/mem: Input/output error\n"},
      {"a file that is not there", scratch.file("none"), "",
       "error: cannot read " + scratch.file("none") + ": No such file or directory\n"},
  };
  const fs::path tmp = scratch.path / "tmp";
  fs::create_directory(tmp);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ChildCommand command;
    command.argv = {TUNEVALE_DRIVER, "--resources", TUNEVALE_ASSETS};
    if (!c.named.empty()) command.argv.push_back(c.named);
    command.input = c.input;
    command.env["TMPDIR"] = tmp.string();
    const ChildRun r = runChild(command, scratch);
    ASSERT_TRUE(r.ended) << "hangs";
    EXPECT_EQ(r.signal, 0) << r.output;
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    EXPECT_TRUE(fs::is_empty(tmp)) << "temporary folders left";
  }
}

// The terminal a script is typed on goes while the driver waits for its third line: the read
// fails (EIO), told with the line's number.
TEST(DriverInput, AReadErrorAfterSomeLinesIsToldWithItsLine) {
  Scratch scratch;
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(terminal, 0);
  struct termios raw {};
  ASSERT_EQ(::tcgetattr(terminal, &raw), 0);
  ::cfmakeraw(&raw);
  ASSERT_EQ(::tcsetattr(terminal, TCSANOW, &raw), 0);
  const fs::path tmp = scratch.path / "tmp";
  fs::create_directory(tmp);
  ChildCommand command;
  command.argv = {TUNEVALE_DRIVER, "--resources", TUNEVALE_ASSETS};
  command.inputFd = master;
  command.output = scratch.file("run.log");
  command.env["TMPDIR"] = tmp.string();
  ChildProcess child(command);
  const std::string lines = "wait 100\ndump page\n";
  EXPECT_EQ(::write(terminal, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
  const bool dumped = child.waitOutput("100 dump {", kHang);
  ::close(terminal);
  ::close(master);
  ASSERT_TRUE(dumped) << child.output();
  ASSERT_TRUE(child.waitEnd(kHang)) << "hangs";
  EXPECT_EQ(child.exitCode(), 2) << child.output();
  EXPECT_NE(child.output().find("error: line 3: cannot read standard input: Input/output error\n"),
            std::string::npos)
      << child.output();
  EXPECT_TRUE(fs::is_empty(tmp)) << "temporary folders left";
}

// A line far longer than any command is refused with its number, never held whole nor quoted
// whole.
TEST(DriverInput, AVeryLongLineIsRefusedWithItsNumber) {
  Scratch scratch;
  ChildCommand command;
  command.argv = {TUNEVALE_DRIVER, "--resources", TUNEVALE_ASSETS};
  const ChildRun shortRun = runChild(command, scratch, "wait 100\n");
  ASSERT_TRUE(shortRun.ended);
  ASSERT_EQ(shortRun.exitCode, 0) << shortRun.output;
  // Written a piece at a time: this process holding it would count in the child's peak.
  constexpr std::size_t kLineMiB = 32;
  command.input = scratch.file("long.txt");
  {
    std::ofstream out(command.input, std::ios::binary);
    out << "wait 100\n";
    const std::string piece(1 << 20, 'x');
    for (std::size_t i = 0; i < kLineMiB; ++i) out << piece;
    out << "\ndump page\n";
    ASSERT_TRUE(out.good());
  }
  const ChildRun r = runChild(command, scratch);
  ASSERT_TRUE(r.ended) << "hangs";
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.exitCode, 2) << r.output.substr(0, 3000);
  const auto error = r.output.find("error: line 2: ");
  ASSERT_NE(error, std::string::npos) << r.output.substr(0, 3000);
  EXPECT_LT(r.output.size() - error, 200u) << r.output.substr(error, 3000);
  EXPECT_EQ(r.output.find(" dump {"), std::string::npos) << "ran on";
  EXPECT_LT(r.peakKb, shortRun.peakKb + kMemoryScale * (16 << 10)) << "peak memory";
}
