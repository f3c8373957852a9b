// The window's events reach the engine in content coordinates, also when it is stretched.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/sdl/event_wait.h"
#include "engine/sdl/sdl_app.h"
#include "test_support.h"

using namespace engine;

namespace {

// Feeds hand-made SDL events through the real SDL queue and checks what the engine makes of them.
// The push helpers only queue events; nothing reaches the engine until app.handleEvents drains the
// queue, so a test can queue a whole gesture and then look at the result. The fixture opens a
// window on SDL's dummy drivers, lays one rectangle over the whole content and records its taps
// and the bus's key events in two vectors. Each expected point is the window point times the
// content units a window point covers.
void pushMouse(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  SDL_PushEvent(&e);
}

// `buttons` is the mask of buttons held during the motion, 0 for a bare hover.
void pushMotion(int x, int y, Uint32 buttons, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.state = buttons;
  e.motion.x = x;
  e.motion.y = y;
  SDL_PushEvent(&e);
}

// Finger positions are fractions of the window, not points: 0.25, 0.75 is content 0.25 * 2048 =
// 512, 0.75 * 1536 = 1152.
void pushFinger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 7;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  SDL_PushEvent(&e);
}

void pushKey(Uint32 type, SDL_Keycode key) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  SDL_PushEvent(&e);
}

struct Point {
  double x, y;
  bool operator==(const Point&) const = default;
};

}  // namespace

class WindowInput : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL picks its drivers when it is initialised, so both variables must be set before app.open.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    sdl::SdlOptions options;
    // 4 content units a window point across, 8 down.
    options.width = 512;
    options.height = 192;
    options.documents = dir.path.string();
    ASSERT_TRUE(app.open(options)) << app.error();
    engine = std::make_unique<Engine>(app.backend());
    auto all = std::make_shared<Rect>(kContentWidth, kContentHeight);
    all->x = kContentWidth / 2;
    all->y = kContentHeight / 2;
    all->addEventListener("tap", this, [this](Event& e) {
      auto& t = static_cast<TapEvent&>(e);
      taps.push_back({t.x, t.y});
      return true;
    });
    engine->stage().insert(all);
    engine->bus().addEventListener("key", this, [this](Event& e) {
      auto& k = static_cast<KeyEvent&>(e);
      keys.push_back(k.keyName + " " + k.phase);
      return true;
    });
  }
  // The engine's listeners write to `taps` and `keys`, which are declared after it and so
  // destroyed before it; dropping it here ends it while they and the app still exist.
  void TearDown() override { engine.reset(); }

  TempDir dir;
  sdl::SdlApp app;
  std::unique_ptr<Engine> engine;
  std::vector<Point> taps;
  std::vector<std::string> keys;
};

TEST_F(WindowInput, ClicksAndFingersTapAtContentPoints) {
  pushMouse(SDL_MOUSEBUTTONDOWN, 256, 96);
  pushMouse(SDL_MOUSEBUTTONUP, 256, 96);
  // A drag is no tap.
  pushMouse(SDL_MOUSEBUTTONDOWN, 10, 10);
  pushMouse(SDL_MOUSEBUTTONUP, 100, 10);
  // The mouse events SDL makes from fingers are not taps of their own.
  pushMouse(SDL_MOUSEBUTTONDOWN, 50, 50, SDL_TOUCH_MOUSEID);
  pushMouse(SDL_MOUSEBUTTONUP, 50, 50, SDL_TOUCH_MOUSEID);
  // Two fingers at once, lifted in the other order.
  pushFinger(SDL_FINGERDOWN, 1, 0.25f, 0.75f);
  pushFinger(SDL_FINGERDOWN, 2, 0.5f, 0.5f);
  // Finger 2 lifts first, so its tap at 1024, 768 is recorded before finger 1's at 512, 1152.
  pushFinger(SDL_FINGERUP, 2, 0.5f, 0.5f);
  pushFinger(SDL_FINGERUP, 1, 0.25f, 0.75f);
  EXPECT_TRUE(app.handleEvents(*engine));
  EXPECT_EQ(taps, (std::vector<Point>{{1024, 768}, {1024, 768}, {512, 1152}}));
}

TEST_F(WindowInput, ClicksFollowTheWindowWhenItIsResized) {
  SDL_SetWindowSize(app.window(), 1024, 1536);  // 2 across, 1 down
  pushMouse(SDL_MOUSEBUTTONDOWN, 100, 300);
  pushMouse(SDL_MOUSEBUTTONUP, 100, 300);
  EXPECT_TRUE(app.handleEvents(*engine));
  EXPECT_EQ(taps, (std::vector<Point>{{200, 300}}));
}

