#include "engine/sdl/sdl_app.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/base/content.h"
#include "engine/codecs/codecs.h"
#include "engine/sdl/frame_pacer.h"
#include "engine/sdl/quiet_alsa.h"
#include "engine/sdl/render/sdl_renderer.h"
#include "engine/sdl/renderer_choice.h"
#include "engine/sdl/sdl_alert.h"
#include "engine/sdl/sdl_mixer.h"
#include "engine/sdl/sdl_system.h"
#include "engine/sdl/window_folders.h"
#include "engine/sdl/x11_window.h"

namespace engine::sdl {

namespace {
constexpr Uint32 kVideo = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER;
// Of the screen's usable area a fitted window takes at most this much, room left for the
// desktop's bars and the window's frame.
constexpr double kScreenShare = 0.8;

// Whether the Wayland library has a socket to try: without one it says so on standard error
// (of XDG_RUNTIME_DIR), which is not the user's to act on, before SDL goes on to the next driver.
bool waylandCanConnect() {
  const auto absolute = [](const char* name) {
    const char* value = SDL_getenv(name);
    return value && value[0] == '/';
  };
  return SDL_getenv("WAYLAND_SOCKET") || absolute("WAYLAND_DISPLAY") || absolute("XDG_RUNTIME_DIR");
}

// SDL's video drivers in the order it tries them, but `left`, as its hint lists them.
std::string driversBut(std::string_view left) {
  std::string list;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i)
    if (const char* name = SDL_GetVideoDriver(i); name && name != left)
      list += (list.empty() ? "" : ",") + std::string(name);
  return list;
}
}  // namespace

SdlApp::SdlApp() : alerts_(std::make_shared<AlertBox>()) {
  pointers_.alertTakes = [this](double fx, double fy, bool down) {
    return alertPointer(fx, fy, down);
  };
}

SdlApp::~SdlApp() {
  renderer_.reset();
  if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoInit_) SDL_QuitSubSystem(kVideo);
}

bool SdlApp::open(const SdlOptions& options) {
  if (!openDisplay(options) || !openWindow()) return false;
  openSound();
  return true;
}

bool SdlApp::openDisplay(const SdlOptions& options) {
  if (videoInit_) {
    error_ = "the window is open already";
    return false;
  }
  options_ = options;
  // Fingers arrive as finger events; the mouse events SDL makes from them are ignored, and the
  // mouse makes no finger events. The back key comes to the book instead of ending it.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  // The program ends itself on SIGINT and SIGTERM: SDL's handlers would only post a quit event,
  // which nothing reads while the main thread waits.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  const bool chosen = options.offscreen || SDL_getenv("SDL_VIDEODRIVER") != nullptr;
  if (options.offscreen)
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  else if (!chosen && !waylandCanConnect())
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driversBut("wayland").c_str());
  if (SDL_InitSubSystem(kVideo) != 0) {
    error_ = std::string("no display: ") + SDL_GetError();
    return false;
  }
  videoInit_ = true;
  // SDL falls back on drivers that show nothing; only a choice may run on them.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (!chosen && (driver == "offscreen" || driver == "dummy" || driver.empty())) {
    error_ = "no display: SDL found none to show the book on (" +
             (driver.empty() ? std::string("no video driver") : "only \"" + driver + "\"") +
             "); set DISPLAY or WAYLAND_DISPLAY, or run with --offscreen";
    return false;
  }
  if (options.fitScreen) fitToScreen();
  folders_ = windowFolders(options, notes_);
  return true;
}

bool SdlApp::openWindow() {
  if (window_ || !videoInit_) {
    error_ = window_ ? "the window is open already" : "no display opened";
    return false;
  }
  const Uint32 fullscreen = options_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options_.width, options_.height,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | fullscreen);
  if (!window_) {
    error_ = std::string("no window: ") + SDL_GetError();
    return false;
  }
  if (system_) system_->setWindow(window_);
  sdlRenderer_ = chooseRenderer(window_, options_.vsync, consoleNotes_);
  if (!sdlRenderer_) {
    error_ = std::string("no renderer: ") + SDL_GetError();
    return false;
  }
  makeRenderer();
  // The output may hold more pixels than the window size asked for (a dense screen).
  if (prepared_) fitPictures(*prepared_);
  return true;
}

void SdlApp::makeRenderer() {
  auto fresh = std::make_shared<SdlRenderer>(sdlRenderer_, options_.smooth);
  // After a device reset the pictures still waiting for a texture wait for the new one.
  if (renderer_) fresh->takeUploadsOf(*renderer_);
  renderer_ = std::move(fresh);
  renderer_->drawnSize = drawnSizeOf();
  renderer_->console = console_;
  if (prepared_) renderer_->pictures = &prepared_->pictures();
}

void SdlApp::openSound() {
  if (soundOpen_) return;
  quietAlsa();
  bool dummy = false;
  // Told before the folders' notes.
  if (!openMixer(options_.silent, &dummy))
    notes_.insert(notes_.begin(), "no sound at all: the book runs silent");
  else if (dummy && !options_.silent)
    notes_.insert(notes_.begin(), "no audio device: the book runs silent");
  silent_ = dummy || options_.silent;
  soundOpen_ = true;
  if (prepared_) prepared_->audio().cache().startWorker();
}

