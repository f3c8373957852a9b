#include "engine/sdl/sdl_app.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "engine/assets/documents_folder.h"
#include "engine/base/content.h"
#include "engine/codecs/codecs.h"
#include "engine/sdl/quiet_alsa.h"
#include "engine/sdl/render/sdl_renderer.h"
#include "engine/sdl/sdl_alert.h"
#include "engine/sdl/sdl_mixer.h"
#include "engine/sdl/sdl_system.h"
#include "engine/sdl/x11_window.h"

namespace engine::sdl {

namespace {
// A press that ends farther than this from where it began is a drag, not a tap.
constexpr double kTapSlop = 30;
constexpr Uint32 kVideo = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER;
// Of the screen's usable area a fitted window takes at most this much, room left for the
// desktop's bars and the window's frame.
constexpr double kScreenShare = 0.8;
}  // namespace

SdlApp::SdlApp() : alerts_(std::make_shared<AlertBox>()) {
  shown_.shows = [this](const void* texture) { return renderer_ && renderer_->shows(texture); };
}

SdlApp::~SdlApp() {
  renderer_.reset();
  if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoInit_) SDL_QuitSubSystem(kVideo);
}

namespace {

// An OpenGL renderer whose driver draws on the processor: Mesa's llvmpipe, softpipe or swrast.
bool drawsGlOnTheProcessor(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name ||
      SDL_strncmp(info.name, "opengl", 6) != 0)
    return false;
  // The renderer's context is current once it is made.
  using GetString = const unsigned char* (*)(unsigned);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString) return false;
  constexpr unsigned kGlRenderer = 0x1F01;
  const auto* name = reinterpret_cast<const char*>(getString(kGlRenderer));
  if (!name) return false;
  std::string lower(name);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
    if (lower.find(soft) != std::string::npos) return true;
  return false;
}

}  // namespace

