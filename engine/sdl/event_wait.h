// Waiting for the window's next event without looking for one every millisecond.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>

namespace engine::sdl {

class EventWait {
 public:
  EventWait() = default;
  ~EventWait() { unwatch(); }
  EventWait(const EventWait&) = delete;
  EventWait& operator=(const EventWait&) = delete;

  // On a video driver without input of its own, where SDL would look for events every
  // millisecond, every event is pushed: from now on the wait sleeps until one is.
  void watch();
  void unwatch();
  // Until an event is there or `ms` have passed; false when none is.
  bool wait(int ms);
  // One event taken from the queue.
  void polled() { ++polled_; }

 private:
  static int SDLCALL eventPushed(void* self, SDL_Event* e);

  SDL_sem* pushedOne_ = nullptr;
  std::atomic<std::uint64_t> pushed_{0};
  std::uint64_t polled_ = 0;
};

// Input that a frame should take at once is queued: anything but pointer motion, which waits
// for the frame's tick so that a drag runs no more frames than a tween.
bool urgentInputQueued();

}  // namespace engine::sdl
