// The book in a window, started in the one order that lets the first page decode while the
// window, renderer and mixer open and while the start routine waits. The program and the book
// benchmark both start it here.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/sdl/sdl_app.h"
#include "folio/runtime.h"

namespace app {

// What a caller may add to the start; the program only sets the engine's console up.
struct StartHooks {
  // Before the engine is made from it.
  std::function<void(engine::Backend&)> backend;
  // Once the engine is made, before anything of the book runs.
  std::function<void(engine::Engine&)> engine;
  // At the end of each step, with its name.
  std::function<void(const char* step)> step;
};

class WindowBook {
 public:
  // False with error() when there is no display, window or renderer to show the book on.
  bool start(const engine::sdl::SdlOptions& options, const StartHooks& hooks = {});
  const std::string& error() const { return window_.error(); }

  engine::sdl::SdlApp& window() { return window_; }
  engine::Engine& engine() { return *engine_; }
  folio::Runtime& runtime() { return *runtime_; }

 private:
  engine::sdl::SdlApp window_;  // outlives the engine, whose mixer and screen are its own
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<folio::Runtime> runtime_;
};

}  // namespace app
