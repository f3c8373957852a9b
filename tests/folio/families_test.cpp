// The action families that no page of the book calls, driven by taps on buttons whose commands
// call them.
#include <gtest/gtest.h>

#include "engine/base/format.h"
#include "families_rig.h"
#include "folio/actions/action_library.h"

using namespace families;

namespace {

// Checks the action families one by one through real taps: random play, countdown, image edits,
// button switching, canvas, rating, multipliers and variables. Each test adds buttons to a Page,
// builds a Rig from it, taps at the x that add returned, and then reads trace lines, objects on
// the page or the runtime's app state. The Page must be complete before the Rig is built, because
// the Rig copies its data and loads the book at once.
folio::Names abc(const std::string& prefix) {
  return {prefix + "a", prefix + "b", prefix + "c"};
}

// The page events "page01.ev_a" .. "page01.ev_c"; each shows its marker "seen_a" .. "seen_c",
// which it finds through the page UI that its event carries.
void addTargets(Page& p) {
  // Markers start at alpha 0, so an alpha of 1 later proves that the event ran its action and was
  // not just sent.
  for (const std::string k : {"a", "b", "c"}) {
    p.data.layers.push_back(
        fixture::image("seen_" + k, {"seen_" + k + ".png", 50, 50, 1500, 1000, 0, std::nullopt}));
    p.data.events.push_back(
        fixture::command("ev_" + k, {folio::ShowHide{"seen_" + k, true, false, 0, 0, ""}}));
  }
}

// Gives the alphas in the order a, b, c; {1, 0, 0} means that only ev_a has run so far.
std::vector<double> markers(Rig& rig) {
  std::vector<double> alphas;
  for (const char* k : {"seen_a", "seen_b", "seen_c"}) alphas.push_back(rig.ui().object(k)->alpha);
  return alphas;
}

}  // namespace

// Each name keeps its own place in the list, and an empty list sends nothing.
TEST(Families, PlayRandomWalksTheListInTurnPerName) {
  Page p;
  addTargets(p);
  const double one = p.add(
      "one", {call("Random", "playRandom", {std::string("first"), abc("page01.ev_"), false, {}})});
  const double two = p.add(
      "two", {call("Random", "playRandom", {std::string("second"), abc("page01.ev_"), false, {}})});
  const double none =
      p.add("none", {call("Random", "playRandom", {std::string("e"), folio::Names{}, false, {}})});
  Rig rig(p);
  rig.tap(one);
  EXPECT_EQ(markers(rig), (std::vector<double>{1, 0, 0}));
  // With the tap before it, "first" plays a, b, c and wraps to a, while "second" plays a and then
  // b in between.
  for (double x : {one, two, one, one, none, two}) rig.tap(x);
  std::vector<std::string> sent;
  for (const auto& b : rig.lines("bus page01.ev_")) sent.push_back(b);
  EXPECT_EQ(sent, (std::vector<std::string>{"a", "b", "a", "c", "a", "b"}));
  EXPECT_EQ(markers(rig), (std::vector<double>{1, 1, 1}));
  // The stored value is the place last played, counted from 1: four plays of three entries end on
  // 1 again.
  EXPECT_EQ(rig.rt->app.randomAction.at("first"), 1);
  EXPECT_EQ(rig.rt->app.randomAction.at("second"), 2);
}

// With the chance flag true the pick comes from the engine's random source, so equal seeds must
// give equal runs.
TEST(Families, PlayRandomByChanceFollowsTheSeed) {
  Page p;
  addTargets(p);
  const double x = p.add(
      "pick", {call("Random", "playRandom", {std::string("r"), abc("page01.ev_"), true, {}})});
  std::vector<std::string> runs[2];
  for (auto& run : runs) {
    Rig rig(p);
    // Seeded after the Rig is built, so numbers drawn during loading can't shift the sequence.
    rig.h.engine->random().seed(7);
    for (int i = 0; i < 12; ++i) rig.tap(x);
    run = rig.lines("bus page01.ev_");
  }
  EXPECT_EQ(runs[0].size(), 12u);
  EXPECT_EQ(runs[0], runs[1]);
  // Together with the next check this rules out a pick that is stuck on one entry, without fixing
  // the exact order.
  EXPECT_GT(std::count(runs[0].begin(), runs[0].end(), "a"), 0);
  EXPECT_LT(std::count(runs[0].begin(), runs[0].end(), "a"), 12);
}

