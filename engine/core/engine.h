// The engine: one thread, a frame loop at 60 frames a second, and the services the book uses.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/assets/asset_service.h"
#include "engine/assets/memory_room.h"
#include "engine/base/clock.h"
#include "engine/base/random.h"
#include "engine/base/system.h"
#include "engine/physics/physics.h"
#include "engine/pictures/picture.h"
#include "engine/scene/canvas.h"
#include "engine/scene/display.h"
#include "engine/scene/emitter.h"
#include "engine/scene/event.h"
#include "engine/scene/scenes.h"
#include "engine/scene/scroll_area.h"
#include "engine/scene/timers.h"
#include "engine/scene/tween.h"
#include "engine/scene/video.h"
#include "engine/sound/audio.h"

namespace engine {

class SelfChanging;

// What a backend provides: the mixer, the device and (optionally) a screen.
struct Backend {
  std::unique_ptr<Mixer> mixer;
  std::unique_ptr<System> system;
  std::function<void(const Group& stage)> render;  // may be empty
};

// An uncaught error, as the bus delivers it.
struct ErrorEvent : Event {
  ErrorEvent() : Event("unhandledError") {}
  std::string errorMessage;
};

// A key press or release ("back" is the Android back key).
struct KeyEvent : Event {
  KeyEvent() : Event("key") {}
  std::string keyName;
  std::string phase;  // "down" or "up"
};

class Engine {
 public:
  explicit Engine(Backend backend);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Micros now() const { return now_; }
  const Micros* clockPtr() const { return &now_; }

  // The frame at time t: input already delivered, then timers (by due time, then start order),
  // scene changes, tweens (last-played order), transitions, physics, sprites, emitters and
  // videos (in drawing order), scroll areas, audio notices, the media library's console lines,
  // render.
  void runFrame(Micros t);
  // Advances the virtual clock frame by frame up to `untilMicros`.
  void advanceTo(Micros untilMicros);
  std::int64_t frameIndex() const { return frame_; }
  // The earliest time at which a frame has anything to do besides taking input: now() while
  // anything moves (a tween, a transition, a scene change, a playing sprite or video, an
  // emitter, a sliding scroll area, a physics body, a channel not yet settled), else when the
  // first timer is due; none when only input can change anything. A frame before then changes
  // nothing, so a window may sleep until then.
  std::optional<Micros> nextWork() const;

  // Input, delivered at the current time.
  // A tap within kSeriesWindow and kTapReach of the previous one counts one more tap.
  void tap(double x, double y);
  static constexpr Micros kSeriesWindow = 350'000;
  // How far apart, in content units, two points are still one spot to a finger: a press that
  // ends farther from where it began is a drag, and a tap farther from the last one begins a
  // new series.
  static constexpr double kTapReach = 30;
  // A touch that goes down is taken by the topmost shown thing under it: a widget (pressed
  // until the touch ends), a scroll area (dragged while the touch moves), or an object whose
  // "touch" listener handles the phase "began" (it then hears "moved" and "ended").
  void touch(double x, double y, bool down);
  void touchMove(double x, double y);
  void key(const std::string& name, bool down);

  EventTarget& bus() { return bus_; }
  // Sends on the global bus (traced as "bus NAME").
  bool send(Event& e);

  Timers& timers() { return timers_; }
  TimerHandle startTimer(double ms, std::function<void()> fn, int times = 1);
  Tweens& tweens() { return tweens_; }
  Transitions& transitions() { return transitions_; }
  SceneManager& scenes() { return scenes_; }
  Audio& audio() { return audio_; }
  System& system() { return *backend_.system; }
  PictureCache& pictures() { return pictures_; }
  // Decodes, weighs and trims pictures and sounds together.
  AssetService& assets() { return assets_; }
  // One budget for decoded pictures and sounds together: at least `bytes`, raised up to a
  // ceiling to what the shown page and the pages it leads to need (keepRoomFor). The ceiling is
  // `ceiling` when given, else it grows with the pixels the output draws (budgetCeilingFor).
  void setMemoryBudget(std::size_t bytes, std::size_t ceiling = 0);
  // The pictures that the shown page and the pages it leads to need, in bytes at the size they
  // are drawn: with the sounds decoded now they set the budget, within the bounds above.
  void keepRoomFor(std::size_t pictureBytes);
  std::size_t memoryBudget() const { return budget_; }
  // The most the budget grows to now; 0 for no limit.
  std::size_t memoryCeiling() const;
  // What the ceiling leaves besides `pictureBytes` and the sounds decoded now that a trim would
  // keep (held, shown or wanted).
  std::size_t memoryLeftBesides(std::size_t pictureBytes);
  // Pictures on `pictureThreads` workers and, with `sounds`, sounds on one decode ahead from
  // now on (a window whose sound is not open yet starts the sound worker itself later).
  void startDecoding(int pictureThreads, bool sounds = true);
  RandomSource& random() { return random_; }
  // Stepped each frame after the transitions.
  PhysicsWorld& physics() { return physics_; }
  Group& stage() { return *stage_; }
  // Above every scene: what is put here stays across scene changes, is drawn over the scenes
  // and takes taps and touches before them. Each child is one overlay, heard as a scene's view
  // is: a tap that none of its objects and groups handles goes on to the overlay itself (which
  // hears every tap that reaches it), then to the overlays below it and to the scenes.
  Group& overlays();

