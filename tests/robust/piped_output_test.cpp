// What the programs write into a pipe: their own standard output named by /dev/stdout or
// /proc/self/fd/1 while it is a pipe, and a named pipe whose reader stops early, which is a
// failed write like any other.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>

#include "engine/pictures/picture.h"
#include "robust_support.h"

using namespace robust;

namespace {

std::string bytesOf(const fs::path& p) {
  return engine::readFile(p.string(), std::size_t{64} << 20).value_or("<unread>");
}

// The window program on no display and no sound device, its documents in `docs`.
ChildCommand window(const std::string& docs, const std::vector<std::string>& args) {
  ChildCommand command;
  command.argv = {TUNEVALE_PROGRAM, "--offscreen", "--silent", "--documents", docs};
  command.argv.insert(command.argv.end(), args.begin(), args.end());
  command.env["SDL_AUDIODRIVER"] = "dummy";
  command.env["LSAN_OPTIONS"] = "detect_leaks=0";
  command.unset = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
  return command;
}

// The picture held by `bytes`, by way of a file.
engine::PictureHandle pictureIn(const std::string& bytes, const Scratch& scratch) {
  const std::string file = scratch.file("piped.png");
  if (!engine::writeFile(file, bytes)) return nullptr;
  return engine::decodePicture(file);
}

}  // namespace

