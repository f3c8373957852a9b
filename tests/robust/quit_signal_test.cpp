// SIGTERM, SIGINT and SIGHUP end the driver, the monkey and the window promptly, by the signal,
// their temporary folders gone, whatever they are doing: running frames of a long wait, waiting
// for the next script line, on a book whose first page has a pipe for a picture, encoding a
// large screenshot, decoding a slow first page, opening a script that no writer opened, or
// writing to a reader that does not read. A SIGHUP that the caller ignores stays ignored.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "long_mp3.h"
#include "png_bytes.h"
#include "robust_support.h"

using namespace robust;

namespace {

enum class Program { Driver, Monkey, Window };

// What the program does when the signal comes.
enum class Doing {
  Running,        // a driver's long wait, the monkey's steps, the window's frames
  Encoding,       // a driver's 8192 x 8192 screenshot, seconds of its main thread
  StartingUp,     // a driver decoding a first page that takes seconds
  OpeningScript,  // a driver opening a script that is a pipe no writer opened
};

struct SignalCase {
  const char* name;
  Program program;
  Doing doing;
  // Written to the script's pipe, which stays open: the driver has read it and waits for the
  // rest; null for a script file.
  const char* piped;
  bool pipePicture;  // a page-1 picture is a named pipe
  friend void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }
};

const SignalCase kCases[] = {
    {"driver_long_wait", Program::Driver, Doing::Running, nullptr, false},
    {"driver_waiting_on_input", Program::Driver, Doing::Running, "dump page\n", false},
    // A last line without its newline, cut off by the signal, is not run.
    {"driver_line_cut_by_signal", Program::Driver, Doing::Running, "dump page\ndump page", false},
    {"driver_pipe_picture", Program::Driver, Doing::Running, nullptr, true},
    {"driver_encoding", Program::Driver, Doing::Encoding, nullptr, false},
    {"driver_starting_up", Program::Driver, Doing::StartingUp, nullptr, false},
    {"driver_opening_script", Program::Driver, Doing::OpeningScript, nullptr, false},
    {"monkey", Program::Monkey, Doing::Running, nullptr, false},
    {"window", Program::Window, Doing::Running, nullptr, false},
};

// Under the second that the program once had to end by itself before it was ended with its
// folders left, never less; the end takes a few tenths, more on a loaded machine when niced.
constexpr double kPromptSeconds = 0.95;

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

// The system call that the process's main thread waits in, as the kernel tells, and its first
// argument; false when it waits in none (a thread at work reads "running").
bool mainThreadWaitsIn(pid_t pid, long& call, std::string& first) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
  return static_cast<bool>(in >> call >> first);
}

// Whether the process's main thread waits in a write to `file`.
bool waitsOnAWriteTo(pid_t pid, const fs::path& file) {
  long call = -1;
  std::string fd;
  if (!mainThreadWaitsIn(pid, call, fd) || call != SYS_write) return false;
  std::error_code ec;
  const fs::path to = fs::read_symlink("/proc/" + std::to_string(pid) + "/fd/" +
                                           std::to_string(std::strtol(fd.c_str(), nullptr, 16)),
                                       ec);
  return !ec && to == file;
}