void SdlApp::say(const std::string& text) {
  if (console_)
    console_(text);
  else
    std::fprintf(stderr, "%s\n", text.c_str());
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
  if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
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

  // Folders are named without a closing slash; the book adds its own.
  auto plain = [](std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
  };
  folders_.resources = options.resources;
  if (folders_.resources.empty()) {
    if (char* base = SDL_GetBasePath()) {
      folders_.resources = base;
      SDL_free(base);
    }
  }
  folders_.resources = plain(folders_.resources);
  if (!options.placeholders.empty()) folders_.placeholders = plain(options.placeholders);
  folders_.documents = plain(options.documents.empty() ? documentsFolder(options.org, options.app)
                                                       : options.documents);
  if (folders_.documents.empty()) {
    notes_.push_back("no documents folder: nothing will be kept between runs");
  } else if (const std::string why = makeDocumentsFolder(folders_.documents); !why.empty()) {
    // The book then runs as without a folder, rather than failing at every write.
    notes_.push_back("cannot keep files in " + folders_.documents + " (" + why +
                     "): nothing will be kept between runs");
    folders_.documents.clear();
  } else {
    folders_.caches = folders_.documents + "/caches";
  }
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
  const Uint32 vsync = options_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  // SDL's own software renderer draws into the window's surface, which SDL would otherwise show
  // through a texture of an OpenGL renderer wherever a GL driver exists (a software one under
  // Xvfb): a second copy of the window drawn on every present, with the driver's threads and
  // tens of MiB of its memory. The environment may still ask for it.
  const auto plainSurface = [] {
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  };
  if (const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
      driver && SDL_strcasecmp(driver, "software") == 0)
    plainSurface();
  for (Uint32 flags : {SDL_RENDERER_ACCELERATED | vsync, Uint32{SDL_RENDERER_ACCELERATED},
                       SDL_RENDERER_SOFTWARE | vsync, Uint32{SDL_RENDERER_SOFTWARE}}) {
    if (flags & SDL_RENDERER_SOFTWARE) plainSurface();
    sdlRenderer_ = SDL_CreateRenderer(window_, -1, flags);
    if (sdlRenderer_) break;
  }
  // An OpenGL drawn by the processor (what a machine without a GPU driver gets) redraws the
  // whole window every frame on several cores; SDL's software renderer draws only what changed,
  // in bands of our own. Taken unless the environment asked for a renderer by name.
  if (sdlRenderer_ && !SDL_GetHint(SDL_HINT_RENDER_DRIVER) && drawsGlOnTheProcessor(sdlRenderer_)) {
    SDL_DestroyRenderer(sdlRenderer_);
    plainSurface();
    sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (sdlRenderer_)
      consoleNotes_.push_back(
          "OpenGL is drawn on the processor here: SDL's software renderer draws");
  }
  if (!sdlRenderer_) {
    error_ = std::string("no renderer: ") + SDL_GetError();
    return false;
  }
  renderer_ = std::make_shared<SdlRenderer>(sdlRenderer_, options_.smooth);
  renderer_->drawnSize = drawnSizeOf();
  if (prepared_) {
    renderer_->pictures = &prepared_->pictures();
    // The output may hold more pixels than the window size asked for (a dense screen).
    fitPictures(*prepared_);
  }
  return true;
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
  say("full screen did not take (no window manager makes it here): the window stays " +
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
  std::vector<DrawItem> items = frameItems(stage);
  // What the window shows stays where nothing changed: only the rest is drawn and shown.
  shown_.traits = renderer_->traits();
  int w = 0, h = 0;
  if (!shown_.traits.keepsPixels || SDL_GetRendererOutputSize(sdlRenderer_, &w, &h) != 0) w = h = 0;
  const ShownFrame::Change change = shown_.next(items, alerts_->open(), w, h);
  if (!change.any) {
    // They show the same pixels: compared with from now on, and what they replace let go.
    shown_.shown(std::move(items), false);
    renderer_->collect();
    return;
  }
  if (!change.parts.empty()) {
    renderer_->drawParts(items, change.parts);
    if (presenting) presenting();
    renderer_->present(change.parts);
    ++presentsInParts_;
  } else {
    renderer_->draw(items);
    if (presenting) presenting();
    renderer_->present();
  }
  ++presents_;
  shown_.shown(std::move(items), alerts_->open());
  if (presented) presented();
  // Textures let go of go once the frame is shown, not before it is drawn.
  renderer_->collect();
}

bool SdlApp::windowToContent(int wx, int wy, double& cx, double& cy) const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (w <= 0 || h <= 0) return false;
  cx = wx * kContentWidth / w;
  cy = wy * kContentHeight / h;
  return true;
}

void SdlApp::press(Engine& engine, Pointer who, double x, double y) {
  presses_[who] = {x, y};
  engine.touch(x, y, true);
}

void SdlApp::release(Engine& engine, Pointer who, double x, double y) {
  auto it = presses_.find(who);
  if (it == presses_.end()) return;
  const Press p = it->second;
  presses_.erase(it);
  engine.touch(x, y, false);
  if (std::hypot(x - p.x, y - p.y) <= kTapSlop) engine.tap(x, y);
}