// Three plays use up the pool kept under the name "t"; the fourth tap finds it empty and sends
// nothing.
TEST(Families, PlayRandomAnimationPlaysEachTweenOnceAndNeverRefills) {
  Page p;
  p.image("card", 1000, 800);
  for (const char* n : {"left", "up", "down"}) {
    folio::TweenLayer t;
    t.duration = 0.2;
    // Paused, so the tweens don't run on their own and a move of the card comes from the tap.
    t.paused = true;
    // Each tween has its own end point away from 1000, 800, so whichever is picked, and in
    // whatever order, the card's x or y changes.
    if (std::string(n) == "left") t.x = 500;
    if (std::string(n) == "up") t.y = 300;
    if (std::string(n) == "down") t.y = 1300;
    p.data.layers.push_back(fixture::tween("card", n, t));
    p.data.events.push_back({std::string("card_anim_") + n, {}, true});
  }
  const folio::Names tweens = {"page01.card_anim_left", "page01.card_anim_up",
                               "page01.card_anim_down"};
  const double x =
      p.add("anim", {call("Random", "playRandomAnimation", {std::string("t"), tweens, {}, {}})});
  Rig rig(p);
  std::vector<std::string> played;
  for (int i = 0; i < 4; ++i) {
    const auto card = rig.ui().object("card");
    const double x0 = card->x, y0 = card->y;
    rig.tap(x);
    // The 0.2 s tween needs to be over before the position is compared; 400 ms leaves room to
    // spare.
    rig.wait(400);
    const auto sent = rig.lines("bus page01.card_anim_");
    if (i < 3) {
      ASSERT_EQ(sent.size(), static_cast<std::size_t>(i + 1));
      played.push_back(sent.back());
      EXPECT_TRUE(card->x != x0 || card->y != y0) << sent.back() << " did not move the card";
    } else {
      EXPECT_EQ(sent.size(), 3u);  // the pool is empty
    }
  }
  // The order is random, so the names are sorted to check only that each one came up once.
  std::sort(played.begin(), played.end());
  EXPECT_EQ(played, (std::vector<std::string>{"down", "left", "up"}));
  // The entry for the name stays in the map with an empty list, which at() relies on here.
  EXPECT_TRUE(rig.rt->app.randomAnim.at("t").empty());
}

// A count of 3 seconds gives five calls: one at the tap and four more at 1, 2, 3 and 4 s.
TEST(Families, CountdownCallsAtOnceThenEverySecondAndRestartsUnderItsName) {
  Page p;
  auto calls = std::make_shared<std::vector<double>>();
  // The callback has to be made before the Rig and its engine exist, so it reads the clock through
  // a pointer that is filled in later.
  engine::Engine* clock = nullptr;
  auto* clockRef = &clock;
  folio::Callback tick = [calls, clockRef] {
    // The engine's time is in microseconds; dividing by 1000 gives the milliseconds compared
    // below.
    calls->push_back(static_cast<double>((*clockRef)->now()) / 1000.0);
  };
  const double x =
      p.add("count", {call("Countdown", "playCountDown", {std::string("cd"), 3.0, tick, {}})});
  Rig rig(p);
  clock = rig.h.engine.get();
  // Taps the engine directly, since rig.tap would move the clock 20 ms on before start is read.
  rig.h.engine->tap(x, 100);
  const double start = static_cast<double>(rig.h.engine->now()) / 1000.0;
  EXPECT_EQ(rig.ui().layerValues.at("cdSeconds"), 3);
  // Runs well past the last call at 4 s, so a sixth call would show up in the count.
  rig.wait(6000);
  ASSERT_EQ(calls->size(), 5u);
  // The tolerance of 17 ms is about one frame at 60 frames a second, as timers fire on frames.
  for (std::size_t i = 0; i < calls->size(); ++i)
    EXPECT_NEAR((*calls)[i] - start, 1000.0 * static_cast<double>(i), 17) << i;

  // Again, and again 1.5 s later: the first of the two is cancelled.
  calls->clear();
  rig.h.engine->tap(x, 100);
  rig.wait(1500);
  // One unit to the side is still well inside the button, which is 100 wide.
  rig.h.engine->tap(x + 1, 100);
  const double restart = static_cast<double>(rig.h.engine->now()) / 1000.0;
  rig.wait(6000);
  // The first countdown got in its calls at 0 and 1 s before it was cancelled at 1.5 s; the second
  // adds its full five.
  ASSERT_EQ(calls->size(), 2u + 5u);
  for (std::size_t i = 2; i < calls->size(); ++i)
    EXPECT_NEAR((*calls)[i] - restart, 1000.0 * static_cast<double>(i - 2), 17) << i;
  EXPECT_EQ(rig.rt->app.timerStash.all("cd").size(), 0u);
}

