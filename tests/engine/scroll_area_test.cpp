// Scroll areas: axis lock, scroll bars, scrolling to a place, dragging by touch, clipping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/draw/draw_list.h"
#include "engine/headless/headless.h"
#include "engine/headless/raster.h"

namespace {

using engine::frameTime;
using engine::ScrollArea;

// A row of ten 100 x 100 cells 10 apart in an area 500 x 120 at (100, 1000): the content's
// extent is 10 + 10 x 110 = 1110, so a drag reaches -610 at most.
class ScrollAreaTest : public ::testing::Test {
 protected:
  engine::headless::HeadlessEngine h = engine::headless::makeHeadlessEngine({}, {});
  engine::Engine& e = *h.engine;
  std::shared_ptr<ScrollArea> area = e.newScrollArea(500, 120);
  std::vector<std::shared_ptr<engine::Rect>> cells;
  std::vector<int> tapped;

  void SetUp() override {
    area->x = 100;
    area->y = 1000;
    area->scrollsDown = false;
    for (int i = 0; i < 10; ++i) {
      auto r = e.newRect(100, 100);
      r->anchorX = 0;
      r->x = 10 + 110.0 * i;
      r->y = 60;
      r->fill = {1, 0, 0, 1};
      r->addEventListener("tap", this, [this, i](engine::Event&) {
        tapped.push_back(i);
        return true;
      });
      area->content().insert(r);
      cells.push_back(r);
    }
    auto view = e.newGroup();
    view->insert(area);
    e.stage().insert(view);
  }
  void waitMs(double ms) { e.advanceTo(e.now() + engine::millis(ms)); }
  void drag(double fromX, double fromY, double toX, double toY) {
    e.touch(fromX, fromY, true);
    e.touchMove((fromX + toX) / 2, (fromY + toY) / 2);
    e.touchMove(toX, toY);
    e.touch(toX, toY, false);
  }
};

TEST_F(ScrollAreaTest, DragsAlongItsAxisOnlyAndNotPastItsEnds) {
  struct Case {
    std::string what;
    double startX, dx, dy, wantX;
  };
  const std::vector<Case> cases = {
      {"left by 300", 0, -300, 0, -300},
      {"down as well: the locked axis stays", 0, -200, 150, -200},
      {"past the far end", 0, -2000, 0, -610},
      {"back before the start", -300, 500, 0, 0},
      {"from past the end (put there by a scroll) it comes back", -900, 100, 0, -800},
      {"from past the end it goes no further out", -900, -100, 0, -900},
  };
  for (const Case& c : cases) {
    area->scrollTo(c.startX, std::nullopt);
    drag(300, 1060, 300 + c.dx, 1060 + c.dy);
    EXPECT_EQ(area->scrollX(), c.wantX) << c.what;
    EXPECT_EQ(area->scrollY(), 0) << c.what;
    EXPECT_FALSE(area->dragging()) << c.what;
  }
  // A touch outside the area drags nothing.
  area->scrollTo(0, std::nullopt);
  drag(50, 1060, 0, 1060);
  EXPECT_EQ(area->scrollX(), 0);
}

TEST_F(ScrollAreaTest, ScrollsToAPlaceOverItsTimeAndADragStopsTheSlide) {
  area->scrollToPosition(-330, 999);  // down is locked
  EXPECT_EQ(area->scrollX(), 0);      // moves with the frames
  waitMs(ScrollArea::kScrollToMs / 2);
  EXPECT_LT(area->scrollX(), -165);  // eases out: past half way at half time
  EXPECT_GT(area->scrollX(), -330);
  waitMs(ScrollArea::kScrollToMs / 2 + 20);
  EXPECT_EQ(area->scrollX(), -330);
  EXPECT_EQ(area->scrollY(), 0);
  EXPECT_FALSE(area->sliding());

  // Past the end, when asked: a scroll to a place goes exactly there.
  area->scrollToPosition(-1000, std::nullopt, 0);
  EXPECT_EQ(area->scrollX(), -1000);

  area->scrollToPosition(0, std::nullopt);
  waitMs(100);
  const double stopped = area->scrollX();
  e.touch(300, 1060, true);  // the finger holds it
  waitMs(400);
  EXPECT_EQ(area->scrollX(), stopped);
  e.touch(300, 1060, false);
}

TEST_F(ScrollAreaTest, TapsAndPicturesStayInsideTheArea) {
  // The area shows content x 100..600. At the start cell 4 lies at 550..650, cell 6 at 770..870.
  e.tap(820, 1060);
  EXPECT_TRUE(tapped.empty());
  e.runFrame(e.now());
  auto red = [&](double x) {
    const engine::Picture shot = engine::headless::rasterize(e.stage(), 2048, 1536);
    const auto* p = &shot.rgba[(static_cast<std::size_t>(1060) * 2048 + static_cast<int>(x)) * 4];
    return p[0] == 255 && p[1] == 0 && p[2] == 0;
  };
  EXPECT_TRUE(red(595));
  EXPECT_FALSE(red(605));

  area->scrollTo(-610, std::nullopt);  // cell 5 at 50..150, its left half outside the area
  e.tap(120, 1060);
  e.tap(70, 1060);
  EXPECT_EQ(tapped, std::vector<int>{5});
  EXPECT_TRUE(red(120));
  EXPECT_FALSE(red(95));
}

TEST_F(ScrollAreaTest, ScrollBarShowsWhereTheViewStands) {
  e.runFrame(e.now());
  const engine::Rect& bar = area->barAcross();
  EXPECT_TRUE(bar.isVisible);
  EXPECT_FALSE(area->barDown().isVisible);  // down is locked
  const engine::Box atStart = bar.boundsInParent();
  // 496 of track, 500 of 1110 in view: 223.4 long; at the bottom edge, 6 thick, 2 in.
  EXPECT_NEAR(atStart.left, 2, 1e-9);
  EXPECT_NEAR(atStart.width(), 496 * 500 / 1110.0, 1e-9);
  EXPECT_NEAR(atStart.bottom, 118, 1e-9);
  EXPECT_NEAR(atStart.height(), ScrollArea::kBarThickness, 1e-9);
  area->scrollTo(-610, std::nullopt);
  EXPECT_NEAR(bar.boundsInParent().right, 498, 1e-9);

  // Content that fits shows no bar, nor does an area told to show none.
  for (std::size_t i = 4; i < cells.size(); ++i) cells[i]->removeSelf();
  area->scrollTo(0, std::nullopt);
  EXPECT_FALSE(bar.isVisible);
  EXPECT_EQ(area->minScrollX(), 0);
}

TEST_F(ScrollAreaTest, TouchesGoToTheTopmostTakerUnderTheFinger) {
  std::vector<std::string> heard;
  // A touch listener above the area takes touches there; one that declines lets them through.
  auto cover = e.newRect(100, 100);
  cover->x = 250;
  cover->y = 1060;
  bool takes = true;
  cover->addEventListener("touch", this, [&](engine::Event& ev) {
    auto& t = static_cast<engine::TouchEvent&>(ev);
    heard.push_back(t.phase);
    return takes;
  });
  e.stage().insert(cover);
  drag(250, 1060, 150, 1060);
  EXPECT_EQ(heard, (std::vector<std::string>{"began", "moved", "moved", "ended"}));
  EXPECT_EQ(area->scrollX(), 0);
  heard.clear();
  takes = false;
  drag(250, 1060, 150, 1060);
  EXPECT_EQ(heard, std::vector<std::string>{"began"});
  EXPECT_EQ(area->scrollX(), -100);
}

}  // namespace
