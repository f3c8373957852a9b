/*
 * Turns SDL's mouse and finger events into touches and taps of the engine. Both kinds end in the
 * same press, move and release, told apart by device and finger, so several can be down at once.
 * presses_ holds where each open press began: press adds the entry, release removes it and
 * measures the tap by it, and a move without one is dropped. Presses and releases are offered to
 * alertTakes before they get that far.
 */
#include "engine/sdl/pointer_input.h"

#include <cmath>
#include <optional>

#include "engine/base/content.h"

namespace engine::sdl {

namespace {

constexpr SDL_FingerID kMouseFinger = 0;

// The content point under window point (wx, wy); none while the window has no size.
std::optional<std::pair<double, double>> windowToContent(SDL_Window* window, int wx, int wy) {
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  if (w <= 0 || h <= 0) return std::nullopt;
  return std::pair{wx * kContentWidth / w, wy * kContentHeight / h};
}

}  // namespace

bool PointerInput::handle(const SDL_Event& e, SDL_Window* window, Engine& engine) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      button(e.button, window, engine);
      return true;
    case SDL_MOUSEMOTION:
      // SDL also reports touches as mouse events; the finger events already bring those, so taking
      // both would count them twice.
      if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) return true;
      if (const auto at = windowToContent(window, e.motion.x, e.motion.y))
        move(engine, {SDL_MOUSE_TOUCHID, kMouseFinger}, at->first, at->second);
      return true;
    // Finger positions come as fractions of the window, so its size is not needed.
    case SDL_FINGERMOTION:
      move(engine, {e.tfinger.touchId, e.tfinger.fingerId}, e.tfinger.x * kContentWidth,
           e.tfinger.y * kContentHeight);
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
      finger(e.tfinger, e.type == SDL_FINGERDOWN, engine);
      return true;
    default:
      return false;
  }
}

void PointerInput::button(const SDL_MouseButtonEvent& e, SDL_Window* window, Engine& engine) {
  if (e.which == SDL_TOUCH_MOUSEID || e.button != SDL_BUTTON_LEFT) return;
  const auto at = windowToContent(window, e.x, e.y);
  const bool down = e.type == SDL_MOUSEBUTTONDOWN;
  // The alert wants fractions, so the content point is divided back.
  if (!at || alertTook(at->first / kContentWidth, at->second / kContentHeight, down)) return;
  pressOrRelease(engine, {SDL_MOUSE_TOUCHID, kMouseFinger}, at->first, at->second, down);
}

void PointerInput::finger(const SDL_TouchFingerEvent& e, bool down, Engine& engine) {
  if (alertTook(e.x, e.y, down)) return;
  pressOrRelease(engine, {e.touchId, e.fingerId}, e.x * kContentWidth, e.y * kContentHeight, down);
}

bool PointerInput::alertTook(double fx, double fy, bool down) {
  if (!alertTakes || !alertTakes(fx, fy, down)) return false;
  presses_.clear();  // a press begun on the page before the alert ends nowhere
  return true;
}

void PointerInput::pressOrRelease(Engine& engine, Pointer who, double x, double y, bool down) {
  if (down)
    press(engine, who, x, y);
  else
    release(engine, who, x, y);
}

void PointerInput::press(Engine& engine, Pointer who, double x, double y) {
  presses_[who] = {x, y};
  engine.touch(x, y, true);
}

void PointerInput::release(Engine& engine, Pointer who, double x, double y) {
  auto it = presses_.find(who);
  // No open press: it began elsewhere or an alert cleared it, so the engine hears nothing.
  if (it == presses_.end()) return;
  const Press began = it->second;
  presses_.erase(it);
  engine.touch(x, y, false);
  // Only the straight distance between start and end counts, not the way taken between them.
  if (std::hypot(x - began.x, y - began.y) <= Engine::kTapReach) engine.tap(x, y);
}

void PointerInput::move(Engine& engine, Pointer who, double x, double y) {
  // The stored start is left alone, as release measures from it.
  if (presses_.count(who)) engine.touchMove(x, y);
}

}  // namespace engine::sdl