// With -1 the call at the tap is still made, but no timer is left in the stash to make another.
TEST(Families, CountdownBelowZeroSecondsCallsOnlyOnce) {
  Page p;
  int calls = 0;
  auto* count = &calls;
  const double x = p.add("count", {call("Countdown", "playCountDown",
                                        {std::string("cd"), -1.0, [count] { ++*count; }, {}})});
  Rig rig(p);
  rig.tap(x);
  rig.wait(3000);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(rig.rt->app.timerStash.has("cd"));
}

// The arguments after the object are x, y, x scale, y scale, flip x, flip y and rotation. An empty
// or false value leaves the property as it was, while 0 is applied.
TEST(Families, EditImageAppliesWhatIsGiven) {
  struct Case {
    const char* what;
    std::vector<Arg> args;  // after the object
    double x, y, xScale, yScale, rotation;
  };
  // The flip works on the new scale: 2 becomes -2. In the third case -0.0 compares equal to 0, so
  // that row can't tell whether the y flip took place.
  const std::vector<Case> cases = {
      {"rotation only", {{}, {}, {}, {}, false, false, 30.0}, 1000, 800, 1, 1, 30},
      {"flip-x after an x scale", {{}, {}, 2.0, {}, true, false, {}}, 1000, 800, -2, 1, 0},
      {"0 is a value", {0.0, 0.0, 0.5, 0.0, false, true, 0.0}, 0, 0, 0.5, -0.0, 0},
      {"false is no value", {false, 300.0, false, 3.0, false, false, false}, 1000, 300, 1, 3, 0},
  };
  for (const Case& c : cases) {
    Page p;
    p.image("card", 1000, 800);
    std::vector<Arg> args = {ObjectRef{"card"}};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const double x = p.add("edit", {call("Image", "editImage", args)});
    // A new Rig for each case puts the card back at 1000, 800 with scale 1 and no rotation, so
    // edits don't add up.
    Rig rig(p);
    rig.tap(x);
    auto card = rig.ui().object("card");
    EXPECT_EQ(card->x, c.x) << c.what;
    EXPECT_EQ(card->y, c.y) << c.what;
    EXPECT_EQ(card->xScale, c.xScale) << c.what;
    EXPECT_EQ(card->yScale, c.yScale) << c.what;
    EXPECT_EQ(card->rotation, c.rotation) << c.what;
  }
}

