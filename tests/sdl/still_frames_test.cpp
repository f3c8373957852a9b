// A window on which nothing changes presents nothing and sleeps; what changes it (a timer, a
// tween, a tap) presents again, on the same frames as the headless clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/format.h"
#include "engine/headless/headless.h"
#include "engine/sdl/frame_pacer.h"
#include "engine/sdl/sdl_app.h"
#include "test_support.h"

using namespace engine;

namespace {

void pushMouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  SDL_PushEvent(&e);
}

// A square that a timer moves with a tween at 250 ms, a timer at 700 ms that shows nothing new
// and one at 800 ms that fades it; a tap makes it tall. Each step is logged with its time.
std::shared_ptr<Rect> script(Engine& e, std::vector<std::string>& log) {
  auto r = std::make_shared<Rect>(200, 200);
  r->fill = {1, 0, 0, 1};
  r->x = 500;
  r->y = 500;
  e.stage().insert(r);
  auto at = [&e, &log](const std::string& what) {
    log.push_back(std::to_string(e.now()) + " " + what);
  };
  e.startTimer(250, [&e, r, at] {
    at("tween starts");
    TweenSpec spec;
    spec.to[Prop::X] = 900;
    spec.duration = 0.2;
    spec.onStep = [r, at](Tween&) { at("x " + num(r->x)); };
    spec.onComplete = [at](Tween&) { at("tween ends"); };
    e.tweens().make(r, spec)->play();
  });
  e.startTimer(700, [at] { at("quiet timer"); });
  e.startTimer(800, [r, at] {
    r->alpha = 0.5;
    at("fade");
  });
  r->addEventListener("tap", &log, [self = r.get(), &log](Event&) {
    self->yScale = 2;
    log.push_back("tap");
    return true;
  });
  return r;
}

std::vector<Micros> between(const std::vector<Micros>& times, Micros from, Micros to) {
  std::vector<Micros> out;
  std::copy_if(times.begin(), times.end(), std::back_inserter(out),
               [&](Micros t) { return t >= from && t < to; });
  return out;
}

}  // namespace

class StillFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void open(bool fixedStep) {
    sdl::SdlOptions options;
    options.width = 512;
    options.height = 384;
    options.vsync = false;
    options.silent = true;
    options.fixedStep = fixedStep;
    options.documents = dir.path.string();
    ASSERT_TRUE(app.open(options)) << app.error();
    engine = std::make_unique<Engine>(app.backend());
    app.presented = [this] { presents.push_back(engine->now()); };
  }
  void TearDown() override { engine.reset(); }

  TempDir dir;
  sdl::SdlApp app;
  std::unique_ptr<Engine> engine;
  std::vector<Micros> presents;
};

