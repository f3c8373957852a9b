#include "engine/sdl/event_wait.h"

#include <algorithm>
#include <string>

namespace engine::sdl {

namespace {

bool anyQueued() {
  return SDL_HasEvents(SDL_FIRSTEVENT, SDL_POLLSENTINEL - 1) ||
         SDL_HasEvents(SDL_POLLSENTINEL + 1, SDL_LASTEVENT);
}

}  // namespace

void EventWait::watch() {
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (pushedOne_ || (driver != "dummy" && driver != "offscreen")) return;
  pushedOne_ = SDL_CreateSemaphore(0);
  if (pushedOne_) SDL_AddEventWatch(eventPushed, this);
  pushed_ = polled_;
}

void EventWait::unwatch() {
  if (!pushedOne_) return;
  SDL_DelEventWatch(eventPushed, this);
  SDL_DestroySemaphore(pushedOne_);
  pushedOne_ = nullptr;
}

int SDLCALL EventWait::eventPushed(void* self, SDL_Event* e) {
  // SDL tells before the event is queued: the waiter then knows one is on its way.
  auto* events = static_cast<EventWait*>(self);
  if (e->type != SDL_POLLSENTINEL) {
    events->pushed_.fetch_add(1);
    SDL_SemPost(events->pushedOne_);
  }
  return 0;
}

bool EventWait::wait(int ms) {
  if (!pushedOne_) return SDL_WaitEventTimeout(nullptr, ms) != 0;
  // Events queued before the watch began were polled but never counted.
  polled_ = std::min(polled_, pushed_.load());
  const Uint64 until = SDL_GetTicks64() + static_cast<Uint64>(std::max(ms, 0));
  int late = 0;
  for (;;) {
    if (anyQueued()) return true;
    const Uint64 now = SDL_GetTicks64();
    if (now >= until) return false;
    const auto left = static_cast<Uint32>(until - now);
    // Pushed but not yet in the queue: it is, in a moment (or was never queued after all).
    if (pushed_.load() > polled_ && late < 5) {
      ++late;
      SDL_Delay(1);
      continue;
    }
    polled_ = std::max(polled_, pushed_.load());
    while (SDL_SemTryWait(pushedOne_) == 0) {
    }
    if (pushed_.load() > polled_) {
      late = 0;
      continue;
    }
    if (SDL_SemWaitTimeout(pushedOne_, left) != 0) return anyQueued();
  }
}

bool urgentInputQueued() {
  return SDL_HasEvents(SDL_FIRSTEVENT, SDL_MOUSEMOTION - 1) ||
         SDL_HasEvents(SDL_MOUSEMOTION + 1, SDL_FINGERMOTION - 1) ||
         SDL_HasEvents(SDL_FINGERMOTION + 1, SDL_POLLSENTINEL - 1) ||
         SDL_HasEvents(SDL_POLLSENTINEL + 1, SDL_LASTEVENT);
}

}  // namespace engine::sdl