// The first flag asks for a toggle; when it is false, the second flag is the state to set.
TEST(Families, EnableDisableButtonTogglesAndSets) {
  Page p;
  const double go = p.add("go", {folio::GotoPage{2, "", 0, 0}});
  const double toggle =
      p.add("toggle", {call("Button", "enableDisableButton", {ObjectRef{"go"}, true, false})});
  const double off =
      p.add("off", {call("Button", "enableDisableButton", {ObjectRef{"go"}, false, false})});
  const double on =
      p.add("on", {call("Button", "enableDisableButton", {ObjectRef{"go"}, false, true})});
  Rig rig(p);
  auto button = rig.ui().object("go");
  // A button without the field counts as enabled, because the field need not exist until something
  // sets it.
  auto enabled = [&] { return !(button->hasField("enabled") && button->field("enabled") == 0); };
  rig.tap(toggle);
  EXPECT_FALSE(enabled());
  rig.tap(toggle);
  EXPECT_TRUE(enabled());  // back to its first state
  rig.tap(off);
  rig.tap(go);
  rig.wait(100);
  EXPECT_EQ(rig.rt->shownPageNumber(), 1);  // a disabled button does nothing
  // Toggling also works from a state that was set outright: off becomes on.
  rig.tap(toggle);
  EXPECT_TRUE(enabled());
  rig.tap(off);
  rig.tap(on);
  EXPECT_TRUE(enabled());
  rig.tap(go);
  rig.wait(100);
  EXPECT_EQ(rig.rt->shownPageNumber(), 2);
}

// Undo takes the newest line out of lineTable and hides it, and redo brings back the line undone
// last. Lines are compared by handle, so redo must return the same object and not a redrawn one.
TEST(Families, CanvasBrushEraseUndoAndRedo) {
  Page p;
  const ObjectRef canvas{"canvas"}, other{"other"};
  const double undo = p.add("undo", {call("Canvas", "undo", {canvas})});
  const double redo = p.add("redo", {call("Canvas", "redo", {canvas})});
  const double redoOther = p.add("redo2", {call("Canvas", "redo", {other})});
  const double erase = p.add("erase", {call("Canvas", "eraseCanvas", {canvas})});
  // Two actions on one button: a single tap must run both before the brush is checked.
  const double brush = p.add("brush", {call("Canvas", "brushSize", {canvas, 24.0, 0.5}),
                                       call("Canvas", "brushColor", {canvas, 1.0, 0.5, 0.25})});
  Rig rig(p);
  // The canvases are added after loading, and the buttons refer to them by name, so the names must
  // match those in the ObjectRefs.
  auto c = rig.place("canvas", rig.h.engine->newCanvas());
  auto c2 = rig.place("other", rig.h.engine->newCanvas());

  // Nothing to undo, nothing undone: nothing happens.
  rig.tap(undo);
  rig.tap(redo);
  EXPECT_TRUE(c->lineTable.empty());
  EXPECT_EQ(c->numChildren(), 0u);

  rig.tap(brush);
  EXPECT_EQ(c->brushSize, 24);
  EXPECT_EQ(c->brushAlpha, 0.5);
  EXPECT_EQ(c->cR, 1);
  EXPECT_EQ(c->cG, 0.5);
  EXPECT_EQ(c->cB, 0.25);
  auto first = c->drawLine({{0, 0}, {50, 0}});
  auto second = c->drawLine({{0, 40}, {50, 40}});
  // A new line takes its alpha from the brush as it is when the line is drawn.
  EXPECT_EQ(first->alpha, 0.5);

  rig.tap(undo);
  EXPECT_EQ(c->lineTable, (std::vector<engine::DisplayHandle>{first}));
  EXPECT_FALSE(second->isVisible);
  rig.tap(redo);  // back at the end, the newest line again
  EXPECT_EQ(c->lineTable, (std::vector<engine::DisplayHandle>{first, second}));
  EXPECT_TRUE(second->isVisible);
  rig.tap(undo);
  EXPECT_EQ(c->lineTable, (std::vector<engine::DisplayHandle>{first}));
  EXPECT_FALSE(second->isVisible);
  // The undone list now holds second and then first, so the next redo gives back first.
  rig.tap(undo);
  EXPECT_TRUE(c->lineTable.empty());
  rig.tap(undo);  // empty again: nothing
  rig.tap(redo);
  EXPECT_EQ(c->lineTable, (std::vector<engine::DisplayHandle>{first}));
  EXPECT_TRUE(first->isVisible);
  // The undone list is shared: the other canvas takes the next line back.
  rig.tap(redoOther);
  EXPECT_EQ(c2->lineTable, (std::vector<engine::DisplayHandle>{second}));
  EXPECT_TRUE(second->isVisible);
  rig.tap(redo);  // nothing left undone
  EXPECT_EQ(c->lineTable.size(), 1u);

  rig.tap(erase);
  EXPECT_TRUE(c->lineTable.empty());
  // Erasing also takes the line out of the display tree, not just out of the table.
  EXPECT_EQ(first->parent(), nullptr);
  EXPECT_EQ(rig.rt->app.reloadCanvas, 0);
}

