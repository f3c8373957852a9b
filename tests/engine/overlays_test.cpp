// The overlays: above every scene, across scene changes, drawn on top and heard first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/headless/headless.h"
#include "engine/headless/raster.h"

namespace {

using engine::Event;
using engine::frameTime;
using engine::GroupHandle;

// Drives a headless engine through scene changes, taps and touches, and checks that the overlay
// group is stacked, drawn and offered input ahead of the scenes. Listeners made through the
// fixture append their label to one shared log, so the order in which a tap is heard can be
// compared as a list of strings. Each test enters a scene first and adds overlays after it, then
// sends input or rasterizes the stage.
class OverlaysTest : public ::testing::Test {
 protected:
  engine::headless::HeadlessEngine h = engine::headless::makeHeadlessEngine({}, {});
  engine::Engine& e = *h.engine;
  std::vector<std::string> log;

  // The target time comes from the frame index, so a call moves the engine on by exactly one
  // frame.
  void nextFrame() { e.advanceTo(frameTime(e.frameIndex() + 1)); }
  // Enters a scene whose view holds a listening rectangle under the whole content area.
  void enter(const std::string& name) {
    engine::Scene& s = e.scenes().newScene(name);
    // The listener has to be added before gotoScene, or the view would stay empty when the scene
    // is created.
    s.addEventListener("create", this, [this, name, &s](Event&) {
      auto r = rect(*s.view(), 1024, 768, 2048, 1536, {0, 0, 1, 1});
      listen(*r, name, true);
      return false;
    });
    e.scenes().gotoScene(name);
    nextFrame();
  }
  std::shared_ptr<engine::Rect> rect(engine::Group& into, double x, double y, double w, double hgt,
                                     engine::Color fill = {1, 1, 1, 1}) {
    auto r = e.newRect(w, hgt);
    r->x = x;
    r->y = y;
    r->fill = fill;
    into.insert(r);
    return r;
  }
  void listen(engine::DisplayObject& o, const std::string& label, bool handled) {
    // The returned flag decides whether the tap goes on to the next listener. Registering under
    // `this` lets a test take the listeners off again with removeAllListeners(this).
    o.addEventListener("tap", this, [this, label, handled](Event&) {
      log.push_back(label);
      return handled;
    });
  }
  GroupHandle overlay() {
    auto g = e.newGroup();
    e.overlays().insert(g);
    return g;
  }
};

TEST_F(OverlaysTest, StayAboveEveryScene) {
  enter("A");
  auto strip = overlay();
  // Positions are centres: 1486 with a height of 100 covers y 1436 to 1536, the bottom edge of the
  // content.
  rect(*strip, 1024, 1486, 2048, 100, {1, 0, 0, 1});
  enter("B");
  e.scenes().removeScene("A");
  enter("A");  // a scene entered again comes back on top of the scenes, not of the overlays
  const auto& top = e.stage().children();
  ASSERT_EQ(top.size(), 3u);
  EXPECT_EQ(top[0], e.scenes().find("B")->view());
  EXPECT_EQ(top[1], e.scenes().find("A")->view());
  EXPECT_EQ(top[2].get(), &e.overlays());
  EXPECT_EQ(strip->parent(), &e.overlays());

  // Drawn over the scene: red at the bottom, the scene's blue above it.
  const engine::Picture shot = engine::headless::rasterize(e.stage(), 256, 192);
  auto at = [&](int x, int y) {
    // Rows of 256 pixels, four bytes each: (128, 188) starts at byte (188 * 256 + 128) * 4 =
    // 193024.
    const auto* p = &shot.rgba[(static_cast<std::size_t>(y) * 256 + x) * 4];
    return std::vector<int>{p[0], p[1], p[2]};
  };
  // The shot is an eighth of the content's size, so row 188 is content y 1504, inside the strip,
  // and row 100 is y 800, well above it.
  EXPECT_EQ(at(128, 188), (std::vector<int>{255, 0, 0}));
  EXPECT_EQ(at(128, 100), (std::vector<int>{0, 0, 255}));
}

TEST_F(OverlaysTest, HearTapsBeforeTheScenes) {
  enter("A");
  auto lower = overlay();
  auto upper = overlay();
  auto low = rect(*lower, 500, 500, 200, 200);
  // Both rectangles hold the point (500, 500): this one spans 450 to 550, the lower one 400 to
  // 600.
  auto up = rect(*upper, 500, 500, 100, 100);
  auto none = rect(*upper, 1500, 500, 100, 100);  // no listener: lets the tap through
  // The two groups' own listeners stay for all cases and return false, so they record a tap
  // without ending it.
  listen(*upper, "upper", false);
  listen(*lower, "lower", false);
  struct Case {
    std::string what;
    bool upHandles, lowHandles;
    double upperAlpha;
    double x;
    std::vector<std::string> heard;
  };
  const std::vector<Case> cases = {
      {"the upper overlay's object handles", true, true, 1, 500, {"up"}},
      {"unhandled: its overlay, the overlay below, then the scene",
       false,
       false,
       1,
       500,
       {"up", "upper", "low", "lower", "A"}},
      {"the overlay below handles", false, true, 1, 500, {"up", "upper", "low"}},
      {"a transparent overlay takes none", true, true, 0, 500, {"low"}},
      // Like a scene's view, an overlay hears every tap that reaches it.
      {"an object without a listener", true, true, 1, 1500, {"upper", "lower", "A"}},
  };
  for (const Case& c : cases) {
    log.clear();
    // What a listener returns is fixed when it is added, so each case replaces both; a leftover
    // one would log its label again.
    up->removeAllListeners(this);
    low->removeAllListeners(this);
    listen(*up, "up", c.upHandles);
    listen(*low, "low", c.lowHandles);
    // Set in each case, so that the transparent case does not carry over into the next.
    upper->alpha = c.upperAlpha;
    e.tap(c.x, 500);
    EXPECT_EQ(log, c.heard) << c.what;
  }
  (void)none;
}

TEST_F(OverlaysTest, TakeTouchesBeforeTheScenes) {
  enter("A");
  int below = 0, above = 0;
  auto sceneKey = std::make_shared<engine::Widget>(nullptr, nullptr, 200, 200);
  sceneKey->x = sceneKey->y = 300;
  sceneKey->onRelease = [&] { ++below; };
  e.scenes().find("A")->view()->insert(sceneKey);
  auto cover = overlay();
  auto key = std::make_shared<engine::Widget>(nullptr, nullptr, 200, 200);
  key->x = key->y = 300;
  key->onRelease = [&] { ++above; };
  cover->insert(key);
  // A release needs a press first, so both halves of the touch are sent at the same point, where
  // the two keys overlap entirely.
  e.touch(300, 300, true);
  e.touch(300, 300, false);
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 0);
}

}  // namespace
