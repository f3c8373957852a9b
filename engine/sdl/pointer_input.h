// The mouse and fingers as the engine's touches and taps, in content coordinates.
#pragma once

#include <SDL.h>

#include <functional>
#include <map>
#include <utility>

#include "engine/core/engine.h"

namespace engine::sdl {

class PointerInput {
 public:
  // Offered each press and release first, at a fraction (fx, fy) of the output; true when it
  // takes it (an open alert).
  std::function<bool(double fx, double fy, bool down)> alertTakes;

  // A mouse or finger event to the engine; false for any other event. `window` gives the
  // mouse's scale.
  bool handle(const SDL_Event& e, SDL_Window* window, Engine& engine);

 private:
  // Who pressed: a finger (touch device, finger) or the mouse (SDL_MOUSE_TOUCHID, 0).
  using Pointer = std::pair<SDL_TouchID, SDL_FingerID>;
  struct Press {
    double x = 0, y = 0;
  };
  void button(const SDL_MouseButtonEvent& e, SDL_Window* window, Engine& engine);
  void finger(const SDL_TouchFingerEvent& e, bool down, Engine& engine);
  // False when an open alert takes the press or release at output fraction (fx, fy).
  bool alertTook(double fx, double fy, bool down);
  // At content point (x, y).
  void pressOrRelease(Engine& engine, Pointer who, double x, double y, bool down);
  void press(Engine& engine, Pointer who, double x, double y);
  void release(Engine& engine, Pointer who, double x, double y);
  void move(Engine& engine, Pointer who, double x, double y);

  std::map<Pointer, Press> presses_;
};

}  // namespace engine::sdl