// A PNG of w x h pixels as slow to decode as a picture of that size gets, and small: 16-bit
// RGBA, interlaced, every row of zeros filtered by Paeth.
std::string slowPng(int w, int h) {
  using namespace pngbytes;
  // Adam7's passes: first column and row, and the steps between.
  const int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                            {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
  std::string raw;
  raw.reserve(std::size_t(w) * std::size_t(h) * 8 + std::size_t(h) * 2);
  for (const auto& p : passes) {
    const int columns = (w - p[0] + p[2] - 1) / p[2], rows = (h - p[1] + p[3] - 1) / p[3];
    std::string row(1 + std::size_t(columns) * 8, '\0');
    row[0] = 4;  // Paeth
    for (int y = 0; y < rows; ++y) raw += row;
  }
  return kSignature + ihdr(w, h, 16, 6, 1) + chunk("IDAT", zlibbed(raw)) + chunk("IEND", "");
}

// A copy of the build's assets whose first page takes seconds to show: its pictures as large as
// the book takes (4096 x 3072) and slow to decode, the sounds it plays first nearly five
// minutes long, each decoded whole.
void writeSlowFirstPage(const fs::path& copy) {
  fs::copy(TUNEVALE_ASSETS, copy, fs::copy_options::recursive);
  const std::string picture = slowPng(4096, 3072);
  for (const auto& f : fs::directory_iterator(copy / "assets/images/p1"))
    ASSERT_TRUE(engine::writeFile(f.path().string(), picture));
  for (const char* name :
       {"musicalogo", "sound01", "cards2", "cards1", "fondo_musica", "ESPcards_9"}) {
    const fs::path sound = copy / "assets/audios" / (std::string(name) + ".mp3");
    ASSERT_TRUE(fs::exists(sound)) << sound;
    ASSERT_NO_FATAL_FAILURE(writeLongMp3(sound, 280));
  }
}

// A day of the book's clock runs in a few seconds when nothing moves: a thousand of them
// outlast any test, while a machine busy with a build keeps the workers from rest.
std::string thousandDays() {
  std::string days;
  for (int day = 0; day < 1000; ++day) days += "wait 86400000\n";
  return days;
}

// The window without a display, without sound, its documents in `docs`.
ChildCommand windowCommand(const std::string& docs) {
  ChildCommand command;
  fs::create_directories(docs);
  command.argv = {TUNEVALE_PROGRAM, "--offscreen", "--silent", "--documents", docs,
                  "--size",         "640x480"};
  command.env["SDL_AUDIODRIVER"] = "dummy";
  command.env["LSAN_OPTIONS"] = "detect_leaks=0";
  command.unset = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
  return command;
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
  } else if (c.doing == Doing::StartingUp) {
    ASSERT_NO_FATAL_FAILURE(writeSlowFirstPage(scratch.path / "resources"));
    resources = (scratch.path / "resources").string();
  }
  ChildCommand command =
      c.program == Program::Window ? windowCommand(scratch.file("docs")) : ChildCommand{};
  command.output = scratch.file("run.log");
  // Where the program makes its temporary folders.
  const fs::path tmp = scratch.path / "tmp";
  fs::create_directory(tmp);
  command.env["TMPDIR"] = tmp.string();
  int writer = -1;
  // What the program leaves once it is in the state the case means: a monkey's script grown
  // past its first steps, a screenshot before the long wait (the window's, a driver's), the
  // trace of the first line a driver on a pipe was given or that it ran before its large
  // screenshot, a driver's temporary folders before its first trace.
  const std::string sign = scratch.file(c.program == Program::Monkey ? "steps" : "shot.png");
  auto ready = [&] {
    std::error_code ec;
    if (c.piped || c.doing == Doing::Encoding) {
      std::ifstream in(command.output);
      const std::string trace((std::istreambuf_iterator<char>(in)), {});
      return trace.find(c.piped ? " dump {\"page\":" : " show-will") != std::string::npos;
    }
    if (c.doing == Doing::StartingUp)
      return std::distance(fs::directory_iterator(tmp, ec), fs::directory_iterator()) == 2 &&
             fs::is_empty(command.output, ec);
    if (c.doing == Doing::OpeningScript) return false;  // told by the main thread's wait
    return c.program == Program::Monkey ? fs::file_size(sign, ec) > 0 && !ec : fs::exists(sign);
  };
  if (c.program == Program::Monkey) {
    command.argv = {TUNEVALE_MONKEY, "--seed",  "3",        "--steps", "1000000",
                    "--resources",   resources, "--script", sign};
  } else if (c.program == Program::Window) {
    command.argv.insert(command.argv.end(), {"--screenshot", "200", sign});
  } else if (c.doing == Doing::OpeningScript) {
    const std::string script = scratch.file("script");
    ASSERT_EQ(::mkfifo(script.c_str(), 0600), 0);
    command.argv = {TUNEVALE_DRIVER, "--resources", resources, script};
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
      const std::string first =
          c.doing == Doing::Encoding
              ? "wait 100\nscreenshot " + scratch.file("large.png") + " 8192 8192\n"
          : c.doing == Doing::StartingUp ? "wait 100\n"
                                         : "wait 200\nscreenshot " + sign + "\n";
      ASSERT_TRUE(engine::writeFile(command.input, first + thousandDays()));
    }
  }
  ChildProcess child(command);
  // Signalled in that state, a lasting one seen a few times over: a driver in its long wait
  // once the pages around are decoded ahead, a driver's open that waits, a driver waiting for
  // the workers to decode its first page.
  const bool longWait = c.program == Program::Driver && c.doing == Doing::Running && !c.piped;
  auto settled = [&] {
    long call = -1;
    std::string first;
    if (c.doing == Doing::OpeningScript)
      return mainThreadWaitsIn(child.pid(), call, first) && call == SYS_openat;
    if (c.doing == Doing::StartingUp)
      return ready() && mainThreadWaitsIn(child.pid(), call, first) && call == SYS_futex;
    return ready() && (!longWait || workersAtRest(child.pid()));
  };
  const int looks = longWait || c.doing != Doing::Running ? 5 : 1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  int seen = 0;
  while (seen < looks && child.running() && std::chrono::steady_clock::now() < deadline) {
    seen = settled() ? seen + 1 : 0;
    if (seen < looks) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_EQ(seen, looks) << "never in the state: " << child.output().substr(0, 2000);
  ASSERT_TRUE(child.running()) << "ended before the signal: " << child.output().substr(0, 2000);
  const auto sent = std::chrono::steady_clock::now();
  child.signal(sig);
  const bool ended = child.waitEnd(kHang);
  const double took =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
  if (writer >= 0) ::close(writer);
  ASSERT_TRUE(ended) << "still running " << kHang << " s after the signal";
  EXPECT_EQ(child.termSignal(), sig) << "exit code " << child.exitCode();
  EXPECT_LT(took, kPromptSeconds) << "waited out a grace";
  EXPECT_TRUE(fs::is_empty(tmp)) << "a temporary folder left: "
                                 << fs::begin(fs::directory_iterator(tmp))->path();
  if (c.doing == Doing::OpeningScript) {
    EXPECT_EQ(child.output(), "") << "the open the signal cut short is told";
  }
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
                                            ::testing::Values(SIGTERM, SIGINT, SIGHUP)),
                         [](const auto& p) {
                           const int sig = std::get<1>(p.param);
                           return std::string(std::get<0>(p.param).name) +
                                  (sig == SIGTERM  ? "_SIGTERM"
                                   : sig == SIGINT ? "_SIGINT"
                                                   : "_SIGHUP");
                         });