// The id holds &, = and a space on purpose: unescaped, they would break up the link's query.
TEST(Families, RateAppOffersThreeStoresAndOpensTheChosenOne) {
  Page p;
  const double x = p.add("rate", {call("App", "rateApp", {std::string("com.maker.app&x=1 2")})});
  for (int store = 1; store <= 3; ++store) {
    // A new Rig for each store keeps the alert and link lists at one entry each.
    Rig rig(p);
    rig.tap(x);
    ASSERT_EQ(rig.h.system->alerts().size(), 1u);
    EXPECT_EQ(rig.h.system->alerts().back().buttons,
              (std::vector<std::string>{"google", "samsung", "amazon"}));
    // Alert buttons count from 1, hence store - 1 when the name is looked up below.
    ASSERT_TRUE(rig.h.system->pressAlert(store));
    ASSERT_EQ(rig.h.system->urls.size(), 1u);
    const std::string& url = rig.h.system->urls.back();
    static const char* const kinds[] = {"google", "samsung", "amazon"};
    EXPECT_NE(url.find(kinds[store - 1]), std::string::npos) << url;
    EXPECT_TRUE(url.ends_with("=com.maker.app%26x%3D1%202")) << url;  // the id stays a value
  }
}

// playMultiplier looks up "multi_" plus the given name, and each tap starts it again. Stopping by
// name removes the entry, so a later play does nothing.
TEST(Families, MultiplierVarAndUnknownOperations) {
  Page p;
  const double play = p.add("play", {call("Multiplier", "playMultiplier", {std::string("stars")})});
  const double stop = p.add("stop", {call("Multiplier", "stopMultiplier", {std::string("stars")})});
  const double all = p.add("all", {call("Multiplier", "stopMultiplier", {std::string("All")})});
  const double vars = p.add("vars", {call("Var", "restartTrackVars")});
  const double bad = p.add("bad", {call("Canvas", "paint")});
  Rig rig(p);
  int started = 0, frames = 0;
  rig.rt->app.multipliers["multi_stars"] = [&] { ++started; };
  static const int key = 0;
  // kClean has to be the same address that the listener is added under, as stopMultiplier removes
  // the listener by it. It is static, so it outlives the Rig.
  rig.rt->app.kClean = &key;
  rig.h.engine->bus().addEventListener("enterFrame", &key, [&](engine::Event&) {
    ++frames;
    return false;
  });
  rig.tap(play);
  rig.tap(play);
  EXPECT_EQ(started, 2);
  rig.tap(all);
  // "All" only sets this flag; the entry and the frame listener stay until the stop by name.
  EXPECT_EQ(rig.rt->app.disposeMultiplier, 1);
  EXPECT_TRUE(rig.rt->app.multipliers.count("multi_stars"));
  EXPECT_TRUE(rig.h.engine->bus().hasEventListener("enterFrame", &key));
  rig.tap(stop);
  EXPECT_FALSE(rig.rt->app.multipliers.count("multi_stars"));
  EXPECT_FALSE(rig.h.engine->bus().hasEventListener("enterFrame", &key));
  rig.tap(play);
  EXPECT_EQ(started, 2);
  EXPECT_EQ(frames, 0);

  // The file starts with a variable in it, so the check below proves that the action replaced the
  // old text.
  engine::writeFile(rig.docs.file("plkVars.json"), "[{\"name\":\"x\",\"value\":1}]");
  rig.tap(vars);
  EXPECT_EQ(*engine::readTextFile(rig.docs.file("plkVars.json")), "{{}}");

  rig.tap(bad);
  // An unknown operation leaves one trace line, and the run goes on.
  EXPECT_EQ(rig.count("the actions library has no operation Canvas.paint"), 1u);
}