TEST_F(WindowInput, WidgetReleasesOnlyWhenThePressEndsOnIt) {
  int released = 0;
  auto w = std::make_shared<Widget>(makePicture(1, 1, {{}}), nullptr, 400, 400);
  w->x = 400;  // content 200..600 x 200..600: window x 50..150, y 25..75
  w->y = 400;
  w->onRelease = [&] { ++released; };
  engine->stage().insert(w);
  pushMouse(SDL_MOUSEBUTTONDOWN, 100, 50);
  // Handled with only the press queued, so that the held state can be seen before the release
  // arrives.
  EXPECT_TRUE(app.handleEvents(*engine));
  EXPECT_TRUE(w->pressed());
  pushMouse(SDL_MOUSEBUTTONUP, 100, 50);
  pushMouse(SDL_MOUSEBUTTONDOWN, 100, 50);
  // Window x 300 is content 1200, well past the widget's right edge at 600.
  pushMouse(SDL_MOUSEBUTTONUP, 300, 50);  // slid off
  EXPECT_TRUE(app.handleEvents(*engine));
  EXPECT_FALSE(w->pressed());
  EXPECT_EQ(released, 1);
}

TEST_F(WindowInput, DraggingMovesAScrollAreaAndTapsNothing) {
  auto area = engine->newScrollArea(2048, 400);  // window y 0..50
  // The drag below also goes down 10 window points, 80 content units; with this off, scrollY must
  // stay 0.
  area->scrollsDown = false;
  auto wide = std::make_shared<Rect>(6000, 100);
  // Anchored at its left edge the strip spans 0..6000, far wider than the 2048 of the area, so
  // there is room to scroll left.
  wide->anchorX = 0;
  wide->y = 200;
  area->content().insert(wide);
  engine->overlays().insert(area);
  pushMotion(300, 20, 0);  // no button held: nothing
  pushMouse(SDL_MOUSEBUTTONDOWN, 300, 20);
  pushMotion(250, 20, SDL_BUTTON_LMASK);
  pushMotion(200, 30, SDL_BUTTON_LMASK);
  // The mouse motion SDL makes from a finger moves nothing, even while the mouse is held.
  pushMotion(500, 30, SDL_BUTTON_LMASK, SDL_TOUCH_MOUSEID);
  pushMouse(SDL_MOUSEBUTTONUP, 200, 30);
  pushFinger(SDL_FINGERDOWN, 1, 0.5f, 0.1f);
  pushFinger(SDL_FINGERMOTION, 1, 0.55f, 0.1f);
  pushFinger(SDL_FINGERUP, 1, 0.55f, 0.1f);
  EXPECT_TRUE(app.handleEvents(*engine));
  // The two drags add up: (200 - 300) * 4 = -400, then (0.55 - 0.5) * 2048 = 102.4. The tolerance
  // is for the float fractions.
  EXPECT_NEAR(area->scrollX(), -400 + 102.4, 1e-3);  // 100 window points left, 5% of 2048 right
  EXPECT_EQ(area->scrollY(), 0);
  EXPECT_TRUE(taps.empty());
}

// A frame takes presses, releases and keys at once; pointer motion alone waits for the frame's
// tick.
TEST_F(WindowInput, OnlyMotionWaitsForTheFramesTick) {
  struct Case {
    const char* what;
    Uint32 type;
    bool urgent;
  };
  const Case cases[] = {
      {"mouse motion", SDL_MOUSEMOTION, false},
      {"finger motion", SDL_FINGERMOTION, false},
      {"a click", SDL_MOUSEBUTTONDOWN, true},
      {"a click's end", SDL_MOUSEBUTTONUP, true},
      {"a finger down", SDL_FINGERDOWN, true},
      {"a finger up", SDL_FINGERUP, true},
      {"a key", SDL_KEYDOWN, true},
      {"the wheel", SDL_MOUSEWHEEL, true},
      {"a window event", SDL_WINDOWEVENT, true},
  };
  for (const Case& c : cases) {
    // Opening the window or the round before may have left events queued, and an urgent one among
    // them would spoil the check of this case.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    ASSERT_FALSE(sdl::urgentInputQueued()) << "nothing queued";
    SDL_Event e{};
    e.type = c.type;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << c.what;
    EXPECT_EQ(sdl::urgentInputQueued(), c.urgent) << c.what;
  }
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

TEST_F(WindowInput, EscapeAndTheBackKeyAreBack) {
  pushKey(SDL_KEYDOWN, SDLK_ESCAPE);
  pushKey(SDL_KEYUP, SDLK_ESCAPE);
  pushKey(SDL_KEYDOWN, SDLK_AC_BACK);
  pushKey(SDL_KEYDOWN, SDLK_a);
  EXPECT_TRUE(app.handleEvents(*engine));
  // The letter key leaves no entry at all, and the second "back down" comes from the back key,
  // which is never released here.
  EXPECT_EQ(keys, (std::vector<std::string>{"back down", "back up", "back down"}));
}

TEST_F(WindowInput, ExitRequestEndsTheLoop) {
  int frames = 0;
  engine->startTimer(0, [&] { engine->system().requestExit(); });
  // The count of 1000 only keeps the test from hanging if the exit request goes unheeded; the
  // check for fewer than 10 frames tells the two endings apart.
  app.run(*engine, [&] { return ++frames < 1000; });
  EXPECT_LT(frames, 10);
}
