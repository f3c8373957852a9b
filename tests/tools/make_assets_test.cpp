// The make-assets program from outside: its command line, its list, the build's manifest.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "child_process.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
  int status = -1;
  std::string out, err;
};

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Where a run's standard output goes: the log, a device, or nowhere (closed).
struct Stdout {
  enum { Log, Device, Closed } to = Log;
  const char* device = nullptr;
};

// Runs make-assets with `args` in the folder `cwd`, its standard output and error apart.
Outcome makeAssets(const std::vector<std::string>& args, const fs::path& cwd, const fs::path& logs,
                   Stdout stdoutTo = {}) {
  const fs::path out = logs / "out", err = logs / "err";
  std::ofstream(out, std::ios::trunc);
  const pid_t pid = fork();
  if (pid == 0) {
    const int o = stdoutTo.to == Stdout::Log      ? ::open(out.c_str(), O_WRONLY | O_TRUNC)
                  : stdoutTo.to == Stdout::Device ? ::open(stdoutTo.device, O_WRONLY)
                                                  : -2;
    const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (o == -1 || e < 0 || ::chdir(cwd.c_str()) != 0) _exit(126);
    if (o >= 0)
      dup2(o, 1);
    else
      ::close(1);
    dup2(e, 2);
    std::vector<char*> argv{const_cast<char*>(TUNEVALE_MAKE_ASSETS)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  Outcome r;
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
    r.status = WEXITSTATUS(status);
  r.out = readAll(out);
  r.err = readAll(err);
  return r;
}

class MakeAssets : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = fs::temp_directory_path() / ("make-assets-" + std::to_string(::getpid()));
    fs::remove_all(base_);
    fs::create_directories(work());
    fs::create_directories(base_ / "logs");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(base_, ec);
  }
  fs::path work() const { return base_ / "work"; }
  Outcome run(const std::vector<std::string>& args, Stdout stdoutTo = {}) {
    return makeAssets(args, work(), base_ / "logs", stdoutTo);
  }
  bool workIsEmpty() const { return fs::is_empty(work()); }

  fs::path base_;
};

TEST_F(MakeAssets, HelpPrintsUsageAndWritesNothing) {
  for (const char* flag : {"--help", "-h"}) {
    SCOPED_TRACE(flag);
    const Outcome r = run({flag});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.starts_with("usage: make-assets [--real-kind] [--manifest FILE] OUTDIR\n"))
        << r.out;
    EXPECT_NE(r.out.find("--list"), std::string::npos);
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(workIsEmpty());  // no folder named "--help"
  }
}

