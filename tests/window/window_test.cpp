// The real program in a window under Xvfb: it shows page 1, its picture matches what the
// headless renderer draws for the same moment, and a click on a flag changes the page.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/base/system.h"
#include "engine/pictures/picture.h"

namespace fs = std::filesystem;

namespace {

// A child process with its output in a file.
struct Child {
  // -1 means there is nothing to stop. A failed fork leaves it so too, and stop() sets it back, so
  // the destructor after an explicit stop() sends no signal.
  pid_t pid = -1;
  Child(const std::vector<std::string>& argv, const std::string& out,
        const std::string& display = "") {
    pid = fork();
    if (pid == 0) {
      if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      FILE* f = std::fopen(out.c_str(), "w");
      if (f) {
        // Both streams share one open file and so one write position; neither overwrites the
        // other's lines.
        dup2(fileno(f), 1);
        dup2(fileno(f), 2);
      }
      std::vector<char*> args;
      for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      // execvp finds the end of the arguments by this null pointer.
      args.push_back(nullptr);
      execvp(args[0], args.data());
      // Reached only when execvp fails. _exit ends the forked copy at once, so it neither goes on
      // with the test nor runs the parent's exit handlers.
      _exit(127);
    }
  }
  ~Child() { stop(); }
  // Asks with SIGTERM and polls 50 times, 100 ms apart, so the child has about 5 seconds to end
  // before SIGKILL. Either way waitpid collects it and no zombie stays.
  void stop() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 50; ++i) {
      if (waitpid(pid, nullptr, WNOHANG) == pid) {
        pid = -1;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
  }
};

// Reads the whole file anew ten times a second, so text written before the call counts as well. A
// file that can't be read yet counts as empty and is tried again.
bool waitFor(const std::string& file, const std::string& text, int seconds) {
  for (int i = 0; i < seconds * 10; ++i) {
    if (engine::readTextFile(file, 64 << 20).value_or("").find(text) != std::string::npos)
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

bool onPath(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace

TEST(Window, ShowsPageOneMatchesTheHeadlessPictureAndAClickChangesThePage) {
  ASSERT_TRUE(onPath("Xvfb") && onPath("xdotool"))
      << "Xvfb and xdotool are needed (scripts/packages.txt)";
  const fs::path dir = fs::temp_directory_path() / ("tunevale-window-" + std::to_string(getpid()));
  fs::create_directories(dir);
  // Derived from the process id so that runs side by side seldom meet: process 1234 gives 70 + 34,
  // display ":104".
  const std::string display = ":" + std::to_string(70 + getpid() % 200);
  // Declared before the program's Child, so when an assertion leaves the test early the program is
  // stopped first and its display after it.
  Child xvfb({"Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
             (dir / "xvfb.log").string());
  bool up = false;
  for (int i = 0; i < 100 && !up; ++i) {
    up = std::system(("DISPLAY=" + display + " xdpyinfo >/dev/null 2>&1").c_str()) == 0;
    if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_TRUE(up) << "Xvfb did not start on " << display;

  const std::string log = (dir / "book.log").string(), real = (dir / "real.png").string();
  Child book({TUNEVALE_PROGRAM, "--fixed-step", "--trace", "--silent", "--documents",
              (dir / "docs").string(), "--screenshot", "1000", real},
             log, display);
  ASSERT_TRUE(waitFor(log, "console screenshot", 60)) << engine::readTextFile(log).value_or("");
  EXPECT_TRUE(waitFor(log, "scene views.page01Scene show-did", 1));

  // The same moment drawn by the headless renderer.
  const std::string head = (dir / "head.png").string();
  const std::string script = (dir / "shot.txt").string();
  // The wait matches the 1000 given to --screenshot above; both pictures must show the same
  // moment.
  ASSERT_TRUE(engine::writeFile(script, "wait 1000\nscreenshot " + head + " 1024 768\n"));
  ASSERT_EQ(std::system((std::string(TUNEVALE_DRIVER) + " " + script + " >/dev/null").c_str()), 0);
  auto a = engine::decodePicture(real), b = engine::decodePicture(head);
  ASSERT_TRUE(a && b);
  ASSERT_EQ(a->width, b->width);
  ASSERT_EQ(a->height, b->height);
  double total = 0;
  std::size_t far = 0;
  for (std::size_t i = 0; i < a->rgba.size(); i += 4) {
    // The largest difference among red, green and blue; alpha is left out. (10, 20, 30) against
    // (10, 90, 25) gives 70, which also counts as far.
    int d = 0;
    for (int c = 0; c < 3; ++c)
      d = std::max(d, std::abs(int(a->rgba[i + c]) - int(b->rgba[i + c])));
    total += d;
    if (d > 64) ++far;
  }
  const double pixels = static_cast<double>(a->rgba.size() / 4);
  // Filtering differs at edges when the window scales the content down; the rest is the same.
  EXPECT_LT(total / pixels, 6.0);
  // Catches what the mean lets through: 4% of the pixels off by 100 give a mean of only 4, yet
  // exceed this 3% limit.
  EXPECT_LT(static_cast<double>(far) / pixels, 0.03);

  // A click on the Spanish flag (1270, 1429 on the content area; the window is half its size).
  const std::string find =
      "xdotool search --sync --onlyvisible --name 'Tunevale App' 2>/dev/null | head -1";
  std::string id;
  if (FILE* p = popen(("DISPLAY=" + display + " " + find).c_str(), "r")) {
    char buf[64] = {};
    if (std::fgets(buf, sizeof buf, p)) id = buf;
    pclose(p);
  }
  ASSERT_FALSE(id.empty()) << "no window";
  while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) id.pop_back();
  // Half of 1270 is 635, and half of 1429 is 714.5, cut to 714. The id had its line end removed
  // because a newline here would split the shell command.
  const std::string click =
      "DISPLAY=" + display + " xdotool mousemove --window " + id + " 635 714 click 1";
  ASSERT_EQ(std::system(click.c_str()), 0);
  EXPECT_TRUE(waitFor(log, "enter views.page024Scene - 0", 20))
      << engine::readTextFile(log).value_or("");

  // Both processes end before the folder holding their logs is removed, the program ahead of the
  // display it draws on.
  book.stop();
  xvfb.stop();
  fs::remove_all(dir);
}
