/*
 * Drives a headless engine frame by frame and checks which events scenes receive during a change,
 * in what order and on which frame. The fixture's scene() attaches a listener that appends to a
 * shared log, and the tests compare that log after gotoScene, nextFrame or removeScene. The will
 * events arrive inside gotoScene itself, while the did events wait for a later frame, so a test
 * has to advance time before it expects them. The effect tests reuse the fixture with a table of
 * view positions, alphas and scales sampled partway through a timed change.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/headless/headless.h"

namespace {

using engine::frameTime;
using engine::millis;
using engine::Scene;
using engine::SceneEvent;

class ScenesTest : public ::testing::Test {
 protected:
  // The order of these members matters: e refers into h, and scenes is obtained from e.
  engine::headless::HeadlessEngine h = engine::headless::makeHeadlessEngine({}, {});
  engine::Engine& e = *h.engine;
  engine::SceneManager& scenes = e.scenes();
  std::vector<std::string> log;  // "NAME EVENT[-PHASE]"

  Scene& scene(const std::string& name) {
    Scene& s = scenes.newScene(name);
    for (const char* ev : {"create", "show", "hide", "destroy"}) {
      // The name is captured by copy, because the listener outlives the call whose parameter it
      // was.
      s.addEventListener(ev, this, [this, name](engine::Event& raw) {
        auto& se = static_cast<SceneEvent&>(raw);
        log.push_back(name + " " + se.name + (se.phase.empty() ? "" : "-" + se.phase));
        return false;
      });
    }
    return s;
  }
  void nextFrame() { e.advanceTo(frameTime(e.frameIndex() + 1)); }
  // Shows A and lets its change finish.
  void showA() {
    scene("A");
    scenes.gotoScene("A");
    nextFrame();
    // Drops A's create, show-will and show-did, so a test's expectations start with its own
    // change.
    log.clear();
  }
};

TEST_F(ScenesTest, FirstSceneIsCreatedAndShown) {
  Scene& a = scene("A");
  EXPECT_FALSE(a.created());
  scenes.gotoScene("A");
  EXPECT_EQ(log, (std::vector<std::string>{"A create", "A show-will"}));
  EXPECT_TRUE(a.created());
  EXPECT_EQ(a.view()->parent(), &e.stage());
  nextFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"A create", "A show-will", "A show-did"}));
  EXPECT_EQ(scenes.current(), "A");
  EXPECT_EQ(scenes.previous(), std::nullopt);
}

TEST_F(ScenesTest, ChangeWithoutTimeFinishesOnTheNextFrame) {
  showA();
  scene("B");
  scenes.gotoScene("B");
  EXPECT_EQ(log, (std::vector<std::string>{"B create", "A hide-will", "B show-will"}));
  EXPECT_TRUE(scenes.changing());
  nextFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"B create", "A hide-will", "B show-will", "A hide-did",
                                           "B show-did"}));
  EXPECT_FALSE(scenes.changing());
  EXPECT_FALSE(scenes.find("A")->view()->isVisible);
  EXPECT_EQ(scenes.previous(), "A");
  EXPECT_EQ(scenes.current(), "B");
  // Further frames must not send the did events again: the log stays at five.
  for (int i = 0; i < 10; ++i) nextFrame();
  EXPECT_EQ(log.size(), 5u);
}

TEST_F(ScenesTest, ChangeStartedByATimerFinishesOnTheFollowingFrame) {
  showA();
  scene("B");
  // The timer fires while nextFrame is advancing, so the change begins within that frame and its
  // did events fall to the one after.
  e.startTimer(0, [&] { scenes.gotoScene("B"); });
  nextFrame();
  EXPECT_EQ(log.size(), 3u);  // the will events only
  nextFrame();
  EXPECT_EQ(log.size(), 5u);
}

TEST_F(ScenesTest, NewSceneRemovesThePreviousOneWhenShown) {
  showA();
  scene("B").addEventListener("show", &log, [&](engine::Event& raw) {
    // The listener hears both phases. At did, previous() already names A, so it holds a value and
    // A can be removed from inside the event.
    if (static_cast<SceneEvent&>(raw).phase == "did") scenes.removeScene(*scenes.previous());
    return false;
  });
  Scene* a = scenes.find("A");
  scenes.gotoScene("B");
  nextFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"B create", "A hide-will", "B show-will", "A hide-did",
                                           "B show-did", "A destroy"}));
  EXPECT_EQ(scenes.find("A"), a);  // the scene object stays
  EXPECT_FALSE(a->created());
  EXPECT_EQ(e.stage().numChildren(), 1u);
}

TEST_F(ScenesTest, RemovedSceneIsCreatedAgainWhenEntered) {
  showA();
  // A weak pointer, so that the test does not keep the view alive itself: it expires only if
  // removal lets go of the last owner.
  std::weak_ptr<engine::Group> oldView = scenes.find("A")->view();
  scene("B");
  scenes.gotoScene("B");
  nextFrame();
  scenes.removeScene("A");
  EXPECT_TRUE(oldView.expired());
  log.clear();
  scenes.gotoScene("A");
  EXPECT_EQ(log, (std::vector<std::string>{"A create", "B hide-will", "A show-will"}));
  ASSERT_TRUE(scenes.find("A")->created());
  EXPECT_TRUE(scenes.find("A")->view()->isVisible);
  nextFrame();
  EXPECT_EQ(scenes.previous(), "B");
}

TEST_F(ScenesTest, SceneEnteredAgainWithoutRemovalIsNotCreatedAgain) {
  showA();
  scene("B");
  scenes.gotoScene("B");
  nextFrame();
  log.clear();
  scenes.gotoScene("A");
  EXPECT_EQ(log, (std::vector<std::string>{"B hide-will", "A show-will"}));
  EXPECT_TRUE(scenes.find("A")->view()->isVisible);
  EXPECT_EQ(e.stage().children().back(), scenes.find("A")->view());  // back on top
}

TEST_F(ScenesTest, RemoveSceneOfAnUnknownOrRemovedSceneDoesNothing) {
  showA();
  scenes.removeScene("nothing");
  scenes.removeScene("A");
  scenes.removeScene("A");
  EXPECT_EQ(log, std::vector<std::string>{"A destroy"});
}

// The fade would run for 500 ms, but the second gotoScene ends it at once: A and B get their did
// events before C is even created, with no frame in between.
TEST_F(ScenesTest, SecondChangeDuringAChangeFinishesTheFirst) {
  showA();
  scene("B");
  scene("C");
  scenes.gotoScene("B", "crossFade", 500);
  log.clear();
  scenes.gotoScene("C");
  EXPECT_EQ(log, (std::vector<std::string>{"A hide-did", "B show-did", "C create", "B hide-will",
                                           "C show-will"}));
}

// One row per effect. With the content area 2048 by 1536, a slide has three quarters of its way
// left after a quarter of the time: 2048 * 0.75 = 1536 across, 1536 * 0.75 = 1152 down. In
// flipFadeOutIn the old view is then half faded and half narrowed, and the new one still
// transparent.
struct EffectCase {
  std::string effect;
  // at a quarter of the time: the new view's place and alpha, the old view's alpha and x scale
  double newX, newY, newAlpha, oldAlpha, oldXScale;
  // GoogleTest finds this by argument lookup and prints the effect's name for a failing parameter
  // instead of its raw bytes.
  friend void PrintTo(const EffectCase& c, std::ostream* os) { *os << c.effect; }
};

class SceneEffectTest : public ScenesTest, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(SceneEffectTest, ShowAndHideAreDoneWhenTheTimeHasRun) {
  const EffectCase& c = GetParam();
  const double timeMs = 600;
  showA();
  scene("B");
  const engine::Micros start = e.now();
  scenes.gotoScene("B", c.effect, timeMs);
  EXPECT_EQ(log.size(), 3u);
  const auto& from = *scenes.find("A")->view();
  // Taken after gotoScene, since B's view comes into being with its create event.
  const auto& to = *scenes.find("B")->view();
  e.advanceTo(start + millis(timeMs / 4));  // on a frame: changes start on frame 1
  EXPECT_NEAR(to.x, c.newX, 1e-6) << c.effect;
  EXPECT_NEAR(to.y, c.newY, 1e-6) << c.effect;
  EXPECT_NEAR(to.alpha, c.newAlpha, 1e-6) << c.effect;
  EXPECT_NEAR(from.alpha, c.oldAlpha, 1e-6) << c.effect;
  EXPECT_NEAR(from.xScale, c.oldXScale, 1e-6) << c.effect;
  // One microsecond before the end, the three events sent at the start are still the whole log.
  e.advanceTo(start + millis(timeMs) - 1);
  EXPECT_EQ(log.size(), 3u) << c.effect;
  // One frame's time past the end, so that a frame surely falls after the effect has run out.
  e.advanceTo(start + millis(timeMs) + frameTime(1));
  EXPECT_EQ(log, (std::vector<std::string>{"B create", "A hide-will", "B show-will", "A hide-did",
                                           "B show-did"}))
      << c.effect;
  // Both views are back at rest, the old one hidden.
  EXPECT_EQ(to.x, 0);
  EXPECT_EQ(to.y, 0);
  EXPECT_EQ(to.alpha, 1);
  EXPECT_EQ(to.xScale, 1);
  EXPECT_EQ(from.x, 0);
  EXPECT_EQ(from.alpha, 1);
  EXPECT_EQ(from.xScale, 1);
  EXPECT_FALSE(from.isVisible);
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneEffectTest,
                         ::testing::Values(EffectCase{"crossFade", 0, 0, 0.25, 0.75, 1},
                                           EffectCase{"fromRight", 1536, 0, 1, 1, 1},
                                           EffectCase{"fromLeft", -1536, 0, 1, 1, 1},
                                           EffectCase{"fromBottom", 0, 1152, 1, 1, 1},
                                           EffectCase{"flipFadeOutIn", 0, 0, 0, 0.5, 0.5}));

TEST_F(ScenesTest, UnknownEffectOrNoTimeChangesAtOnce) {
  // Each pass enters a scene of its own name (XnoSuchEffect, XcrossFade, X), and a single frame
  // must complete the change even where 500 ms were asked for.
  for (const auto& [effect, time] : std::vector<std::pair<std::string, double>>{
           {"noSuchEffect", 500}, {"crossFade", 0}, {"", 500}}) {
    log.clear();
    scene("X" + effect);
    scenes.gotoScene("X" + effect, effect, time);
    nextFrame();
    EXPECT_EQ(log.back(), "X" + effect + " show-did") << effect;
  }
}

TEST_F(ScenesTest, ListenerThatThrowsIsReportedAndTheChangeGoesOn) {
  int errors = 0;
  e.bus().addEventListener("unhandledError", this, [&](engine::Event&) {
    ++errors;
    return true;
  });
  Scene& a = scene("A");
  // Registered under another key than the fixture's listener, which stays in place and logs the
  // show-did checked below.
  a.addEventListener("create", &errors,
                     [](engine::Event&) -> bool { throw std::runtime_error("x"); });
  scenes.gotoScene("A");
  nextFrame();
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(log.back(), "A show-did");
}

}  // namespace