Backend SdlApp::backend() {
  Backend b;
  b.mixer = std::make_unique<SdlMixer>();
  auto system = std::make_unique<SdlSystem>(window_, folders_, alerts_);
  system_ = system.get();
  b.system = std::move(system);
  // The renderer of the moment: the window may open after the engine is made, and a device
  // reset makes a new one.
  b.render = [this](const Group& stage) { render(stage); };
  return b;
}

void SdlApp::fitToScreen() {
  SDL_Rect area{};
  if (SDL_GetDisplayUsableBounds(0, &area) != 0 || area.w <= 0 || area.h <= 0) return;
  const double scale = kScreenShare * std::min(area.w / kContentWidth, area.h / kContentHeight);
  options_.width = std::max(1, static_cast<int>(kContentWidth * scale));
  options_.height = std::max(1, static_cast<int>(kContentHeight * scale));
}

void SdlApp::toggleFullscreen() {
  if (!window_) return;
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  if (!full) SDL_GetWindowSize(window_, &options_.width, &options_.height);
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  // Back to the window's last size (as it opened, when it opened full screen): without a window
  // manager to keep it, nothing else does.
  if (full)
    SDL_SetWindowSize(window_, options_.width, options_.height);
  else
    keepRealSize();
  shown_.forget();
}

void SdlApp::keepRealSize() {
  if (!window_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) == 0) return;
  // SDL takes the screen's size for the window as soon as it asks for full screen; with no
  // window manager to grant it the window keeps its size, and the content would be cropped.
  const std::optional<SDL_Point> real = x11WindowSize(window_);
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (!real || (real->x == w && real->y == h) || x11FullscreenTakes(window_)) return;
  SDL_SetWindowFullscreen(window_, 0);
  SDL_SetWindowSize(window_, real->x, real->y);
  options_.width = real->x;
  options_.height = real->y;
  say(console_, "full screen did not take (no window manager makes it here): the window stays " +
                    std::to_string(real->x) + " x " + std::to_string(real->y));
  shown_.forget();
}

std::vector<DrawItem> SdlApp::frameItems(const Group& stage) const {
  std::vector<DrawItem> items = drawList(stage);
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(sdlRenderer_, &w, &h) == 0) alerts_->addItems(items, w, h);
  return items;
}

void SdlApp::render(const Group& stage) {
  if (!renderer_) return;
  SdlRenderer::Frame frame = renderer_->frame(frameItems(stage));
  // What the window shows stays where nothing changed: only the rest is drawn and shown.
  const ShownFrame::Change change = shown_.next(frame.placed);
  if (!change.any) {
    // They show the same pixels: compared with from now on, and what they replace let go.
    shown_.shown(std::move(frame.placed));
    renderer_->collect();
    return;
  }
  if (!change.parts.empty()) {
    renderer_->drawParts(frame, change.parts);
    if (presenting) presenting();
    renderer_->present(change.parts);
    ++presentsInParts_;
  } else {
    renderer_->draw(frame);
    if (presenting) presenting();
    renderer_->present();
  }
  ++presents_;
  shown_.shown(std::move(frame.placed));
  if (presented) presented();
  // Textures let go of go once the frame is shown, not before it is drawn.
  renderer_->collect();
}

bool SdlApp::alertPointer(double fx, double fy, bool down) {
  int w = 0, h = 0;
  if (!alerts_->open() || SDL_GetRendererOutputSize(sdlRenderer_, &w, &h) != 0) return false;
  return alerts_->pointer(static_cast<int>(fx * w), static_cast<int>(fy * h), down, w, h);
}

bool SdlApp::handleEvents(Engine& engine) {
  SDL_Event e;
  bool going = true;
  while (SDL_PollEvent(&e)) {
    events_.polled();
    going = handleEvent(e, engine) && going;
  }
  return going;
}

bool SdlApp::handleEvent(const SDL_Event& e, Engine& engine) {
  if (pointers_.handle(e, window_, engine)) return true;
  switch (e.type) {
    case SDL_QUIT:
      return false;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      handleKey(e.key, engine);
      break;
    case SDL_RENDER_DEVICE_RESET:
      makeRenderer();
      shown_.forget();
      break;
    case SDL_RENDER_TARGETS_RESET:
      shown_.forget();
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) fitPictures(engine);
      // Shown, exposed, resized: what the window showed may be gone.
      shown_.forget();
      break;
    default:
      break;
  }
  return true;
}

void SdlApp::handleKey(const SDL_KeyboardEvent& e, Engine& engine) {
  if (e.repeat) return;
  const bool down = e.type == SDL_KEYDOWN;
  if (e.keysym.sym == SDLK_F11) {
    if (down) toggleFullscreen();
  } else if (e.keysym.sym == SDLK_ESCAPE || e.keysym.sym == SDLK_AC_BACK) {
    if (!alerts_->backKey(down)) engine.key("back", down);
  }
}