TEST(PipedOutput, EachProgramWritesToItsStandardOutputWhenThatIsAPipe) {
  const std::string list = bytesOf(fs::path(TUNEVALE_ASSETS) / "manifest.csv");
  ASSERT_GT(list.size(), 1000u);
  enum class Program { Driver, Window, MakeAssets };
  const struct {
    const char* what;
    Program program;
    const char* target;
  } cases[] = {
      {"the driver's screenshot to /dev/stdout", Program::Driver, "/dev/stdout"},
      {"the driver's screenshot to /proc/self/fd/1", Program::Driver, "/proc/self/fd/1"},
      {"the window's screenshot to /dev/stdout", Program::Window, "/dev/stdout"},
      {"make-assets' list to /dev/stdout", Program::MakeAssets, "/dev/stdout"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scratch scratch;
    fs::create_directories(scratch.file("docs"));
    const std::string shot = scratch.file("shot.png");
    ChildCommand command;
    if (c.program == Program::Driver) {
      command = driverWithDocuments(scratch.file("docs"));
      command.input = scratch.file("script.txt");
      // The same frame twice: once to a file, once to the pipe.
      ASSERT_TRUE(engine::writeFile(
          command.input, "wait 500\nscreenshot " + shot + "\nscreenshot " + c.target + "\n"));
    } else if (c.program == Program::Window) {
      command = window(scratch.file("docs"),
                       {"--size", "640x480", "--screenshot", "300", c.target, "--quit-at", "400"});
    } else {
      command.argv = {TUNEVALE_MAKE_ASSETS, "--manifest", c.target, TUNEVALE_ASSETS};
    }
    command.output = scratch.file("err.log");
    command.pipedStdout = true;
    ChildProcess child(command);
    ASSERT_TRUE(child.waitEnd(kHang)) << "hangs";
    const std::string out = child.standardOutput();
    EXPECT_EQ(child.exitCode(), 0) << child.output().substr(0, 2000);
    EXPECT_EQ(child.output(), "");
    if (c.program == Program::Driver) {
      const std::string file = bytesOf(shot);
      EXPECT_TRUE(engine::decodePicture(shot));
      // After the whole trace so far, and nothing after it.
      const auto at = out.find(file);
      if (at == std::string::npos) {
        ADD_FAILURE() << "the picture is not in what was piped";
        continue;
      }
      EXPECT_TRUE(at > 0 && out[at - 1] == '\n') << out.substr(0, std::min<std::size_t>(at, 2000));
      EXPECT_EQ(out.substr(at + file.size()), "");
    } else if (c.program == Program::Window) {
      const auto picture = pictureIn(out, scratch);
      EXPECT_TRUE(picture) << out.substr(0, 200);
      EXPECT_EQ(picture ? picture->width : 0, 640);
      EXPECT_EQ(picture ? picture->height : 0, 480);
    } else {
      // After whole lines of what it told, before the count.
      const auto at = out.find(list);
      if (at == std::string::npos) {
        ADD_FAILURE() << "the list is not in what was piped: " << out.substr(0, 2000);
        continue;
      }
      EXPECT_TRUE(at == 0 || out[at - 1] == '\n') << out.substr(0, at);
      EXPECT_TRUE(out.substr(at + list.size()).starts_with("make-assets: 0 written, "))
          << out.substr(at + list.size());
    }
  }
}

// A name of the program's own standard output or error, a file here, is written on it in order
// with the rest: replaced by name, the file would take what comes after away with it.
TEST(PipedOutput, ANameOfItsOwnOutputThatIsAFileIsWrittenInOrderOnIt) {
  const std::string list = bytesOf(fs::path(TUNEVALE_ASSETS) / "manifest.csv");
  ASSERT_GT(list.size(), 1000u);
  const std::string dump = "100 dump {\"page\":1,\"scene\":\"views.page01Scene\"}\n";
  enum class Program { Driver, MakeAssets };
  const struct {
    const char* what;
    Program program;
    const char* target;
    const char* afterwards;  // the driver's script line after the screenshot
    int exitCode;
  } cases[] = {
      {"the driver's screenshot to /dev/stdout", Program::Driver, "/dev/stdout", "dump page", 0},
      {"the driver's screenshot to /dev/stderr", Program::Driver, "/dev/stderr", "bogus", 2},
      {"make-assets' list to /dev/stdout", Program::MakeAssets, "/dev/stdout", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scratch scratch;
    fs::create_directories(scratch.file("docs"));
    const std::string shot = scratch.file("shot.png");
    ChildCommand command;
    if (c.program == Program::Driver) {
      command = driverWithDocuments(scratch.file("docs"));
      command.input = scratch.file("script.txt");
      ASSERT_TRUE(engine::writeFile(command.input, "wait 100\ndump page\nscreenshot " + shot +
                                                       "\nscreenshot " + c.target + "\n" +
                                                       c.afterwards + "\n"));
    } else {
      command.argv = {TUNEVALE_MAKE_ASSETS, "--manifest", c.target, TUNEVALE_ASSETS};
    }
    // Both standard output and standard error.
    command.output = scratch.file("out.bin");
    ChildProcess child(command);
    ASSERT_TRUE(child.waitEnd(kHang)) << "hangs";
    EXPECT_EQ(child.exitCode(), c.exitCode) << child.output().substr(0, 2000);
    const std::string out = child.output();
    if (c.program == Program::Driver) {
      // The trace up to the dump, the picture, then what came after.
      const std::string after = c.exitCode == 0 ? dump : "error: line 5: unknown command 'bogus'\n";
      const std::string picture = bytesOf(shot);
      const auto at = out.find(dump);
      if (at == std::string::npos) {
        ADD_FAILURE() << "no dump in the " << out.size() << " bytes";
        continue;
      }
      EXPECT_TRUE(out.substr(at + dump.size()) == picture + after)
          << out.size() - at - dump.size() << " bytes after the dump, where a picture of "
          << picture.size() << " bytes and " << after.size() << " bytes of text were due";
    } else {
      const auto at = out.find(list);
      if (at == std::string::npos) {
        ADD_FAILURE() << "the list is not in the output: " << out.substr(0, 2000);
        continue;
      }
      EXPECT_TRUE(at == 0 || out[at - 1] == '\n') << out.substr(0, at);
      EXPECT_EQ(out.substr(at + list.size()),
                "make-assets: 0 written, " +
                    std::to_string(std::count(list.begin(), list.end(), '\n') - 1) +
                    " found in " TUNEVALE_ASSETS ", 0 errors\n");
    }
  }
}

// With standard output and error in files of their own, /dev/stderr is written on standard
// error, the line after it behind it, and nothing of it on standard output.
TEST(PipedOutput, TheDriversScreenshotToDevStderrGoesOnStandardErrorAlone) {
  Scratch scratch;
  fs::create_directories(scratch.file("docs"));
  const std::string shot = scratch.file("shot.png"), out = scratch.file("out.log");
  ChildCommand command = driverWithDocuments(scratch.file("docs"));
  command.argv.insert(command.argv.begin(), {"/bin/sh", "-c", "exec \"$0\" \"$@\" >\"$OUT\""});
  command.env["OUT"] = out;
  command.input = scratch.file("script.txt");
  ASSERT_TRUE(engine::writeFile(command.input, "wait 100\ndump page\nscreenshot " + shot +
                                                   "\nscreenshot /dev/stderr\nbogus\n"));
  command.output = scratch.file("err.log");
  ChildProcess child(command);
  ASSERT_TRUE(child.waitEnd(kHang)) << "hangs";
  EXPECT_EQ(child.exitCode(), 2);
  const std::string err = child.output(), picture = bytesOf(shot);
  ASSERT_TRUE(engine::decodePicture(shot));
  const std::string error = "error: line 5: unknown command 'bogus'\n";
  EXPECT_TRUE(err == picture + error)
      << err.size() << " bytes on standard error, where a picture of " << picture.size()
      << " bytes and " << error.size() << " bytes of text were due";
  const std::string trace = bytesOf(out);
  EXPECT_TRUE(trace.ends_with("100 dump {\"page\":1,\"scene\":\"views.page01Scene\"}\n"))
      << trace.substr(trace.size() - std::min<std::size_t>(trace.size(), 200));
  EXPECT_EQ(trace.find("PNG"), std::string::npos);
}

TEST(PipedOutput, AReaderThatStopsEarlyIsAFailedWriteThatNamesTheFile) {
  enum class Program { Driver, DriversTrace, Window };
  const struct {
    const char* what;
    Program program;
    int exitCode;
  } cases[] = {
      {"the driver", Program::Driver, 2},
      {"the driver's trace on its standard output", Program::DriversTrace, 2},
      {"the window", Program::Window, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scratch scratch;
    const fs::path pipe = scratch.path / "shot.png", tmp = scratch.path / "tmp";
    fs::create_directories(tmp);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Opened before the program, so that its open finds a reader; a page of room, so that any
    // screenshot fills it.
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    const int capacity = ::fcntl(reader, F_SETPIPE_SZ, 4096);
    ASSERT_EQ(capacity, 4096);

    ChildCommand command;
    if (c.program == Program::Driver) {
      command.argv = {TUNEVALE_DRIVER, "--resources", TUNEVALE_ASSETS};
      command.input = scratch.file("script.txt");
      ASSERT_TRUE(engine::writeFile(command.input,
                                    "wait 100\nscreenshot " + pipe.string() + "\ndump page\n"));
    } else if (c.program == Program::DriversTrace) {
      // Its standard output the pipe (`book-driver | head`), its standard error the log.
      command.argv = {
          "/bin/sh",       "-c",         "exec \"$0\" --resources \"$1\" >\"$2\"", TUNEVALE_DRIVER,
          TUNEVALE_ASSETS, pipe.string()};
      command.input = scratch.file("script.txt");
      std::string script = "wait 100\n";
      for (int i = 0; i < 400; ++i) script += "dump page\n";
      ASSERT_TRUE(engine::writeFile(command.input, script + "wait 100\ndump channels\n"));
    } else {
      fs::create_directories(scratch.file("docs"));
      command = window(scratch.file("docs"), {"--size", "640x480", "--screenshot", "300",
                                              pipe.string(), "--quit-at", "400"});
    }
    command.env["TMPDIR"] = tmp.string();
    command.output = scratch.file("run.log");
    ChildProcess child(command);
    // The writer is held by the full pipe; then its reader takes 10 bytes and goes. The trace
    // comes in lines, each written whole or not at all, so it may stop short of full: its reader
    // goes once it has begun, and the trace, longer than the pipe, is written on after.
    const int filled = c.program == Program::DriversTrace ? 1 : capacity;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kHang);
    int queued = 0;
    while (::ioctl(reader, FIONREAD, &queued) == 0 && queued < filled && child.running() &&
           std::chrono::steady_clock::now() < deadline) {
      struct pollfd p {
        reader, 0, 0
      };
      ::poll(&p, 1, 10);  // a moment between looks at the pipe
    }
    ASSERT_GE(queued, filled) << "the pipe never filled: " << child.output().substr(0, 2000);
    char taken[10];
    EXPECT_EQ(::read(reader, taken, sizeof taken), 10);
    ::close(reader);

    ASSERT_TRUE(child.waitEnd(kHang)) << "hangs";
    EXPECT_EQ(child.termSignal(), 0);
    EXPECT_EQ(child.exitCode(), c.exitCode) << child.output().substr(0, 2000);
    const std::string line = "could not write " + pipe.string() + ": Broken pipe\n";
    if (c.program == Program::Driver) {
      EXPECT_NE(child.output().find("error: line 2: " + line), std::string::npos)
          << child.output().substr(0, 2000);
      EXPECT_EQ(child.output().find(" dump "), std::string::npos) << "went on after the line";
    } else if (c.program == Program::DriversTrace) {
      const std::string& told = child.output();
      EXPECT_TRUE(told.starts_with("error: line ") &&
                  told.ends_with(": could not write the trace to standard output: Broken pipe\n"))
          << told.substr(0, 2000);
    } else {
      EXPECT_EQ(child.output(), "error: " + line);
    }
    EXPECT_TRUE(fs::is_empty(tmp)) << fs::begin(fs::directory_iterator(tmp))->path();
    EXPECT_TRUE(fs::is_fifo(pipe));
  }
}
