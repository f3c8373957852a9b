// The X server side of the book benchmark: an Xvfb of its own when asked, and taps sent
// through the server with XTest, so that the window meets them as it meets a child's.
#pragma once

#include <SDL.h>
#include <sys/types.h>

#include <string>

namespace bench {

// An Xvfb started by this process and stopped with it (or when it dies); DISPLAY names it
// while it runs.
class OwnXServer {
 public:
  OwnXServer() = default;
  ~OwnXServer() { stop(); }
  OwnXServer(const OwnXServer&) = delete;
  OwnXServer& operator=(const OwnXServer&) = delete;
  // A screen of width x height at 24 bits; false with error() when it does not start.
  bool start(int width, int height);
  // Only the process that started it stops it (a forked child leaves it running).
  void stop();
  const std::string& error() const { return error_; }

 private:
  pid_t pid_ = 0;
  pid_t owner_ = 0;
  std::string error_;
};

// Presses and releases of the first button at points of an SDL window, through the X server
// the window is on. One thread uses it once made.
class XPointer {
 public:
  explicit XPointer(SDL_Window* window);
  ~XPointer();
  XPointer(const XPointer&) = delete;
  XPointer& operator=(const XPointer&) = delete;
  // Empty when it can tap; else why not.
  const std::string& error() const { return error_; }
  // Moves the pointer to window point (x, y), then presses or releases there; sent at once.
  void button(int x, int y, bool down);

 private:
  void* display_ = nullptr;
  unsigned long window_ = 0;
  std::string error_;
};

// Before anything else speaks to X in this process: SDL and the pointer speak from two threads.
void prepareXThreads();

}  // namespace bench
