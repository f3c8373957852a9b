/*
 * Checks which sheet frame a sprite shows as the engine's clock is moved by hand, and that its
 * size, tap area and drawing follow that frame. The usual path is to build a sheet, put the sprite
 * on the stage, call play with the engine's current time, move the clock with advanceTo and read
 * sheetFrame. The clock is shared by all steps of a test and stays where the last step left it, so
 * a sprite played later needs its samples offset by that start. Play order and end are covered by
 * a table of cases; the other tests take sequence changes, pausing, groups and geometry one by
 * one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/draw/draw_list.h"
#include "engine/headless/headless.h"

namespace {

using engine::millis;
using engine::Sequence;

// A sheet of n frames; frame i lies at x = 10 * i so that frames can be told apart.
engine::SheetHandle sheetOf(int n) {
  // The sheet gets no picture: timing and size need the frame rectangles alone.
  auto sheet = std::make_shared<engine::ImageSheet>();
  for (int i = 0; i < n; ++i) sheet->frames.push_back({10 * i, 0, 10, 20});
  sheet->sheetWidth = 10 * n;
  sheet->sheetHeight = 20;
  return sheet;
}

class SpritesTest : public ::testing::Test {
 protected:
  // Must stay declared before e, which is bound to the engine that h holds.
  engine::headless::HeadlessEngine h = engine::headless::makeHeadlessEngine({}, {});
  engine::Engine& e = *h.engine;

  std::shared_ptr<engine::Sprite> sprite(int frames, std::vector<Sequence> sequences) {
    auto s = e.newSprite(sheetOf(frames), std::move(sequences));
    e.stage().insert(s);
    return s;
  }
  // The sheet frame shown in the middle of each 100 ms step from `fromMs` on.
  std::vector<int> framesEvery100ms(const engine::Sprite& s, int steps, double fromMs = 0) {
    // Sampling at 50, 150, 250 ms keeps clear of the frame changes at whole hundreds. The clock is
    // left at the last sample: 4 steps from 150 end at 500 ms.
    std::vector<int> seen;
    for (int i = 0; i < steps; ++i) {
      e.advanceTo(millis(fromMs + 50 + 100 * i));
      seen.push_back(s.sheetFrame());
    }
    return seen;
  }
};

struct PassCase {
  const char* what;
  int sheetFrames;
  // In order: name, first frame counted from 1, frame count, time in ms, number of passes (0 for
  // no end), and whether it bounces.
  Sequence sequence;
  std::vector<int> frames;  // every 100 ms
  bool playingAtTheEnd;
  // GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
  friend void PrintTo(const PassCase& c, std::ostream* os) { *os << c.what; }
};

// The fixture already derives from Test, so the parameter comes in through the interface class and
// not through TestWithParam, which would add a second Test base.
class SpritePassTest : public SpritesTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(SpritePassTest, ShowsItsFramesOverTheSequenceTime) {
  const PassCase& c = GetParam();
  auto s = sprite(c.sheetFrames, {c.sequence});
  s->play(e.now());
  // Has to run before the isPlaying check, which holds for the time of the last sample: 5 listed
  // frames mean 450 ms.
  EXPECT_EQ(framesEvery100ms(*s, static_cast<int>(c.frames.size())), c.frames) << c.what;
  EXPECT_EQ(s->isPlaying(), c.playingAtTheEnd) << c.what;
}

// The time covers one forward run over the frames that exist: start 4 count 6 on 6 frames leaves
// 4, 5, 6, and 300 ms gives them 100 ms each, not 50. A bounce keeps that frame time and adds the
// way back without repeating the turning frame, so 3 frames make a cycle of 4 (1, 2, 3, 2) and a
// finished bounce rests on its first frame, where a plain pass rests on its last. One frame has no
// way back, yet still ends after its 200 ms when played once.
INSTANTIATE_TEST_SUITE_P(
    Sprites, SpritePassTest,
    ::testing::Values(
        PassCase{"once, then stays", 4, {"a", 1, 4, 400, 1, false}, {1, 2, 3, 4, 4, 4, 4}, false},
        PassCase{"three times", 2, {"a", 1, 2, 200, 3, false}, {1, 2, 1, 2, 1, 2, 2, 2}, false},
        PassCase{
            "without end", 3, {"a", 1, 3, 300, 0, false}, {1, 2, 3, 1, 2, 3, 1, 2, 3, 1}, true},
        PassCase{"part of the sheet", 8, {"a", 3, 4, 400, 1, false}, {3, 4, 5, 6, 6}, false},
        PassCase{"start 1 count 9 on 7 frames",
                 7,
                 {"a", 1, 9, 700, 1, false},
                 {1, 2, 3, 4, 5, 6, 7, 7, 7},
                 false},
        PassCase{
            "start 4 count 6 on 6 frames", 6, {"a", 4, 6, 300, 1, false}, {4, 5, 6, 6, 6}, false},
        PassCase{"bounce once", 3, {"a", 1, 3, 300, 1, true}, {1, 2, 3, 2, 1, 1, 1}, false},
        PassCase{
            "bounce twice", 3, {"a", 1, 3, 300, 2, true}, {1, 2, 3, 2, 1, 2, 3, 2, 1, 1}, false},
        PassCase{"bounce without end",
                 3,
                 {"a", 1, 3, 300, 0, true},
                 {1, 2, 3, 2, 1, 2, 3, 2, 1, 2, 3},
                 true},
        PassCase{"two-frame bounce without end",
                 2,
                 {"a", 1, 2, 200, 0, true},
                 {1, 2, 1, 2, 1, 2, 1},
                 true},
        PassCase{"one frame", 5, {"a", 2, 1, 1000, 0, false}, {2, 2, 2}, true},
        PassCase{"one frame once", 5, {"a", 2, 1, 200, 1, true}, {2, 2, 2}, false}));

TEST_F(SpritesTest, SetSequencePutsTheSpriteOnItsFirstFrame) {
  auto s = sprite(6, {{"idle", 1, 2, 200, 0, false}, {"tap", 3, 3, 300, 1, false}});
  EXPECT_EQ(s->sequence(), "idle");
  s->play(e.now());
  e.advanceTo(millis(150));
  EXPECT_EQ(s->sheetFrame(), 2);
  ASSERT_TRUE(s->setSequence("tap"));
  EXPECT_EQ(s->sequence(), "tap");
  // frame counts within the sequence and sheetFrame within the sheet, both from 1; sheet frame 3
  // is index 2, hence x = 20 below.
  EXPECT_EQ(s->frame(), 1);
  EXPECT_EQ(s->sheetFrame(), 3);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->currentRect().x, 20);
  s->play(e.now());
  // Played at 150 ms, so the samples at 200, 300, 400 and 500 ms lie 50, 150, 250 and 350 ms into
  // a 300 ms sequence.
  EXPECT_EQ(framesEvery100ms(*s, 4, 150), (std::vector<int>{3, 4, 5, 5}));
  // An unknown name is refused and leaves both sequence and frame as they were.
  EXPECT_FALSE(s->setSequence("none"));
  EXPECT_EQ(s->sequence(), "tap");
  EXPECT_EQ(s->sheetFrame(), 5);
}

TEST_F(SpritesTest, SequenceThatEndedRunsAgainWhenSetAndPlayed) {
  auto s = sprite(3, {{"a", 1, 3, 300, 1, false}});
  s->play(e.now());
  e.advanceTo(millis(1000));
  ASSERT_FALSE(s->isPlaying());
  // Setting the sequence it already has still rewinds it, so the pass starts over from 1000 ms.
  s->setSequence("a");
  s->play(e.now());
  EXPECT_EQ(framesEvery100ms(*s, 3, 1000), (std::vector<int>{1, 2, 3}));
}

TEST_F(SpritesTest, PauseKeepsTheFrameAndPlayGoesOn) {
  auto s = sprite(4, {{"a", 1, 4, 400, 0, false}});
  s->play(e.now());
  e.advanceTo(millis(150));
  s->pause(e.now());
  e.advanceTo(millis(2000));
  EXPECT_EQ(s->sheetFrame(), 2);
  s->play(e.now());
  // Paused 150 ms in, halfway through frame 2. An offset of 1950 puts the first sample at 2000 ms,
  // the moment of resuming, so the samples stand for 150, 250 and 350 ms of play.
  EXPECT_EQ(framesEvery100ms(*s, 3, 1950), (std::vector<int>{2, 3, 4}));
}

TEST_F(SpritesTest, SpritesInGroupsAreStepped) {
  auto view = e.newGroup();
  auto inner = e.newGroup();
  e.stage().insert(view);
  view->insert(inner);
  auto s = e.newSprite(sheetOf(2), {{"a", 1, 2, 200, 0, false}});
  inner->insert(s);
  s->play(e.now());
  e.advanceTo(millis(150));
  // The sprite lies two groups below the stage, so stepping has to reach nested children.
  EXPECT_EQ(s->sheetFrame(), 2);
}

TEST_F(SpritesTest, SizeIsItsFramesSize) {
  auto s = sprite(3, {});
  EXPECT_EQ(s->width(), 10);
  EXPECT_EQ(s->height(), 20);
  // Without a sheet there is no sprite: the result is null.
  EXPECT_EQ(e.newSprite(nullptr, {}), nullptr);
}

// A 60 x 40 sheet: a 40 x 40 frame, then a 20 x 30 one; each shows for 100 ms.
engine::SheetHandle twoSizes() {
  auto picture = std::make_shared<engine::Picture>();
  picture->width = 60;
  picture->height = 40;
  picture->rgba.assign(60 * 40 * 4, 255);
  auto sheet = std::make_shared<engine::ImageSheet>();
  sheet->picture = picture;
  sheet->frames = {{0, 0, 40, 40}, {40, 0, 20, 30}};
  sheet->sheetWidth = 60;
  sheet->sheetHeight = 40;
  return sheet;
}

// The second frame is smaller and the third step returns to the first, so a size kept from an
// earlier frame shows up both when shrinking and when growing. Frame 2 is 20 x 30, at scale 2 it
// is 40 x 60, and about 500, 500 that gives 480..520 by 470..530.
TEST_F(SpritesTest, SizeDrawingAndTapAreaFollowTheCurrentFrame) {
  const struct {
    double atMs;
    int frame;
    engine::Box bounds;  // on the content area, at scale 2 about the centre 500, 500
    double srcX;
  } cases[] = {
      {50, 1, {460, 460, 540, 540}, 0},
      {150, 2, {480, 470, 520, 530}, 40},
      {250, 1, {460, 460, 540, 540}, 0},
  };
  auto s = e.newSprite(twoSizes(), {{"both", 1, 2, 200, 0, false}});
  s->x = s->y = 500;
  s->xScale = s->yScale = 2;
  e.stage().insert(s);
  s->play(e.now());
  for (const auto& c : cases) {
    e.advanceTo(millis(c.atMs));
    const std::string what = std::to_string(c.atMs) + " ms";
    // Stops the test here on a wrong frame, since the checks below would compare against another
    // frame's numbers.
    ASSERT_EQ(s->sheetFrame(), c.frame) << what;
    const engine::FrameRect& f = s->currentRect();
    EXPECT_EQ(s->width(), f.width) << what;
    EXPECT_EQ(s->height(), f.height) << what;
    const engine::Box b = s->contentBounds();
    EXPECT_DOUBLE_EQ(b.left, c.bounds.left) << what;
    EXPECT_DOUBLE_EQ(b.top, c.bounds.top) << what;
    EXPECT_DOUBLE_EQ(b.right, c.bounds.right) << what;
    EXPECT_DOUBLE_EQ(b.bottom, c.bounds.bottom) << what;
    // Just inside the frame's corners takes the tap; just outside does not.
    EXPECT_TRUE(s->hit(c.bounds.right - 1, c.bounds.bottom - 1)) << what;
    // For frame 2 this is x = 521, still inside frame 1's box up to 540, so a stale tap area would
    // be caught.
    EXPECT_FALSE(s->hit(c.bounds.right + 1, 500)) << what;
    EXPECT_FALSE(s->hit(500, c.bounds.bottom + 1)) << what;
    // Drawn at the frame's own size from its own pixels, where the box lies.
    const auto items = engine::drawList(e.stage());
    ASSERT_EQ(items.size(), 1u) << what;
    const engine::DrawItem& item = items.front();
    EXPECT_EQ(item.width, f.width) << what;
    EXPECT_EQ(item.height, f.height) << what;
    EXPECT_EQ(item.srcX, c.srcX) << what;
    EXPECT_EQ(item.srcW, f.width) << what;
    EXPECT_EQ(item.srcH, f.height) << what;
    double x0, y0, x1, y1;
    // The item's size is unscaled; the transform carries scale and position, taking frame 2's
    // corner (20, 30) to (520, 530).
    item.toContent.apply(0, 0, x0, y0);
    item.toContent.apply(item.width, item.height, x1, y1);
    EXPECT_DOUBLE_EQ(x0, c.bounds.left) << what;
    EXPECT_DOUBLE_EQ(y0, c.bounds.top) << what;
    EXPECT_DOUBLE_EQ(x1, c.bounds.right) << what;
    EXPECT_DOUBLE_EQ(y1, c.bounds.bottom) << what;
  }
}

}  // namespace