void SdlApp::move(Engine& engine, Pointer who, double x, double y) {
  if (presses_.count(who)) engine.touchMove(x, y);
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
    ++polled_;
    double x = 0, y = 0;
    switch (e.type) {
      case SDL_QUIT:
        going = false;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        if (!windowToContent(e.button.x, e.button.y, x, y)) break;
        if (alertPointer(x / kContentWidth, y / kContentHeight, e.type == SDL_MOUSEBUTTONDOWN)) {
          presses_.clear();  // a press begun on the page before the alert ends nowhere
          break;
        }
        if (e.type == SDL_MOUSEBUTTONDOWN)
          press(engine, {SDL_MOUSE_TOUCHID, 0}, x, y);
        else
          release(engine, {SDL_MOUSE_TOUCHID, 0}, x, y);
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) break;
        if (windowToContent(e.motion.x, e.motion.y, x, y))
          move(engine, {SDL_MOUSE_TOUCHID, 0}, x, y);
        break;
      case SDL_FINGERMOTION:
        move(engine, {e.tfinger.touchId, e.tfinger.fingerId}, e.tfinger.x * kContentWidth,
             e.tfinger.y * kContentHeight);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
        if (alertPointer(e.tfinger.x, e.tfinger.y, e.type == SDL_FINGERDOWN)) {
          presses_.clear();
          break;
        }
        x = e.tfinger.x * kContentWidth;
        y = e.tfinger.y * kContentHeight;
        if (e.type == SDL_FINGERDOWN)
          press(engine, {e.tfinger.touchId, e.tfinger.fingerId}, x, y);
        else
          release(engine, {e.tfinger.touchId, e.tfinger.fingerId}, x, y);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_F11) {
          if (e.type == SDL_KEYDOWN) toggleFullscreen();
          break;
        }
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
          if (!alerts_->backKey(e.type == SDL_KEYDOWN)) engine.key("back", e.type == SDL_KEYDOWN);
        }
        break;
      case SDL_RENDER_DEVICE_RESET:
      case SDL_RENDER_TARGETS_RESET:
        if (e.type == SDL_RENDER_DEVICE_RESET) {
          // Every texture is gone: a new renderer object uploads the pictures again.
          auto fresh = std::make_shared<SdlRenderer>(sdlRenderer_, options_.smooth);
          if (renderer_) fresh->takeUploadsOf(*renderer_);
          renderer_ = std::move(fresh);
          renderer_->drawnSize = drawnSizeOf();
          renderer_->console = console_;
          if (prepared_) renderer_->pictures = &prepared_->pictures();
        }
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
  }
  return going;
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
  engine.pictures().setPreviews(true);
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

namespace {

// The first frame k whose time frameTime(k) is t or later.
std::int64_t frameAtOrAfter(Micros t) {
  if (t <= 0) return 0;
  auto k = static_cast<std::int64_t>(static_cast<double>(t) * 60 / 1e6);
  while (k > 0 && frameTime(k - 1) >= t) --k;
  while (frameTime(k) < t) ++k;
  return k;
}

// Input that a frame should take at once: anything but pointer motion, which waits for the
// frame's tick so that a drag runs no more frames than a tween.
bool urgentInput() {
  return SDL_HasEvents(SDL_FIRSTEVENT, SDL_MOUSEMOTION - 1) ||
         SDL_HasEvents(SDL_MOUSEMOTION + 1, SDL_FINGERMOTION - 1) ||
         SDL_HasEvents(SDL_FINGERMOTION + 1, SDL_POLLSENTINEL - 1) ||
         SDL_HasEvents(SDL_POLLSENTINEL + 1, SDL_LASTEVENT);
}

Uint32 millisUntil(Micros from, Micros to) {
  return to > from ? static_cast<Uint32>((to - from + 999) / 1000) : 0;
}

}  // namespace

int SDLCALL SdlApp::eventPushed(void* self, SDL_Event* e) {
  // SDL tells before the event is queued: the waiter then knows one is on its way.
  auto* app = static_cast<SdlApp*>(self);
  if (e->type != SDL_POLLSENTINEL) {
    app->pushed_.fetch_add(1);
    SDL_SemPost(app->pushedOne_);
  }
  return 0;
}

bool SdlApp::waitForEvent(int ms) {
  if (!pushedOne_) return SDL_WaitEventTimeout(nullptr, ms) != 0;
  auto any = [] {
    return SDL_HasEvents(SDL_FIRSTEVENT, SDL_POLLSENTINEL - 1) ||
           SDL_HasEvents(SDL_POLLSENTINEL + 1, SDL_LASTEVENT);
  };
  // Events queued before the watch began were polled but never counted.
  polled_ = std::min(polled_, pushed_.load());
  const Uint64 until = SDL_GetTicks64() + static_cast<Uint64>(std::max(ms, 0));
  int late = 0;
  for (;;) {
    if (any()) return true;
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
    if (SDL_SemWaitTimeout(pushedOne_, left) != 0) return any();
  }
}

