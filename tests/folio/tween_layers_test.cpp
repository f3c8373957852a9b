// Tween layers of every variant on a small book, watched through the driver's dumps.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "driver_support.h"
#include "fixture.h"

using namespace fixture;
using Json = nlohmann::json;

namespace {

constexpr int kEndless = folio::TweenLayer::kEndless;

struct Book {
  TempFolder res;
  std::vector<folio::PageData> pages;
  app::DriverOptions options;
  explicit Book(std::vector<folio::PageData> p) : pages(std::move(p)) {
    writeAssets(res.path.string(), pages);
    options.resources = res.path.string();
  }
  DriverRun run(const std::string& script) { return runScript(pages, script, options); }
};

folio::Layer pic(const std::string& name, double w, double h, double x, double y,
                 double alpha = 1) {
  return image(name, {name + ".png", w, h, x, y, alpha, std::nullopt});
}

Json dumpJson(const DriverRun& r, int n) {
  return Json::parse(r.dump(n));
}

// The page is shown at 116.67 ms; "wait" moves the clock in whole ms from 200.
const std::string kShown = "wait 200\n";

}  // namespace

TEST(TweenLayers, StartedAtShowTakesStartValuesWhenItsDelayEnds) {
  folio::PageData one{1,
                      {pic("card", 100, 100, 500, 500),
                       tween("card", "move", {.x = 900, .y = 500, .duration = 1, .delay = 1}),
                       tween("card", "early", {.x = 700, .duration = 0.5, .delay = 0.1})},
                      {{"card_anim_move", {}, true}, {"card_anim_early", {}, true}}};
  Book book({one});
  // "early" moves the card to 700 by 0.6 s; "move" starts from there at 1.0 s, halfway at 1.5 s.
  auto r = book.run(
      kShown +
      "wait 617\ndump object card\nwait 300\ndump object card\nwait 500\ndump object card\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NEAR(dumpJson(r, 0)["x"].get<double>(), 700, 1e-6);
  EXPECT_NEAR(dumpJson(r, 1)["x"].get<double>(), 700, 1e-6);
  EXPECT_NEAR(dumpJson(r, 2)["x"].get<double>(), 800, 1e-6);
}

TEST(TweenLayers, PausedWaitsForPlayAnimationAndRestarts) {
  folio::PageData one{
      1,
      {pic("card", 100, 100, 500, 500),
       tween("card", "fly", {.x = 900, .duration = 1, .delay = 0.5, .paused = true}),
       button("card", "but_go",
              [] {
                folio::ButtonLayer b;
                b.variant = folio::ButtonLayer::Variant::Binding;
                b.object = "card";
                return b;
              }()),
       button("other", "but_unknown", imageButton("o.png", 1500, 1000))},
      {{"card_anim_fly", {}, true},
       command("card_button_but_go", {folio::PlayAnimation{"fly"}}),
       command("other_button_but_unknown", {folio::PlayAnimation{"nobody"}})}};
  Book book({one});
  auto r = book.run(kShown +
                    "wait 2000\ndump object card\n"              // still parked
                    "tapon card\nwait 1000\ndump object card\n"  // 0.5 s wait then half way
                    "tapon card\nwait 400\ndump object card\n"   // restarted: back at 500, waiting
                    "tap 1500 1000\ndump registries\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(dumpJson(r, 0)["x"], 500);
  EXPECT_NEAR(dumpJson(r, 1)["x"].get<double>(), 700, 1e-6);
  EXPECT_EQ(dumpJson(r, 2)["x"], 500);
  EXPECT_EQ(r.dump(3), R"({"gt":["fly"],"trans":[],"timerStash":[]})");
}

TEST(TweenLayers, VariantsOfTargetsAndRuns) {
  folio::PageData one{
      1,
      {pic("spin", 100, 100, 300, 300),
       tween("spin", "turn", {.rotation = 540, .duration = 1, .delay = 0.1}),
       pic("hand", 100, 100, 600, 300),
       tween("hand", "bob",
             {.y = 400, .duration = 0.5, .delay = 0.1, .repeat = kEndless, .reflect = true}),
       pic("lily", 100, 100, 900, 300),
       tween("lily", "drift", {.x = 1000, .duration = 1, .delay = 0.1, .repeat = kEndless}),
       pic("pulse", 100, 100, 1200, 300),
       tween(
           "pulse", "there",
           {.xScale = 2, .yScale = 2, .duration = 0.5, .delay = 0.1, .repeat = 2, .reflect = true}),
       pic("fade", 100, 100, 1500, 300),
       tween("fade", "away",
             {.alpha = 0, .duration = 0.5, .delay = 0.1, .repeat = 1, .restore = true})},
      {}};
  for (const char* e :
       {"spin_anim_turn", "hand_anim_bob", "lily_anim_drift", "pulse_anim_there", "fade_anim_away"})
    one.events.push_back({e, {}, true});
  Book book({one});
  // At show + 1.35 s: the turn has ended, the bob is on its way back, the drift is in its second
  // run, the pulse came back to 1, the fade ended and restored its object.
  auto r = book.run(kShown +
                    "wait 1267\ndump object spin\ndump object hand\ndump object lily\ndump object "
                    "pulse\ndump object fade\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(dumpJson(r, 0)["rotation"], 540);
  EXPECT_EQ(dumpJson(r, 0)["x"], 300);
  EXPECT_NEAR(dumpJson(r, 1)["y"].get<double>(), 400 - 100 * (1.25 - 1.0) / 0.5 * 1,
              1e-6);  // 1.25 s into it
  EXPECT_NEAR(dumpJson(r, 2)["x"].get<double>(), 900 + 100 * 0.25, 1e-6);
  EXPECT_EQ(dumpJson(r, 3)["xScale"], 1);
  EXPECT_EQ(dumpJson(r, 4)["alpha"], 1);
}

TEST(TweenLayers, PivotMovesThePlantToItsBottomRightCorner) {
  folio::PageData one{
      1,
      {pic("plklatifolia_zo", 372, 974, 180, 1056), tween("plklatifolia_zo", "latifolia",
                                                          {.x = 366,
                                                           .y = 1543,
                                                           .alpha = 1,
                                                           .rotation = 5,
                                                           .xScale = 1,
                                                           .yScale = 1,
                                                           .duration = 20,
                                                           .delay = 0.1,
                                                           .repeat = kEndless,
                                                           .reflect = true,
                                                           .pivotBottomRight = true})},
      {{"plklatifolia_zo_anim_latifolia", {}, true}}};
  Book book({one});
  auto r =
      book.run(kShown + "dump object plklatifolia_zo\nwait 10000\ndump object plklatifolia_zo\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(dumpJson(r, 0)["x"], 366);
  EXPECT_EQ(dumpJson(r, 0)["y"], 1543);
  EXPECT_EQ(dumpJson(r, 1)["x"], 366);
  EXPECT_NEAR(dumpJson(r, 1)["rotation"].get<double>(), 5 * (10.2 - 0.1 - 0.0833) / 20, 0.01);
}

TEST(TweenLayers, GroupTweenUsesTheBoxOfItsGroup) {
  folio::PageData one{1,
                      {pic("text", 2048, 1536, 1024, 768), pic("orange", 200, 200, 1800, 1300),
                       group("box", {"text", "orange"}),
                       tween("box", "hide",
                             {.x = 1014,
                              .y = 754,
                              .alpha = 0,
                              .rotation = 0,
                              .xScale = 1,
                              .yScale = 1,
                              .duration = 0,
                              .delay = 0.1,
                              .paused = true}),
                       tween("missing", "never", {.x = 1, .duration = 1, .delay = 0.1}),
                       button("go", "but_go", imageButton("go.png", 100, 100, 50, 50))},
                      {{"box_anim_hide", {}, true},
                       {"missing_anim_never", {}, true},
                       command("go_button_but_go", {folio::PlayAnimation{"hide"}})}};
  Book book({one});
  // A 0 s tween played for the first time hides the box at once, without waiting for its delay.
  auto r = book.run(kShown + "dump registries\ntapon go\ndump object box\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.dump(0), R"({"gt":["hide"],"trans":[],"timerStash":[]})");
  EXPECT_EQ(dumpJson(r, 1)["alpha"], 0);
  EXPECT_EQ(dumpJson(r, 1)["x"], 1014);
  EXPECT_EQ(dumpJson(r, 1)["y"], 754);
}

TEST(TweenLayers, PathOfThirtyTwoPoints) {
  std::vector<folio::Point> path;
  for (int g = 0; g < 8; ++g)
    for (int i = 0; i < 4; ++i) path.push_back({100.0 * g + 10 * i, 50.0 * g + 5 * i});
  folio::PageData one{
      1,
      {pic("card", 100, 100, 1000, 1000),
       tween("card", "round",
             {.alpha = 1, .xScale = 1, .yScale = 1, .duration = 2, .delay = 0, .path = path})},
      {{"card_anim_round", {}, true}}};
  Book book({one});
  // Built at 116.67 ms: progress 0.5 at 1116.67 ms and 1 from 2116.67 ms.
  auto r = book.run("wait 1117\ndump object card\nwait 1100\ndump object card\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NEAR(dumpJson(r, 0)["x"].get<double>(), path[16].x, 1e-6);
  EXPECT_NEAR(dumpJson(r, 0)["y"].get<double>(), path[16].y, 1e-6);
  EXPECT_NEAR(dumpJson(r, 1)["x"].get<double>(), path[28].x, 1e-6);
  EXPECT_NEAR(dumpJson(r, 1)["y"].get<double>(), path[28].y, 1e-6);
}

TEST(TweenLayers, LeavingStopsEveryTweenAndFade) {
  folio::PageData one{
      1,
      {pic("a", 100, 100, 500, 500), tween("a", "slow", {.x = 1500, .duration = 10, .delay = 0.1}),
       button("go", "but_go", imageButton("go.png", 100, 100, 50, 50))},
      {{"a_anim_slow", {}, true}, command("go_button_but_go", {folio::GotoPage{2, "", 0, 0}})}};
  folio::PageData two{2, {pic("b", 10, 10, 5, 5)}, {}};
  Book book({one, two});
  auto r = book.run(kShown + "dump registries\ntapon go\ndump registries\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.dump(0), R"({"gt":["slow"],"trans":[],"timerStash":[]})");
  EXPECT_EQ(r.dump(1), R"({"gt":[],"trans":[],"timerStash":[]})");
}