  // Display objects; nullptr when a picture cannot be made.
  std::shared_ptr<Image> newImage(const std::string& path, double w, double h);
  std::shared_ptr<Rect> newRect(double w, double h);
  GroupHandle newGroup();
  SheetHandle newImageSheet(const std::string& path, std::vector<FrameRect> frames, int sheetW,
                            int sheetH);
  std::shared_ptr<Sprite> newSprite(const SheetHandle& sheet, std::vector<Sequence> sequences);
  std::shared_ptr<Widget> newWidget(const std::string& normal, const std::string& pressed, double w,
                                    double h);
  std::shared_ptr<Canvas> newCanvas();
  // The texture is optional: without one, particles are squares of their colour.
  std::shared_ptr<Emitter> newEmitter(EmitterParams params, const std::string& texturePath);
  // A file that holds no video is found unusable, as a picture or sound is, and not opened
  // again while it is as it was.
  std::shared_ptr<Video> newVideo(const std::string& path, double w, double h);
  std::shared_ptr<ScrollArea> newScrollArea(double w, double h);

  // Console output for developers (traced as "console TEXT").
  void print(const std::string& text);
  // Trace lines without the time; the driver prints them.
  std::function<void(const std::string& line)> trace;
  void traceLine(const std::string& line) {
    if (trace) trace(line);
  }

  // Runs fn; an exception is reported as an uncaught error and the engine carries on.
  void guard(const std::function<void()>& fn);
  void reportError(const std::string& message);

  // Where console lines go besides the trace (stdout for the real program).
  std::function<void(const std::string&)> consoleSink;
  // What the user must act on (a file of the resources that the book cannot use): a console
  // line, and a line here besides (standard error for the real program).
  void notice(const std::string& text);
  std::function<void(const std::string&)> noticeSink;

 private:
  void deliverTap(double x, double y, int numTaps);
  // Who hears a tap, topmost first: the scenes' views, each overlay as a view of its own.
  std::vector<DisplayHandle> tapViews() const;
  // The objects taken by a touch going down, or by its end.
  void touchDown(double x, double y);
  void touchUp(double x, double y);
  // The topmost shown object under `g` that takes a touch going down at (x, y).
  bool takeTouch(Group& g, double x, double y);
  // The cache's picture of a file, or of its placeholder when it cannot be used (afterLoad).
  PictureHandle picture(const std::string& path);
  // After a file that resourcePath chose was loaded, or not: when the resource folder's own file
  // of that name cannot be used (or is a missing sound), a notice tells it once; returns the
  // placeholder's file to load in place of a file that failed, when there is one.
  std::string afterLoad(const std::string& kind, const std::string& path, bool loaded);

  void applyBudget(std::size_t bytes);
  // What changes by itself on the stage, collected again only once the stage's tree changed: a
  // frame steps it and nextWork asks it, without walking the stage each time.
  std::shared_ptr<const SelfChanging> selfChanging() const;

  Backend backend_;
  Micros now_ = 0;
  MemoryRoom room_;
  std::size_t budget_ = 0;
  std::int64_t frame_ = 0;
  EventTarget bus_;
  Timers timers_;
  Tweens tweens_;
  Transitions transitions_;
  GroupHandle stage_;
  mutable std::shared_ptr<const SelfChanging> selfChanging_;
  GroupHandle overlays_;  // made on first use, kept above the scenes
  SceneManager scenes_;
  AssetService assets_;  // before the caches that are its kinds
  Audio audio_;
  PictureCache pictures_;
  RandomSource random_;
  PhysicsWorld physics_;
  std::set<std::string> told_;  // files of the resources told unusable

  // Tap series.
  bool hadTap_ = false;
  Micros lastTapAt_ = 0;
  double lastTapX_ = 0, lastTapY_ = 0;
  int series_ = 0;

  // What took the touch that went down.
  std::weak_ptr<Widget> touched_;
  std::weak_ptr<ScrollArea> dragged_;
  WeakDisplay touchListener_;
};

}  // namespace engine