TEST_F(StillFrames, AStillPagePresentsNothingAndChangesComeOnTheHeadlessFrames) {
  open(true);
  std::vector<std::string> log;
  script(*engine, log);
  std::vector<Micros> frames;
  bool tapped = false;
  app.run(*engine, [&] {
    frames.push_back(engine->now());
    if (!tapped && engine->now() >= 1'000'000) {
      tapped = true;
      pushMouse(SDL_MOUSEBUTTONDOWN, 225, 125);  // the square, at content (900, 500) by now
      pushMouse(SDL_MOUSEBUTTONUP, 225, 125);
    }
    return engine->now() < 1'300'000;
  });

  // The same steps at the same times as frame by frame on the virtual clock.
  auto h = headless::makeHeadlessEngine({}, {});
  std::vector<std::string> want;
  script(*h.engine, want);
  h.engine->advanceTo(1'000'000);
  std::vector<std::string> got(log.begin(), std::find(log.begin(), log.end(), "tap"));
  EXPECT_EQ(got, want);
  ASSERT_NE(std::find(log.begin(), log.end(), "tap"), log.end());

  // The first frame; every frame of the tween (and the one that ends it); the fade; the tap.
  EXPECT_EQ(between(presents, 0, 250'000).size(), 1u);
  const auto tween = between(presents, 250'000, 700'000);
  EXPECT_GE(tween.size(), 12u);
  EXPECT_LE(tween.size(), 14u);
  EXPECT_EQ(between(presents, 700'000, 1'000'000), std::vector<Micros>{frameTime(48)});
  EXPECT_EQ(between(presents, 1'000'000, 1'300'000).size(), 1u);
  // Asleep between the tween and the fade, and after the fade: woken only to ask keepGoing.
  EXPECT_LE(between(frames, 470'000, 800'000).size(), 5u);
  EXPECT_LE(between(frames, 810'000, 1'000'000).size(), 3u);
}

TEST_F(StillFrames, ATapBetweenFramesWakesASleepingWindow) {
  open(false);
  std::vector<std::string> log;
  script(*engine, log);
  std::atomic<bool> pushed{false};
  std::thread finger([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    pushMouse(SDL_MOUSEBUTTONDOWN, 225, 125);
    pushMouse(SDL_MOUSEBUTTONUP, 225, 125);
    pushed = true;
  });
  int frames = 0;
  Micros tappedAt = -1;
  std::size_t presentsBefore = 0;
  app.run(*engine, [&] {
    ++frames;
    if (tappedAt < 0 && std::find(log.begin(), log.end(), "tap") != log.end()) {
      tappedAt = engine->now();
      presentsBefore = presents.size();
    }
    return tappedAt < 0 ? engine->now() < 5'000'000 : engine->now() < tappedAt + 100'000;
  });
  finger.join();
  ASSERT_TRUE(pushed);
  ASSERT_GE(tappedAt, 0);
  EXPECT_EQ(presents.size(), presentsBefore + 1);  // the frame of the tap showed it
  // Well under a frame every 16.7 ms over the still stretches.
  EXPECT_LT(frames, 60);
}

// On a page with nothing to do the loop sleeps its longest; an event pushed meanwhile (a tap, a
// sound's end) wakes it well before.
TEST_F(StillFrames, APushedEventWakesTheSleepingLoopAtOnce) {
  open(false);
  auto r = std::make_shared<Rect>(100, 100);
  engine->stage().insert(r);
  std::atomic<Uint64> pushedAt{0};
  std::vector<double> waits;  // ms from each push to the frame that followed it
  std::atomic<bool> done{false};
  std::thread pusher([&] {
    for (int i = 0; i < 6 && !done; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(230 + 37 * i));
      pushedAt = SDL_GetPerformanceCounter();
      SDL_Event e{};
      e.type = SDL_USEREVENT;
      SDL_PushEvent(&e);
    }
  });
  const double perMs = static_cast<double>(SDL_GetPerformanceFrequency()) / 1000;
  const Uint64 start = SDL_GetPerformanceCounter();
  app.run(*engine, [&] {
    if (const Uint64 at = pushedAt.exchange(0))
      waits.push_back(static_cast<double>(SDL_GetPerformanceCounter() - at) / perMs);
    return waits.size() < 6 &&
           static_cast<double>(SDL_GetPerformanceCounter() - start) < 10000 * perMs;
  });
  done = true;
  pusher.join();
  ASSERT_EQ(waits.size(), 6u);
  // Asleep for up to kLongestSleep (100 ms) otherwise.
  for (double w : waits) EXPECT_LT(w, 40) << "woken " << w << " ms after the push";
}

// A page a timer turns to, without an effect, ends its change on the very next frame: the
// window runs that frame at once rather than a frame's time later.
TEST_F(StillFrames, AChangeATimerBeginsEndsWithoutWaitingAFrame) {
  open(false);
  std::vector<std::pair<std::string, Micros>> shows;
  engine->trace = [&](const std::string& line) {
    if (line.rfind("scene b show", 0) == 0) shows.emplace_back(line, engine->now());
  };
  engine->scenes().gotoScene("a");
  engine->startTimer(250, [this] { engine->scenes().gotoScene("b"); });
  app.run(*engine, [&] { return shows.size() < 2 && engine->now() < 2'000'000; });
  ASSERT_EQ(shows.size(), 2u);
  EXPECT_EQ(shows[0].first, "scene b show-will");
  EXPECT_EQ(shows[1].first, "scene b show-did");
  EXPECT_LT(shows[1].second - shows[0].second, frameTime(1))
      << shows[0].second << " " << shows[1].second;
}

// The window sleeps until its next frame in whole milliseconds: a wait rounded down would wake
// before the frame and look again and again until it is due.
TEST(FramePacer, WaitsWholeMillisecondsToTheFrameRoundedUp) {
  struct Case {
    Micros from, to;
    Uint32 ms;
  };
  const Case cases[] = {
      {0, 16'667, 17},   {1'000, 2'000, 1}, {1'000, 1'001, 1},
      {5'000, 5'000, 0}, {5'000, 4'000, 0}, {0, 100'000, 100},
  };
  for (const Case& c : cases)
    EXPECT_EQ(sdl::millisUntil(c.from, c.to), c.ms) << c.from << " to " << c.to;
}
