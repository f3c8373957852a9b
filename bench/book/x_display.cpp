/*
 * Runs a private Xvfb and sends first-button events to an SDL window's server through XTest.
 * start() sets DISPLAY, and XPointer opens its own connection from that variable, so the server
 * comes first, then the SDL window, then the pointer. Failures are left as text in error_ and
 * nothing is thrown.
 */
#include "bench/book/x_display.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace bench {

bool OwnXServer::start(int width, int height) {
  stop();
  int fds[2];
  if (pipe(fds) != 0) {
    error_ = "no pipe to hear Xvfb on";
    return false;
  }
  // The child inherits the pipe's write end across fork and exec, so its number can be passed as
  // plain text.
  const std::string fd = std::to_string(fds[1]);
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    error_ = "cannot fork for Xvfb";
    return false;
  }
  if (pid == 0) {
    // Ends with the bench, however the bench ends.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The death signal covers only a parent that dies after prctl; a changed parent id shows it
    // died before.
    if (getppid() != parent) _exit(1);
    close(fds[0]);
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
      dup2(null, STDIN_FILENO);
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
    }
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
           "tcp", "-noreset", static_cast<char*>(nullptr));
    // Reached only when execlp fails; exiting closes the pipe, so the parent reads end of file at
    // once.
    _exit(127);
  }
  // While the parent held this copy open, a dead child would never show as end of file.
  close(fds[1]);
  pid_ = pid;
  owner_ = parent;
  // Xvfb writes its display's number once it takes clients.
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  // The number may come in pieces, so reading goes on to the newline; each wait is at most 10 s.
  while (number.find('\n') == std::string::npos && poll(&p, 1, 10'000) > 0) {
    char buf[16];
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    number.append(buf, static_cast<std::size_t>(n));
  }
  close(fds[0]);
  while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
  if (number.empty() || number.size() > 6 ||
      !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    stop();
    error_ = "Xvfb did not start (is it installed? apt-get install xvfb)";
    return false;
  }
  // A reply of "99\n" has become "99" here and gives ":99".
  setenv("DISPLAY", (":" + number).c_str(), 1);
  return true;
}

void OwnXServer::stop() {
  // A pid of zero or below would make kill() signal a whole process group.
  if (pid_ <= 0 || getpid() != owner_) return;
  kill(pid_, SIGTERM);
  int status = 0;
  // Reaps the child, so no zombie stays and the server has ended on return.
  waitpid(pid_, &status, 0);
  pid_ = 0;
}

XPointer::XPointer(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL reads this version to know the struct's layout, so it is set before the call.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    error_ = "the window is not on an X server";
    return;
  }
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    error_ = "cannot open the X display";
    return;
  }
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(d, &event, &error, &major, &minor)) {
    XCloseDisplay(d);
    error_ = "the X server has no XTest extension";
    return;
  }
  // Set only after every check has passed; button() and the destructor take null as no connection.
  display_ = d;
  window_ = info.info.x11.window;
}

XPointer::~XPointer() {
  if (display_) XCloseDisplay(static_cast<Display*>(display_));
}

void XPointer::button(int x, int y, bool down) {
  auto* d = static_cast<Display*>(display_);
  if (!d) return;
  // Window point to screen point, as the window lies now.
  int rx = x, ry = y;
  Window child = 0;
  XTranslateCoordinates(d, window_, DefaultRootWindow(d), x, y, &rx, &ry, &child);
  XTestFakeMotionEvent(d, -1, rx, ry, CurrentTime);
  XTestFakeButtonEvent(d, 1, down ? True : False, CurrentTime);
  XFlush(d);
}

void prepareXThreads() {
  XInitThreads();
}

}  // namespace bench
