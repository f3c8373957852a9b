/*
 * Sends taps and touches to a headless engine and checks which display objects hear them, in which
 * order and at which points. A test builds a small tree of rectangles and groups under a view on
 * the stage, attaches listeners that write to a shared log, taps, then compares the log with the
 * expected order. What a listener returns decides whether the tap travels on, so the log shows
 * both order and stopping point. The widget tests use down and up touches instead and count
 * releases.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/headless/headless.h"

namespace {

using engine::DisplayHandle;
using engine::DisplayObject;
using engine::Event;
using engine::GroupHandle;
using engine::TapEvent;

class TapsTest : public ::testing::Test {
 protected:
  // Declaration order matters here: `e` refers into `h`, and `view` is made by `e`, so `h` has to
  // be initialised first.
  engine::headless::HeadlessEngine h = engine::headless::makeHeadlessEngine({}, {});
  engine::Engine& e = *h.engine;
  GroupHandle view = e.newGroup();  // stands for a scene's view
  std::vector<std::string> log;
  std::vector<int> counts;

  void SetUp() override { e.stage().insert(view); }

  // A rectangle centred on (x, y), inserted on top of `into`.
  DisplayHandle rect(engine::Group& into, double x, double y, double w = 100, double hgt = 100) {
    auto r = e.newRect(w, hgt);
    r->x = x;
    r->y = y;
    into.insert(r);
    return r;
  }
  GroupHandle group(engine::Group& into) {
    GroupHandle g = e.newGroup();
    into.insert(g);
    return g;
  }
  // Logs the label and the tap count in step, one entry in each vector per delivery, then returns
  // `handled`: true ends the delivery, false lets the tap go on. The label is captured by value
  // because the listener outlives this call. The cast to TapEvent relies on the listener being
  // registered for "tap" alone.
  void listen(DisplayObject& o, const std::string& label, bool handled) {
    o.addEventListener("tap", this, [this, label, handled](Event& ev) {
      log.push_back(label);
      counts.push_back(static_cast<TapEvent&>(ev).numTaps);
      return handled;
    });
  }
};

TEST_F(TapsTest, TopmostObjectWithAListenerTakesTheTapFirst) {
  auto bottom = rect(*view, 500, 500);
  auto top = rect(*view, 520, 520);
  listen(*bottom, "bottom", true);
  listen(*top, "top", true);
  // The bottom square covers 450..550 on both axes and the top one 470..570, so 530 lies in both
  // and 460 in the bottom one alone.
  e.tap(530, 530);
  EXPECT_EQ(log, std::vector<std::string>{"top"});
  e.tap(460, 460);  // only the bottom one lies there
  EXPECT_EQ(log, (std::vector<std::string>{"top", "bottom"}));
}

TEST_F(TapsTest, ObjectWithoutAListenerDoesNotStopTheTap) {
  auto button = rect(*view, 500, 500);
  rect(*view, 500, 500, 400, 400);  // a picture above it
  listen(*button, "button", true);
  e.tap(500, 500);
  EXPECT_EQ(log, std::vector<std::string>{"button"});
}

// Each case changes either alpha or visibility and leaves the other at its normal value, so a
// failure points at one of the two.
struct HiddenCase {
  const char* what;
  bool inGroup;  // the top object lies in a group, which is the one made transparent or hidden
  double alpha;
  bool visible;
  friend void PrintTo(const HiddenCase& c, std::ostream* os) { *os << c.what; }
};

class TapsHiddenTest : public TapsTest, public ::testing::WithParamInterface<HiddenCase> {};

TEST_P(TapsHiddenTest, TransparentOrHiddenObjectsTakeNoTap) {
  const HiddenCase& c = GetParam();
  auto below = rect(*view, 500, 500);
  listen(*below, "below", true);
  // Without a group the holder is the view itself, so `top` is a direct sibling above `below`.
  GroupHandle holder = c.inGroup ? group(*view) : view;
  auto top = rect(*holder, 500, 500);
  listen(*top, "top", true);
  DisplayObject& changed = c.inGroup ? static_cast<DisplayObject&>(*holder) : *top;
  changed.alpha = c.alpha;
  changed.isVisible = c.visible;
  // The group would answer true and end the delivery if its hidden member still counted as tapped;
  // "below" alone in the log rules that out as well.
  if (c.inGroup) listen(*holder, "group", true);
  e.tap(500, 500);
  EXPECT_EQ(log, std::vector<std::string>{"below"}) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Taps, TapsHiddenTest,
                         ::testing::Values(HiddenCase{"transparent object", false, 0, true},
                                           HiddenCase{"hidden object", false, 1, false},
                                           HiddenCase{"in a transparent group", true, 0, true},
                                           HiddenCase{"in a hidden group", true, 1, false}));

// Together with the alpha 0 cases above, this fixes the limit: an object at 0.01 is still tapped,
// one at exactly 0 is not.
TEST_F(TapsTest, NearlyTransparentObjectStillTakesTaps) {
  auto top = rect(*view, 500, 500);
  top->alpha = 0.01;
  listen(*top, "top", true);
  e.tap(500, 500);
  EXPECT_EQ(log, std::vector<std::string>{"top"});
}

// All listeners return false, so the log shows the full route. The objects under the point come
// first, from top to bottom across group borders, then the groups from the innermost outwards.
// That is why "lowest", a direct child of the view, is heard before "inner" and "outer".
TEST_F(TapsTest, UnhandledTapGoesToObjectsBelowThenToTheirGroupsAndTheViewLast) {
  listen(*view, "view", false);
  auto lowest = rect(*view, 500, 500, 600, 600);
  listen(*lowest, "lowest", false);
  GroupHandle outer = group(*view);
  auto middle = rect(*outer, 500, 500);
  GroupHandle inner = group(*outer);
  auto top = rect(*inner, 500, 500);
  rect(*inner, 500, 500);  // a picture without a listener on top of it all
  listen(*outer, "outer", false);
  listen(*inner, "inner", false);
  listen(*middle, "middle", false);
  listen(*top, "top", false);
  e.tap(500, 500);
  EXPECT_EQ(log, (std::vector<std::string>{"top", "middle", "lowest", "inner", "outer", "view"}));
}

// "inside" passes the tap on and its group takes it, so the view's listener is not reached.
TEST_F(TapsTest, HandledTapStopsAtTheHandler) {
  listen(*view, "view", false);
  GroupHandle g = group(*view);
  listen(*g, "group", true);
  auto below = rect(*view, 100, 100);  // elsewhere: not tapped
  listen(*below, "elsewhere", false);
  auto inside = rect(*g, 500, 500);
  listen(*inside, "inside", false);
  e.tap(500, 500);
  EXPECT_EQ(log, (std::vector<std::string>{"inside", "group"}));
}

// The first three taps reach the view alone: two fall on transparent members, one on empty space.
// The last hits the visible square at (200, 200), so the group hears it before the view does.
TEST_F(TapsTest, GroupHearsOnlyTapsOnItsTappableMembers) {
  GroupHandle g = group(*view);
  listen(*g, "group", false);
  rect(*g, 200, 200);
  auto ghost = rect(*g, 500, 500);
  ghost->alpha = 0;  // a transparent member is not tapped, so its group hears nothing of it
  GroupHandle nested = group(*g);
  auto ghostInNested = rect(*nested, 800, 800);
  ghostInNested->alpha = 0;
  listen(*view, "view", false);
  e.tap(500, 500);
  e.tap(800, 800);
  e.tap(1500, 300);  // on no object at all: the view hears it
  e.tap(200, 200);
  EXPECT_EQ(log, (std::vector<std::string>{"view", "view", "view", "group", "view"}));
}

TEST_F(TapsTest, ListenerMayRemoveObjectsDuringDelivery) {
  auto below = rect(*view, 500, 500);
  auto top = rect(*view, 500, 500);
  listen(*below, "below", false);
  // Removes both objects and drops the test's own handle while the tap is still being delivered.
  // Resetting `top` is the last use of a capture, as the listener itself may go with its object.
  // Whether "below" still hears the tap is left open: the test asks just for "top" first and an
  // empty view.
  top->addEventListener("tap", this, [&](Event&) {
    log.push_back("top");
    view->remove(top.get());
    view->remove(below.get());
    top.reset();
    return false;
  });
  e.tap(500, 500);
  EXPECT_EQ(log.front(), "top");
  EXPECT_EQ(view->numChildren(), 0u);
}

struct SeriesCase {
  double afterMs;  // since the previous tap
  double dx, dy;   // from the previous tap
  int numTaps;
};

// A tap continues the series when it comes soon enough after the previous one and close enough to
// it; otherwise it starts a new series at 1. The cases put the time limit between 349 and 400 ms
// and the distance limit between 29 and 31 units. Distance is measured in a straight line: (22,
// 22) is about 31.1 and breaks the series, (-20, 20) is about 28.3 and does not. The fourth tap
// lies about 31.6 from the first but 20 from the third, and still counts 4.
TEST_F(TapsTest, TapSeriesCountsCloseAndQuickTaps) {
  const std::vector<SeriesCase> cases = {
      {0, 0, 0, 1},      {100, 0, 0, 2},  {300, 10, 10, 3}, {340, 0, 20, 4},
      {400, 0, 0, 1},    {100, 31, 0, 1}, {100, 0, 29, 2},  {100, 22, 22, 1},
      {200, -20, 20, 2}, {1000, 0, 0, 1}, {349, -29, 0, 2},
  };
  // No object is needed, since the view hears taps that fall on nothing.
  listen(*view, "view", true);
  double x = 1000, y = 700;
  engine::Micros t = 0;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    t += engine::millis(cases[i].afterMs);
    e.advanceTo(t);
    x += cases[i].dx;
    y += cases[i].dy;
    e.tap(x, y);
    // Has to be an ASSERT: with a tap missing, `counts[i]` below would read past the end.
    ASSERT_EQ(counts.size(), i + 1);
    EXPECT_EQ(counts[i], cases[i].numTaps) << "tap " << i;
  }
}

struct HitCase {
  double rotation, xScale, yScale, anchorX, anchorY;
  double px, py;
  bool hit;
  friend void PrintTo(const HitCase& c, std::ostream* os) {
    *os << "rotation " << c.rotation << ", scale " << c.xScale << " x " << c.yScale << ", anchor "
        << c.anchorX << " " << c.anchorY << ", tap at " << c.px << " " << c.py;
  }
};

class TapsHitTest : public TapsTest, public ::testing::WithParamInterface<HitCase> {};

// A 200 x 100 rectangle placed at (500, 500).
TEST_P(TapsHitTest, TransformedObjectsAreHitWhereTheyAreDrawn) {
  const HitCase& c = GetParam();
  auto r = rect(*view, 500, 500, 200, 100);
  r->rotation = c.rotation;
  r->xScale = c.xScale;
  r->yScale = c.yScale;
  r->anchorX = c.anchorX;
  r->anchorY = c.anchorY;
  listen(*r, "r", true);
  e.tap(c.px, c.py);
  EXPECT_EQ(log.size(), c.hit ? 1u : 0u);
}

// At 45 degrees, (560, 560) is about 85 along the rectangle's long axis, within its half width of
// 100. (580, 420) is about 113 along the short axis, beyond the half height of 50. Turned 90
// degrees about the bottom-right corner, the rectangle covers 500..600 by 300..500, so (550, 350)
// hits and (450, 450) misses.
INSTANTIATE_TEST_SUITE_P(
    Taps, TapsHitTest,
    ::testing::Values(
        HitCase{0, 1, 1, .5, .5, 595, 545, true}, HitCase{0, 1, 1, .5, .5, 605, 500, false},
        HitCase{0, 1, 1, .5, .5, 500, 555, false},
        // turned a quarter clockwise: 100 wide, 200 high
        HitCase{90, 1, 1, .5, .5, 500, 595, true}, HitCase{90, 1, 1, .5, .5, 595, 500, false},
        HitCase{45, 1, 1, .5, .5, 560, 560, true}, HitCase{45, 1, 1, .5, .5, 580, 420, false},
        // scaled
        HitCase{0, 2, 1, .5, .5, 695, 500, true}, HitCase{0, 2, 1, .5, .5, 705, 500, false},
        HitCase{0, 1, .2, .5, .5, 500, 509, true}, HitCase{0, 1, .2, .5, .5, 500, 511, false},
        HitCase{0, -1, 1, .5, .5, 590, 500, true},
        // anchored at its top-left corner
        HitCase{0, 1, 1, 0, 0, 690, 590, true}, HitCase{0, 1, 1, 0, 0, 490, 500, false},
        // turned about its bottom-right corner
        HitCase{90, 1, 1, 1, 1, 550, 350, true}, HitCase{90, 1, 1, 1, 1, 450, 450, false}));

// The group scales the child's offset (100, 0) to (200, 0), turns it a quarter clockwise to (0,
// 200) and adds (1000, 800).
TEST_F(TapsTest, ObjectsInTransformedGroupsAreHitWhereTheyAreDrawn) {
  GroupHandle g = group(*view);
  g->x = 1000;
  g->y = 800;
  g->rotation = 90;
  g->xScale = 2;
  g->yScale = 2;
  auto r = rect(*g, 100, 0, 20, 20);  // drawn 40 x 40 about (1000, 1000)
  listen(*r, "r", true);
  // The child would lie here if the group's rotation were ignored.
  e.tap(1200, 800);
  EXPECT_TRUE(log.empty());
  // Within the doubled size, 980..1020, but outside the unscaled 990..1010.
  e.tap(1015, 1018);
  EXPECT_EQ(log.size(), 1u);
  e.tap(1025, 1000);
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(TapsTest, ObjectsInAGroupAnchoredOnItsChildren) {
  GroupHandle g = group(*view);
  g->anchorChildren = true;
  auto a = rect(*g, 0, 0, 100, 100);  // box of the children: -50..250 by -50..50
  auto b = rect(*g, 200, 0, 100, 100);
  g->x = 1000;  // so the box's centre lies at (1000, 500)
  g->y = 500;
  listen(*a, "a", true);
  listen(*b, "b", true);
  // The box's centre is at local x 100, so the children shift by 900: `a` covers 850..950 and `b`
  // 1050..1150. Without anchorChildren `a` would lie at 950..1050 and take the tap at 1000.
  e.tap(870, 500);
  e.tap(1130, 460);
  e.tap(1000, 500);  // the gap between them
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

class WidgetTest : public TapsTest {
 protected:
  std::shared_ptr<engine::Widget> key = e.newWidget("absent.png", "absent-pressed.png", 100, 200);
  int releases = 0;
  // The base SetUp has to run too, as it puts the view on the stage.
  void SetUp() override {
    TapsTest::SetUp();
    key->x = 300;
    key->y = 300;
    key->onRelease = [this] { ++releases; };
    view->insert(key);
  }
};

struct TouchCase {
  const char* what;
  double downX, downY, upX, upY;
  bool pressedWhileDown;
  int releases;
  friend void PrintTo(const TouchCase& c, std::ostream* os) { *os << c.what; }
};

class WidgetTouchTest : public WidgetTest, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(WidgetTouchTest, ReleasesOnlyWhenTheTouchEndsOnIt) {
  const TouchCase& c = GetParam();
  e.touch(c.downX, c.downY, true);
  EXPECT_EQ(key->pressed(), c.pressedWhileDown) << c.what;
  e.touch(c.upX, c.upY, false);
  EXPECT_FALSE(key->pressed()) << c.what;
  EXPECT_EQ(releases, c.releases) << c.what;
}

// The widget covers 250..350 by 200..400, so x = 400 is outside. A release needs both ends of the
// touch on the widget, and lifting clears the pressed state either way.
INSTANTIATE_TEST_SUITE_P(
    Taps, WidgetTouchTest,
    ::testing::Values(TouchCase{"down and up on it", 300, 300, 320, 390, true, 1},
                      TouchCase{"up outside", 300, 300, 400, 300, true, 0},
                      TouchCase{"down outside", 400, 300, 300, 300, false, 0}));

TEST_F(WidgetTest, TransparentWidgetIsNotPressed) {
  key->alpha = 0;
  e.touch(300, 300, true);
  e.touch(300, 300, false);
  EXPECT_EQ(releases, 0);
}

// The second widget lies over the middle of `key`. The lower one gets neither the press nor the
// release.
TEST_F(WidgetTest, TopmostWidgetIsPressed) {
  auto other = e.newWidget("absent.png", "", 100, 100);
  int otherReleases = 0;
  other->onRelease = [&] { ++otherReleases; };
  other->x = 300;
  other->y = 300;
  view->insert(other);
  e.touch(300, 300, true);
  EXPECT_TRUE(other->pressed());
  EXPECT_FALSE(key->pressed());
  e.touch(300, 300, false);
  EXPECT_EQ(otherReleases, 1);
  EXPECT_EQ(releases, 0);
}

}  // namespace