void SdlApp::run(Engine& engine, std::function<bool()> keepGoing) {
  attach(engine);
  keepRealSize();  // of a window opened full screen
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (driver == "dummy" || driver == "offscreen") {
    pushedOne_ = SDL_CreateSemaphore(0);
    if (pushedOne_) SDL_AddEventWatch(eventPushed, this);
    pushed_ = polled_;
  }
  struct Unwatch {
    SdlApp* app;
    ~Unwatch() {
      if (!app->pushedOne_) return;
      SDL_DelEventWatch(eventPushed, app);
      SDL_DestroySemaphore(app->pushedOne_);
      app->pushedOne_ = nullptr;
    }
  } unwatch{this};
  shown_.forget();
  const double perMicro = 1e6 / static_cast<double>(SDL_GetPerformanceFrequency());
  const Uint64 start = SDL_GetPerformanceCounter();
  const Micros base = engine.now();
  auto clock = [&] {
    return base +
           static_cast<Micros>(static_cast<double>(SDL_GetPerformanceCounter() - start) * perMicro);
  };
  // Frame k is due at origin + frameTime(k), as on the virtual clock.
  Micros origin = base;
  std::int64_t k = 0;
  Micros lastFrame = base - frameTime(1);
  for (;;) {
    const Micros due = origin + frameTime(k);
    const Micros now = clock();
    if (now < due) {
      if (options_.fixedStep) {
        SDL_Delay(millisUntil(now, due));
        continue;
      }
      if (!waitForEvent(static_cast<int>(millisUntil(now, due)))) continue;
      if (!urgentInput()) {
        // Motion alone: at the frame rate at most.
        const Micros soonest = std::min(due, lastFrame + frameTime(1));
        if (clock() < soonest) SDL_Delay(millisUntil(clock(), soonest));
      }
      // This frame now; the ones after it follow from here.
      origin = clock();
      k = 0;
    }
    const Uint64 frameStart = SDL_GetPerformanceCounter();
    lastFrame = clock();
    if (!handleEvents(engine)) break;
    if (keepGoing && !keepGoing()) break;
    if (system_)
      system_->deliverAlerts([&engine](const std::function<void()>& fn) { engine.guard(fn); });
    // Pictures that workers still decode are uploaded on the frames that follow.
    const bool decoding = engine.pictures().loading();
    uploadSome(frameStart);
    if (options_.fixedStep)
      engine.runFrame(base + frameTime(k + 1));
    else
      engine.runFrame(std::max(clock(), engine.now()));
    ++k;
    // After a stall (a dialog, a slow page) the frames go on from now instead of catching up.
    if (!options_.fixedStep && clock() - (origin + frameTime(k)) > frameTime(4)) {
      origin = clock();
      k = 0;
    }
    // A page a timer turned to is whole on the next frame: that one now, not a frame later.
    if (!options_.fixedStep && engine.scenes().endsNextFrame()) {
      origin = clock();
      k = 0;
      continue;
    }
    if (decoding || (renderer_ && renderer_->uploadsWaiting())) continue;
    // Nothing moves: the frames before the next timer would change nothing. The loop sleeps
    // until the frame that has it, or until input.
    const std::optional<Micros> work = engine.nextWork();
    if (work && *work <= engine.now()) continue;
    const Micros wake = std::min(work.value_or(engine.now() + kLongestSleep),
                                 (options_.fixedStep ? engine.now() : clock()) + kLongestSleep);
    // With fixedStep, frame k runs at base + frameTime(k + 1).
    const std::int64_t frame =
        options_.fixedStep ? frameAtOrAfter(wake - base) - 1 : frameAtOrAfter(wake - origin);
    k = std::max(k, frame);
  }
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
  std::vector<DrawItem> items = frameItems(stage);
  renderer_->draw(items);
  Picture shot = renderer_->readPixels();
  renderer_->present();
  renderer_->collect();
  // The window shows this stage now: the next frame is compared with it.
  shown_.shown(std::move(items), alerts_->open());
  return shot;
}

}  // namespace engine::sdl