void SdlApp::attach(Engine& engine) {
  console_ = [&engine](const std::string& line) { engine.print(line); };
  if (renderer_) renderer_->console = console_;
  if (system_) {
    system_->console = console_;
    system_->trace = [&engine](const std::string& line) { engine.traceLine(line); };
  }
  alerts_->console = console_;
  for (const auto& n : notes_) {
    engine.print(n);
    if (notice) notice(n);
  }
  notes_.clear();
  for (const auto& n : consoleNotes_) engine.print(n);
  consoleNotes_.clear();
  prepare(engine);
  // A page waiting for its last pictures meanwhile uploads those that are ready, then makes
  // the texture of the one it waits for.
  engine.pictures().setWhileWaiting([this](const std::string& path, int w, int h) {
    if (!renderer_) return false;
    if (renderer_->uploadNext()) return true;
    renderer_->makeAhead(path, w, h);
    return false;
  });
}

void SdlApp::prepare(Engine& engine) {
  if (prepared_ == &engine) return;
  prepared_ = &engine;
  if (renderer_) renderer_->pictures = &engine.pictures();
  fitPictures(engine);
  // A page whose pictures are late shows smaller copies of them at once.
  engine.pictures().setSmallerCopies(true);
  engine.setMemoryBudget(options_.memoryBudget);
  // A sound decoded before the mixer is open would open a silent one in its place.
  engine.startDecoding(options_.decodeThreads, soundOpen_);
}

std::function<std::optional<std::pair<double, double>>(const std::string&)> SdlApp::drawnSizeOf() {
  return [this](const std::string& path) -> std::optional<std::pair<double, double>> {
    if (!prepared_) return std::nullopt;
    return prepared_->pictures().drawnSize(path);
  };
}

void SdlApp::fitPictures(Engine& engine) {
  // Until the renderer tells its output, the window's size as asked.
  int w = options_.width, h = options_.height;
  if (sdlRenderer_ && SDL_GetRendererOutputSize(sdlRenderer_, &w, &h) != 0) return;
  if (w <= 0 || h <= 0) return;
  engine.pictures().setOutputScale(std::max(w / kContentWidth, h / kContentHeight));
}

void SdlApp::uploadSome(std::uint64_t frameStart) {
  // A few milliseconds of each frame at most, so that a frame stays a frame.
  const auto most = static_cast<std::uint64_t>(SDL_GetPerformanceFrequency() / 250);
  while (renderer_ && SDL_GetPerformanceCounter() - frameStart < most && renderer_->uploadNext()) {
  }
}

void SdlApp::run(Engine& engine, std::function<bool()> keepGoing) {
  attach(engine);
  keepRealSize();  // of a window opened full screen
  events_.watch();
  shown_.forget();
  const std::unique_ptr<FramePacer> pacer = makePacer(options_.fixedStep, engine.now(), events_);
  while (runFrame(engine, *pacer, keepGoing)) {
  }
  events_.unwatch();
  detach(engine);
}

bool SdlApp::runFrame(Engine& engine, FramePacer& pacer, const std::function<bool()>& keepGoing) {
  if (!pacer.awaitFrame()) return true;
  const Uint64 frameStart = SDL_GetPerformanceCounter();
  pacer.frameBegins();
  if (!handleEvents(engine) || (keepGoing && !keepGoing())) return false;
  if (system_)
    system_->deliverAlerts([&engine](const std::function<void()>& fn) { engine.guard(fn); });
  // Pictures that workers still decode are uploaded on the frames that follow.
  const bool decoding = engine.pictures().loading();
  uploadSome(frameStart);
  engine.runFrame(pacer.frameTimeAt(engine.now()));
  if (pacer.frameRan(engine.scenes().endsNextFrame()) || decoding ||
      (renderer_ && renderer_->uploadsWaiting()))
    return true;
  // Nothing moves: the frames before the next timer would change nothing. The loop sleeps
  // until the frame that has it, or until input.
  const std::optional<Micros> work = engine.nextWork();
  if (!work || *work > engine.now()) pacer.passOverUntil(work, engine.now());
  return true;
}

void SdlApp::detach(Engine& engine) {
  engine.pictures().setWhileWaiting(nullptr);
  if (renderer_) renderer_->dropUploads();
  console_ = nullptr;
  if (renderer_) renderer_->console = nullptr;
  if (system_) {
    system_->console = nullptr;
    system_->trace = nullptr;
  }
  alerts_->console = nullptr;
}

Picture SdlApp::screenshot(const Group& stage) {
  if (!renderer_) return {};
  SdlRenderer::Frame frame = renderer_->frame(frameItems(stage));
  renderer_->draw(frame);
  Picture shot = renderer_->readPixels();
  renderer_->present();
  renderer_->collect();
  // The window shows this stage now: the next frame is compared with it.
  shown_.shown(std::move(frame.placed));
  return shot;
}

}  // namespace engine::sdl