// A SIGHUP that the caller set to be ignored (nohup) does not end the driver: the SIGTERM sent
// after it does, the folders gone.
TEST(QuitSignal, LeavesAnIgnoredHangUpIgnored) {
  Scratch scratch;
  const fs::path tmp = scratch.path / "tmp";
  fs::create_directory(tmp);
  ChildCommand command;
  command.argv = {TUNEVALE_DRIVER, "--resources", TUNEVALE_ASSETS};
  command.env["TMPDIR"] = tmp.string();
  command.ignoredSignals = {SIGHUP};
  command.output = scratch.file("run.log");
  command.input = scratch.file("script");
  const std::string shot = scratch.file("shot.png");
  ASSERT_TRUE(engine::writeFile(command.input, "screenshot " + shot + "\n" + thousandDays()));
  ChildProcess child(command);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kHang);
  while (!fs::exists(shot) && child.running() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(fs::exists(shot)) << "never started: " << child.output().substr(0, 2000);
  // Heard, the first would end it by itself: a waiting signal thread takes it at once.
  child.signal(SIGHUP);
  child.signal(SIGTERM);
  ASSERT_TRUE(child.waitEnd(kHang)) << "still running " << kHang << " s after the signals";
  EXPECT_EQ(child.termSignal(), SIGTERM) << "exit code " << child.exitCode();
  EXPECT_TRUE(fs::is_empty(tmp)) << "a temporary folder left: "
                                 << fs::begin(fs::directory_iterator(tmp))->path();
}

// A write into a pipe whose reader never reads ends as a wait does: promptly, by the signal,
// without a word, the driver's temporary folders removed.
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
    ASSERT_TRUE(child.waitEnd(kHang)) << "still running " << kHang << " s on";
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
    ::close(reader);
    EXPECT_EQ(child.termSignal(), SIGTERM) << "exit code " << child.exitCode();
    EXPECT_EQ(child.output().find("error:"), std::string::npos)
        << "the write the signal cut short is told: " << child.output().substr(0, 2000);
    EXPECT_TRUE(fs::is_empty(tmp))
        << "a temporary folder left: " << fs::begin(fs::directory_iterator(tmp))->path();
    EXPECT_LT(took, kPromptSeconds) << "waited out a grace";
    EXPECT_TRUE(fs::is_fifo(pipe));
    std::printf("%s: ended %.2f s after the signal\n", c.what, took);
  }
}
