// SIGTERM and SIGINT end the driver and the monkey promptly, by the signal, whatever they are
// doing: running frames of a long wait, waiting for the next script line, or on a book whose
// first page has a pipe for a picture.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <thread>

#include "robust_support.h"

using namespace robust;

namespace {

enum class Program { Driver, Monkey };

struct SignalCase {
  const char* name;
  Program program;
  bool scriptFromPipe;  // the driver waits for a line that never comes
  bool pipePicture;     // a page-1 picture is a named pipe
  friend void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }
  // Whether its own loop sees the signal: only a driver waiting for a line needs the fallback.
  bool endsByItsLoop() const { return !scriptFromPipe; }
};

const SignalCase kCases[] = {
    {"driver_long_wait", Program::Driver, false, false},
    {"driver_waiting_on_input", Program::Driver, true, false},
    {"driver_pipe_picture", Program::Driver, false, true},
    {"monkey", Program::Monkey, false, false},
};

// Long after an unhandled signal would have ended it, however loaded the machine, and long
// before the script would.
constexpr double kPromptSeconds = 30;

// Whether the book has started under `tmp`: its bookmark written in a folder of its own.
bool booted(const fs::path& tmp) {
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(tmp, ec); !ec && it != fs::end(it);
       it.increment(ec))
    if (it->path().filename() == "book.txt") return true;
  return false;
}

}  // namespace

class QuitSignal : public ::testing::TestWithParam<std::tuple<SignalCase, int>> {};

TEST_P(QuitSignal, EndsTheProgramByItPromptly) {
  const auto& [c, sig] = GetParam();
  Scratch scratch;
  std::string resources = TUNEVALE_ASSETS;
  if (c.pipePicture) {
    const fs::path copy = scratch.path / "resources";
    fs::copy(TUNEVALE_ASSETS, copy, fs::copy_options::recursive);
    const fs::path pipe = copy / "assets/images/p1/mano_nueva.png";
    ASSERT_TRUE(fs::remove(pipe));
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    resources = copy.string();
  }
  ChildCommand command;
  command.output = scratch.file("run.log");
  // Where the program makes its temporary folders, which it removes when its loop ends.
  const fs::path tmp = scratch.path / "tmp";
  fs::create_directory(tmp);
  command.env["TMPDIR"] = tmp.string();
  int writer = -1;
  if (c.program == Program::Monkey) {
    command.argv = {TUNEVALE_MONKEY, "--seed", "3", "--steps", "1000000", "--resources", resources};
  } else {
    command.argv = {TUNEVALE_DRIVER, "--resources", resources};
    command.input = scratch.file("script");
    if (c.scriptFromPipe) {
      ASSERT_EQ(::mkfifo(command.input.c_str(), 0600), 0);
      // Held open for writing, never written: the driver's read of its script waits.
      writer = ::open(command.input.c_str(), O_RDWR | O_CLOEXEC);
      ASSERT_GE(writer, 0);
    } else {
      ASSERT_TRUE(engine::writeTextFile(command.input, "wait 200\ndump page\nwait 86400000\n"));
    }
  }
  ChildProcess child(command);
  // Signalled in the state each case means, not during start-up: with the book started, or, for
  // a driver whose script never comes, once it has made its folders.
  auto ready = [&] {
    std::error_code ec;
    return c.scriptFromPipe ? !fs::is_empty(tmp, ec) : booted(tmp);
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!ready() && child.running() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(ready()) << "never started: " << child.output().substr(0, 2000);
  ASSERT_TRUE(child.running()) << "ended before the signal: " << child.output().substr(0, 2000);
  const auto sent = std::chrono::steady_clock::now();
  child.signal(sig);
  const bool ended = child.waitEnd(kPromptSeconds);
  const double took =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
  if (writer >= 0) ::close(writer);
  ASSERT_TRUE(ended) << "still running " << kPromptSeconds << " s after the signal";
  EXPECT_EQ(child.termSignal(), sig) << "exit code " << child.exitCode();
  if (c.endsByItsLoop()) {
    EXPECT_TRUE(fs::is_empty(tmp)) << "ended by the fallback, not by its loop: "
                                   << fs::begin(fs::directory_iterator(tmp))->path();
  }
  std::printf("%s: ended %.2f s after signal %d\n", c.name, took, sig);
}

INSTANTIATE_TEST_SUITE_P(Robust, QuitSignal,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(SIGTERM, SIGINT)),
                         [](const auto& p) {
                           return std::string(std::get<0>(p.param).name) +
                                  (std::get<1>(p.param) == SIGTERM ? "_SIGTERM" : "_SIGINT");
                         });