TEST_F(MakeAssets, ABadCommandLineIsAnErrorWithUsageAndWritesNothing) {
  struct Case {
    std::vector<std::string> args;
    const char* why;
  };
  const Case cases[] = {
      {{}, "no OUTDIR given"},
      {{"--real-kind"}, "no OUTDIR given"},
      {{"--bogus", "out"}, "unknown option '--bogus'"},
      {{"out", "-x"}, "unknown option '-x'"},
      {{"--help=yes"}, "unknown option '--help=yes'"},
      {{"out", "more"}, "one OUTDIR only, not 'more' as well"},
      // A name from outside stays on its line.
      {{"out", "more\nlines"}, "one OUTDIR only, not 'more\\nlines' as well"},
      {{"--bogus\xff"}, "unknown option '--bogus\\xff'"},
      {{"out", "--manifest"}, "--manifest needs a FILE"},
      {{"--manifest=", "out"}, "--manifest needs a FILE"},
      {{"--list", "out"}, "--list takes no other arguments"},
      {{"--list", "--real-kind"}, "--list takes no other arguments"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Outcome r = run(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(r.err.starts_with("make-assets: " + std::string(c.why) + "\nusage: make-assets"))
        << r.err;
    EXPECT_TRUE(workIsEmpty());
  }
}

TEST_F(MakeAssets, ListPrintsTheManifestThatTheBuildWroteAndWritesNothing) {
  const Outcome r = run({"--list"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(workIsEmpty());
  EXPECT_EQ(r.out, readAll(fs::path(TUNEVALE_ASSETS) / "manifest.csv"));
  std::istringstream rows(r.out);
  std::string header;
  std::getline(rows, header);
  EXPECT_EQ(header,
            "file,kind,width,height,frames,grid,cells,frame cells,seconds,channels,rate,page");
  std::size_t count = 0;
  for (std::string row; std::getline(rows, row);) {
    ++count;
    // Every file the pages name is in the folder the build made.
    const std::string file = row.substr(0, row.find(','));
    EXPECT_TRUE(fs::is_regular_file(fs::path(TUNEVALE_ASSETS) / file)) << file;
  }
  EXPECT_GT(count, 400u);
  for (const char* row : {
           "assets/images/sinviento.jpg,background,2310,1794,,,,,,,,23\n",
           "assets/images/p1/mano_nueva.png,cut-out,858,1136,,,,,,,,1\n",
           "assets/sprites/10_violin.png,sheet,1695,723,7,3 cells of several sizes,"
           "\"563x721 at 1,1; 563x720 at 1131,1; 563x721 at 566,1\",1 2 1 2 1 2 3,,,,2\n",
           "assets/sprites/03_bassoon.png,sheet,1824,668,9,\"3x1 of 606x666, margin 1, gap 2\","
           "\"606x666 at 1,1; 606x666 at 609,1; 606x666 at 1217,1\",1 2 1 2 1 2 1 2 3,,,,22\n",
           "assets/audios/A.mp3,sound,,,,,,,1.450,2,44100,16\n",
       })
    EXPECT_NE(r.out.find(row), std::string::npos) << row;
}

// What it tells on standard output (the list, what it wrote) is its answer: a standard output
// closed or full fails the run and says why, where it ended 0 with nothing written. The list
// given its name (/dev/stdout) is a file it could not write, told with that name.
TEST_F(MakeAssets, AStandardOutputThatCannotBeWrittenIsAFailure) {
  const struct {
    const char* what;
    Stdout to;
    const char* why;
  } cases[] = {
      {"closed", {Stdout::Closed}, "Bad file descriptor"},
      {"full", {Stdout::Device, "/dev/full"}, "No space left on device"},
  };
  const struct {
    std::vector<std::string> args;
    const char* file;  // the list's file, told before the count; none: nullptr
  } runs[] = {
      {{"--list"}, nullptr},
      {{TUNEVALE_ASSETS}, nullptr},
      {{"--manifest", "/dev/stdout", TUNEVALE_ASSETS}, "/dev/stdout"},
  };
  for (const auto& c : cases) {
    for (const auto& w : runs) {
      SCOPED_TRACE(std::string(c.what) + ", " + w.args[0]);
      const Outcome r = run(w.args, c.to);
      EXPECT_EQ(r.status, 1);
      const std::string count =
          std::string("error: could not write to standard output: ") + c.why + "\n";
      EXPECT_EQ(r.err, w.file ? "error: could not write " + std::string(w.file) + ": " + c.why +
                                    "\n" + count
                              : count);
    }
  }
}

// A folder that cannot be looked into is an error that names it, where every file was counted
// as found and nothing written: only a name that is not there is missing.
TEST_F(MakeAssets, AFolderThatCannotBeLookedIntoIsAnErrorThatSaysWhy) {
  // Searched by its owner alone; the run is another user's (as root, for whom permissions do
  // not bind) or, run by somebody else, a folder its owner may not search either.
  const bool root = ::geteuid() == 0;
  const fs::path locked = base_ / "locked";
  fs::create_directories(locked);
  fs::permissions(locked,
                  root ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
  const fs::path loop = base_ / "loop";
  fs::create_directories(loop);
  fs::create_symlink("b", loop / "a");
  fs::create_symlink("a", loop / "b");
  const struct {
    const char* what;
    fs::path out;
    const char* why;
  } cases[] = {
      {"a folder above it that may not be searched", locked / "out", "Permission denied"},
      {"a loop of links", loop / "a" / "out", "Too many levels of symbolic links"},
      {"a folder name of 300 bytes", base_ / std::string(300, 'x') / "out", "File name too long"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ChildCommand command;
    command.argv = {TUNEVALE_MAKE_ASSETS, c.out.string()};
    command.output = (base_ / "logs" / "told").string();
    command.asNobody = root;
    ChildProcess child(command);
    ASSERT_TRUE(child.waitEnd(600)) << "hangs";
    EXPECT_EQ(child.exitCode(), 1);
    const std::string told = child.output();
    // One line for the folder, not one for each of its files.
    const std::string line = "error: " + c.out.string() + ": cannot be looked up: " + c.why + "\n";
    const auto at = told.find(line);
    EXPECT_TRUE(at != std::string::npos && (at == 0 || told[at - 1] == '\n')) << told;
    EXPECT_EQ(told.find("error: "), told.rfind("error: ")) << told;
    EXPECT_TRUE(
        told.ends_with("\nmake-assets: 0 written, 0 found in " + c.out.string() + ", 1 errors\n"))
        << told;
  }
  fs::permissions(locked, fs::perms::owner_all);
  EXPECT_TRUE(fs::is_empty(locked));

  // Inside a folder that can be looked into, a file that cannot is an error of its own.
  const fs::path images = base_ / "inner" / "assets" / "images";
  fs::create_directories(images);
  fs::permissions(images, fs::perms::owner_read | (root ? fs::perms::owner_exec : fs::perms::none));
  ChildCommand command;
  command.argv = {TUNEVALE_MAKE_ASSETS, (base_ / "inner").string()};
  command.output = (base_ / "logs" / "told").string();
  command.asNobody = root;
  ChildProcess child(command);
  ASSERT_TRUE(child.waitEnd(600)) << "hangs";
  EXPECT_EQ(child.exitCode(), 1);
  const std::string told = child.output();
  EXPECT_NE(
      told.find("error: assets/images/sinviento.jpg: cannot be looked up: Permission denied\n"),
      std::string::npos)
      << told.substr(0, 2000);
  EXPECT_NE(told.find(" written, 0 found in " + (base_ / "inner").string() + ", "),
            std::string::npos)
      << told.substr(told.size() - std::min<std::size_t>(told.size(), 2000));
  fs::permissions(images, fs::perms::owner_all);
  EXPECT_TRUE(fs::is_empty(images));
}

// A file that many layers name in a few ways is one short note: the piano's sheet, named
// by 22 layers in two orders of its frames, said its size and frames sixteen times.
TEST_F(MakeAssets, ANoteOnAFileNamedByManyLayersIsOneShortLine) {
  const Outcome r = run({TUNEVALE_ASSETS});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\nmake-assets: 0 written, "), std::string::npos) << r.out;
  std::istringstream lines(r.out);
  std::size_t notes = 0;
  std::string piano;
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("note: ")) continue;
    ++notes;
    EXPECT_LT(line.size(), 320u) << line;
    if (line.starts_with("note: assets/sprites/15_piano.png: ")) piano = line;
  }
  EXPECT_GE(notes, 7u);
  std::size_t said = 0;
  for (auto at = piano.find("764x3435"); at != std::string::npos;
       at = piano.find("764x3435", at + 1))
    ++said;
  EXPECT_EQ(said, 1u) << piano;
  EXPECT_NE(piano.find(": 22 layers name it 764x3435 with 7 frames, frame cells 1 2 3 4 1 2 5 "),
            std::string::npos)
      << piano;
}

// The list is written by the rules of every written file: a regular file replaced whole, a link
// followed and kept, a pipe or device written straight and left what it is.
TEST_F(MakeAssets, TheListIsWrittenThroughWhatStandsUnderItsName) {
  const std::string list = readAll(fs::path(TUNEVALE_ASSETS) / "manifest.csv");
  ASSERT_GT(list.size(), 1000u);
  const fs::path at = base_ / "at", theirs = base_ / "theirs";
  fs::create_directories(at);
  fs::create_directories(theirs);
  std::ofstream(at / "longer.csv") << std::string(list.size() * 2, 'x');
  std::ofstream(theirs / "list.csv") << std::string(list.size() * 2, 'x');
  fs::create_symlink(theirs / "list.csv", at / "link.csv");
  ASSERT_EQ(::mkfifo((at / "read").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((at / "unread").c_str(), 0600), 0);
  const int reader = ::open((at / "read").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  ASSERT_GT(::fcntl(reader, F_GETPIPE_SZ), static_cast<int>(list.size()));  // it waits for none
  // The numbers of the system's null and full devices, made here (as root, as CI runs).
  const bool devices = ::mknod((at / "null").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0 &&
                       ::mknod((at / "full").c_str(), S_IFCHR | 0600, makedev(1, 7)) == 0;

  struct Case {
    const char* name;
    const char* why;  // empty: written
    fs::file_type after;
  };
  std::vector<Case> cases = {
      {"longer.csv", "", fs::file_type::regular},
      {"link.csv", "", fs::file_type::symlink},
      {"read", "", fs::file_type::fifo},
      {"unread", "nothing reads the pipe", fs::file_type::fifo},
  };
  if (devices) {
    cases.push_back({"null", "", fs::file_type::character});
    cases.push_back({"full", "No space left on device", fs::file_type::character});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string target = (at / c.name).string();
    const Outcome r = run({"--manifest", target, TUNEVALE_ASSETS});
    EXPECT_EQ(r.status, *c.why ? 1 : 0) << r.err;
    EXPECT_EQ(r.err, *c.why ? "error: could not write " + target + ": " + c.why + "\n" : "");
    EXPECT_EQ(fs::symlink_status(target).type(), c.after);
  }
  EXPECT_EQ(readAll(at / "longer.csv"), list);
  EXPECT_EQ(readAll(theirs / "list.csv"), list);
  EXPECT_EQ(fs::read_symlink(at / "link.csv"), theirs / "list.csv");
  std::string piped(list.size() + 1, '\0');
  const ssize_t n = ::read(reader, piped.data(), piped.size());
  ::close(reader);
  EXPECT_EQ(piped.substr(0, static_cast<std::size_t>(std::max<ssize_t>(n, 0))), list);
  // Nothing was left beside them.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(at)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  std::vector<std::string> expected = {"link.csv", "longer.csv", "read", "unread"};
  if (devices) expected = {"full", "link.csv", "longer.csv", "null", "read", "unread"};
  EXPECT_EQ(names, expected);
  if (!devices) GTEST_SKIP() << "devices cannot be made here";
}

}  // namespace
