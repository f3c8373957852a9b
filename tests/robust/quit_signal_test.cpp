// SIGTERM and SIGINT end the driver and the monkey promptly, by the signal, whatever they are
// doing: running frames of a long wait, waiting for the next script line, on a book whose first
// page has a pipe for a picture, or writing to a reader that does not read.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "robust_support.h"

using namespace robust;

namespace {

enum class Program { Driver, Monkey };

struct SignalCase {
  const char* name;
  Program program;
  // Written to the script's pipe, which stays open: the driver has read it and waits for the
  // rest; null for a script file.
  const char* piped;
  bool pipePicture;  // a page-1 picture is a named pipe
  friend void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }
};

const SignalCase kCases[] = {
    {"driver_long_wait", Program::Driver, nullptr, false},
    {"driver_waiting_on_input", Program::Driver, "dump page\n", false},
    // A last line without its newline, cut off by the signal, is not run.
    {"driver_line_cut_by_signal", Program::Driver, "dump page\ndump page", false},
    {"driver_pipe_picture", Program::Driver, nullptr, true},
    {"monkey", Program::Monkey, nullptr, false},
};

// Long after an unhandled signal would have ended it, however loaded the machine, and long
// before the script would.
constexpr double kPromptSeconds = 30;

// A thread's state letter and nice value, from its stat file; false when it cannot be read.
bool threadState(const fs::path& task, std::string& state, long& nice) {
  std::ifstream in(task / "stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto name = stat.rfind(')');
  if (name == std::string::npos) return false;
  // After the name's closing parenthesis: state, then 15 fields before the nice value.
  std::istringstream rest(stat.substr(name + 1));
  std::string field;
  rest >> state;
  for (int i = 0; i < 15; ++i) rest >> field;
  return static_cast<bool>(rest >> nice);
}

// Whether none of the process's threads that run below its main thread's priority (the asset
// service's workers) is at work: their decode would hold up the end of its loop, and on a busy
// machine a worker that runs this much nicer may take seconds to finish one. The whole program
// may run nicer than 0 (a suite run under nice): only a thread nicer than the main one counts.
bool workersAtRest(pid_t pid) {
  const fs::path tasks = "/proc/" + std::to_string(pid) + "/task";
  std::string state;
  long mainNice = 0;
  if (!threadState(tasks / std::to_string(pid), state, mainNice)) return false;
  std::error_code ec;
  for (const auto& task : fs::directory_iterator(tasks, ec)) {
    long nice = 0;
    if (threadState(task.path(), state, nice) && nice > mainNice && state != "S") return false;
  }
  return !ec;
}

// Whether the process's main thread waits in a write to `file`, as the kernel tells (a thread
// at work reads "running").
bool waitsOnAWriteTo(pid_t pid, const fs::path& file) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
  long call = -1;
  std::string fd;
  if (!(in >> call >> fd) || call != SYS_write) return false;
  std::error_code ec;
  const fs::path to = fs::read_symlink("/proc/" + std::to_string(pid) + "/fd/" +
                                           std::to_string(std::strtol(fd.c_str(), nullptr, 16)),
                                       ec);
  return !ec && to == file;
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
  // What the program leaves once it is in the state the case means: a monkey's script grown
  // past its first steps, a driver's screenshot before the long wait, the trace of the first line
  // a driver on a pipe was given.
  const std::string sign = scratch.file(c.program == Program::Monkey ? "steps" : "shot.png");
  auto ready = [&] {
    std::error_code ec;
    if (c.piped) {
      std::ifstream in(command.output);
      const std::string trace((std::istreambuf_iterator<char>(in)), {});
      return trace.find(" dump {\"page\":") != std::string::npos;
    }
    return c.program == Program::Monkey ? fs::file_size(sign, ec) > 0 && !ec : fs::exists(sign);
  };
  if (c.program == Program::Monkey) {
    command.argv = {TUNEVALE_MONKEY, "--seed",  "3",        "--steps", "1000000",
                    "--resources",   resources, "--script", sign};
  } else {
    command.argv = {TUNEVALE_DRIVER, "--resources", resources};
    command.input = scratch.file("script");
    if (c.piped) {
      ASSERT_EQ(::mkfifo(command.input.c_str(), 0600), 0);
      // Held open for writing, its text written: the driver's read of what follows waits.
      writer = ::open(command.input.c_str(), O_RDWR | O_CLOEXEC);
      ASSERT_GE(writer, 0);
      const std::string text = c.piped;
      ASSERT_EQ(::write(writer, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    } else {
      // A day of the book's clock runs in a few seconds when nothing moves: a thousand of them
      // outlast any test, while a machine busy with a build keeps the workers from rest.
      std::string script = "wait 200\nscreenshot " + sign + "\n";
      for (int day = 0; day < 1000; ++day) script += "wait 86400000\n";
      ASSERT_TRUE(engine::writeFile(command.input, script));
    }
  }
  ChildProcess child(command);
  // Signalled in that state, not during start-up, and for a driver in its long wait once the
  // pages around are decoded ahead (seen at rest a few times over).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  for (int rested = 0; child.running() && std::chrono::steady_clock::now() < deadline;) {
    if (!ready()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      continue;
    }
    if (c.program == Program::Monkey || c.piped) break;
    rested = workersAtRest(child.pid()) ? rested + 1 : 0;
    if (rested == 5) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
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
  EXPECT_TRUE(fs::is_empty(tmp)) << "ended by the fallback, not by its loop: "
                                 << fs::begin(fs::directory_iterator(tmp))->path();
  if (c.piped) {
    const std::string trace = child.output();
    std::size_t dumps = 0;
    for (auto at = trace.find(" dump {"); at != std::string::npos;
         at = trace.find(" dump {", at + 1))
      ++dumps;
    EXPECT_EQ(dumps, 1u) << "only the whole line runs: " << trace.substr(0, 3000);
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

// A write into a pipe whose reader never reads ends as a wait does: by the signal, the driver's
// temporary folders removed (the fallback a second on never removes them).
TEST(QuitSignal, EndsAProgramWhoseWriteWaitsOnAReader) {
  enum class Program { DriversTrace, DriversScreenshot, Window };
  const struct {
    const char* what;
    Program program;
  } cases[] = {
      {"the driver's trace", Program::DriversTrace},
      {"the driver's screenshot", Program::DriversScreenshot},
      {"the window's screenshot", Program::Window},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scratch scratch;
    const fs::path pipe = scratch.path / "out", tmp = scratch.path / "tmp";
    fs::create_directories(tmp);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Opened before the program, never read: a page of room, that each case overfills.
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    const int capacity = ::fcntl(reader, F_SETPIPE_SZ, 4096);
    ASSERT_EQ(capacity, 4096);
    // A day of the book's clock after the write, that the signal must cut short.
    std::string script = "wait 100\n";
    ChildCommand command;
    if (c.program == Program::DriversTrace) {
      command.argv = {
          "/bin/sh",       "-c",         "exec \"$0\" --resources \"$1\" >\"$2\"", TUNEVALE_DRIVER,
          TUNEVALE_ASSETS, pipe.string()};
      for (int i = 0; i < 400; ++i) script += "dump page\n";
    } else if (c.program == Program::DriversScreenshot) {
      command.argv = {TUNEVALE_DRIVER, "--resources", TUNEVALE_ASSETS};
      script += "screenshot " + pipe.string() + "\n";
    } else {
      fs::create_directories(scratch.file("docs"));
      command.argv = {
          TUNEVALE_PROGRAM, "--offscreen", "--silent",     "--documents", scratch.file("docs"),
          "--size",         "640x480",     "--screenshot", "300",         pipe.string()};
      command.env["SDL_AUDIODRIVER"] = "dummy";
      command.env["LSAN_OPTIONS"] = "detect_leaks=0";
      command.unset = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    }
    command.input = scratch.file("script.txt");
    ASSERT_TRUE(engine::writeFile(command.input, script + "wait 86400000\n"));
    command.env["TMPDIR"] = tmp.string();
    command.output = scratch.file("run.log");
    ChildProcess child(command);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kHang);
    bool waits = false;
    while (!(waits = waitsOnAWriteTo(child.pid(), pipe)) && child.running() &&
           std::chrono::steady_clock::now() < deadline) {
      struct pollfd p {
        reader, 0, 0
      };
      ::poll(&p, 1, 10);  // a moment between looks
    }
    ASSERT_TRUE(waits) << "never waited on the pipe: " << child.output().substr(0, 2000);
    const auto sent = std::chrono::steady_clock::now();
    child.signal(SIGTERM);
    ASSERT_TRUE(child.waitEnd(kPromptSeconds)) << "still running " << kPromptSeconds << " s on";
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
    ::close(reader);
    EXPECT_EQ(child.termSignal(), SIGTERM) << "exit code " << child.exitCode();
    EXPECT_EQ(child.output().find("error:"), std::string::npos)
        << "the write the signal cut short is told: " << child.output().substr(0, 2000);
    EXPECT_TRUE(fs::is_empty(tmp))
        << "ended by the fallback: " << fs::begin(fs::directory_iterator(tmp))->path();
    // The window leaves no folder to tell its ends apart: the fallback comes a whole second
    // after the signal, which a prompt end under any load is far within.
    if (c.program == Program::Window) {
      EXPECT_LT(took, 1.0) << "ended by the fallback";
    }
    EXPECT_TRUE(fs::is_fifo(pipe));
    std::printf("%s: ended %.2f s after the signal\n", c.what, took);
  }
}
