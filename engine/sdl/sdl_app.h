// The real program's platform: an SDL window that shows the stage, sound through SDL2_mixer,
// the device through SDL, and the frame loop that feeds the engine input and time.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/console.h"
#include "engine/core/engine.h"
#include "engine/draw/shown_frame.h"
#include "engine/sdl/event_wait.h"
#include "engine/sdl/pointer_input.h"
#include "engine/sdl/sdl_options.h"

namespace engine::sdl {

class AlertBox;
class FramePacer;
class SdlRenderer;
class SdlSystem;

// Usage: open(), make the Engine from backend(), run(engine). The Engine must be destroyed
// before this object: its mixer, device and screen belong to this window. A program that
// decodes while the window opens takes open()'s steps one by one: openDisplay(), the Engine
// from backend() and prepare(), openWindow(), openSound().
class SdlApp {
 public:
  SdlApp();
  ~SdlApp();
  SdlApp(const SdlApp&) = delete;
  SdlApp& operator=(const SdlApp&) = delete;

  // Makes the window, the renderer and opens sound; false with error() when there is no window.
  // Without a sound device the book runs silent.
  bool open(const SdlOptions& options);
  const std::string& error() const { return error_; }

  // SDL's video and the folders; false with error() "no display: ..." when there is no display
  // to show the book on.
  bool openDisplay(const SdlOptions& options);
  // The window and its renderer; false with error() when either cannot be made.
  bool openWindow();
  // Sound; without a device the book runs silent (told on the console once run() starts).
  void openSound();

  // The mixer, the device and the screen for one Engine; once the display is open, before or
  // after the window.
  Backend backend();

  // Lines the user must know of (no sound device, nowhere to keep files), told once run()
  // starts, besides the console; none when empty.
  std::function<void(const std::string&)> notice;

  // Frames at 60 a second on the real clock, until the window is closed, an exit is requested
  // or keepGoing() says no. Console lines go to engine.print while it runs.
  // A frame that would show what the window shows already draws nothing, and while nothing
  // moves the loop sleeps until the next timer or input (keepGoing() is asked at least every
  // FramePacer::kLongestSleep then). A press, a release or a key runs a frame at once rather
  // than at the next tick (with fixedStep, at the next tick).
  void run(Engine& engine, std::function<bool()> keepGoing = {});

  // Sets the engine's pictures and sounds up as this window wants them (budget, size, decoding
  // workers); run() does it when it has not been done. Before the book loads, so that its first
  // page decodes while the book starts; sounds decode once sound is open.
  void prepare(Engine& engine);

  // One frame's input: events to the engine, in content coordinates. False once quitting.
  bool handleEvents(Engine& engine);
  // Draws the stage and reads back what the window then shows.
  Picture screenshot(const Group& stage);

  SDL_Window* window() const { return window_; }
  // What draws the window (none before it opens).
  SdlRenderer* renderer() const { return renderer_.get(); }
  bool silent() const { return silent_; }
  Folders folders() const { return folders_; }
  // Frames presented so far; presented() is called after each.
  std::uint64_t presents() const { return presents_; }
  // Of those, the frames that drew and showed only what changed.
  std::uint64_t presentsInParts() const { return presentsInParts_; }
  std::function<void()> presented;
  // Called once a frame is drawn, before its present: what the present alone takes, measured.
  std::function<void()> presenting;

 private:
  // Run's set-up of the engine: workers, budget, console; and its undoing.
  void attach(Engine& engine);
  void detach(Engine& engine);
  // One frame of run(); false once it ends.
  bool runFrame(Engine& engine, FramePacer& pacer, const std::function<bool()>& keepGoing);
  // The renderer object over the window's SDL renderer, with its hooks: made as the window
  // opens, and again after a device reset (which takes every texture).
  void makeRenderer();
  // One event of handleEvents(); false for a quit.
  bool handleEvent(const SDL_Event& e, Engine& engine);
  void handleKey(const SDL_KeyboardEvent& e, Engine& engine);
  // The largest window of the content's shape within most of the screen's usable area.
  void fitToScreen();
  void toggleFullscreen();
  // Back to a window of the size it really has when a switch to full screen cannot take.
  void keepRealSize();
  // A pointer at output fraction (fx, fy) for an open alert; true when the alert takes it.
  bool alertPointer(double fx, double fy, bool down);
  // Pictures are kept at the size the window shows them (before the window opens: at the size
  // asked for).
  void fitPictures(Engine& engine);
  // Where the engine's pictures are drawn, for the renderer to keep them at that size.
  std::function<std::optional<std::pair<double, double>>(const std::string&)> drawnSizeOf();
  // Textures of pictures decoded ahead, made while the frame has time to spare.
  void uploadSome(std::uint64_t frameStart);
  // The stage's draw list with the open alert over it.
  std::vector<DrawItem> frameItems(const Group& stage) const;
  // Draws and presents the stage unless the window shows it already.
  void render(const Group& stage);

  SdlOptions options_;
  std::string error_;
  bool videoInit_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  std::shared_ptr<SdlRenderer> renderer_;
  SdlSystem* system_ = nullptr;  // owned by the Engine made from backend()
  std::shared_ptr<AlertBox> alerts_;
  Folders folders_;
  bool silent_ = false;
  bool soundOpen_ = false;
  std::vector<std::string> notes_;         // told on the console once run() starts
  std::vector<std::string> consoleNotes_;  // the same, for the console alone
  ConsoleLine console_;
  PointerInput pointers_;
  Engine* prepared_ = nullptr;
  // What the window shows; anything but the stage that changes it (its size, exposure, a new
  // renderer) makes it forget.
  ShownFrame shown_;
  std::uint64_t presents_ = 0;
  std::uint64_t presentsInParts_ = 0;
  EventWait events_;
};

}  // namespace engine::sdl
