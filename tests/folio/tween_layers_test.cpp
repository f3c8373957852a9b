// Tween layers of every variant on a small book, watched through the driver's dumps.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "driver_support.h"
#include "fixture.h"

using namespace fixture;
using Json = nlohmann::json;

namespace {

constexpr int kEndless = folio::TweenLayer::kEndless;

// Keeps a book's pages together with a temporary resource folder holding the assets written for
// them. The folder is a member because options.resources points into it for as long as the book
// can be run. The constructor body reads pages and not p, which has been moved from by then.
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

// A picture layer whose file is its own name plus ".png", centred on x and y. The empty last field
// leaves the scale unset, so it is built at scale 1.
folio::Layer pic(const std::string& name, double w, double h, double x, double y,
                 double alpha = 1) {
  return image(name, {name + ".png", w, h, x, y, alpha, std::nullopt});
}

// n counts the script's dump commands from 0. Text that is not valid JSON makes parse throw, which
// fails the test.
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
  // The dumps are taken at 817, 1117 and 1617 ms, about 0.7, 1.0 and 1.5 s after the show. Half
  // way from 700 to 900 is 800; had "move" taken its start value at the show, it would stand half
  // way from 500 to 900, at 700.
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
                // A Binding button has no picture of its own: it makes the existing object "card"
                // the thing that is tapped.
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
  // The tap at 2200 ms is followed by 0.5 s of delay and 0.5 s of the 1 s flight, so x is 500 +
  // 400 * 0.5 = 700. The second tap puts the card back at 500, and 400 ms later the delay is still
  // running.
  EXPECT_NEAR(dumpJson(r, 1)["x"].get<double>(), 700, 1e-6);
  EXPECT_EQ(dumpJson(r, 2)["x"], 500);
  // Playing the unknown name "nobody" changes nothing: the run ends normally and "fly" is still
  // the one registered tween.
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
  // The dumps come at 1467 ms, 1.35 s after the show and so 1.25 s after the 0.1 s delay. Rotation
  // is kept as 540 and not reduced to 180, and x stays at 300 because the tween sets no x.
  EXPECT_EQ(dumpJson(r, 0)["rotation"], 540);
  EXPECT_EQ(dumpJson(r, 0)["x"], 300);
  // Legs of 0.5 s put 1.25 s in the middle of the third leg, so y is 400 - 100 * 0.5 = 350.
  EXPECT_NEAR(dumpJson(r, 1)["y"].get<double>(), 400 - 100 * (1.25 - 1.0) / 0.5 * 1,
              1e-6);  // 1.25 s into it
  // Without reflect a new run starts again from 900: 0.25 s into the second run gives 925.
  EXPECT_NEAR(dumpJson(r, 2)["x"].get<double>(), 900 + 100 * 0.25, 1e-6);
  // The repeat value counts the first run as well: repeat 2 with reflect is one leg out and one
  // back, over after 1 s, so the scale is 1 again.
  EXPECT_EQ(dumpJson(r, 3)["xScale"], 1);
  // Without restore the alpha would have stayed at 0 after the single 0.5 s run.
  EXPECT_EQ(dumpJson(r, 4)["alpha"], 1);
}

TEST(TweenLayers, PivotMovesThePlantToItsBottomRightCorner) {
  // The target is the picture's own bottom right corner: 180 + 372 / 2 = 366 and 1056 + 974 / 2 =
  // 1543. Moving the pivot there changes x and y but not the place on screen, and the tween then
  // just turns the plant about that corner.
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
  // At 200 ms the 0.1 s delay, counted from the show at 116.67 ms, has not yet ended, so the pivot
  // is already moved before the tween starts to run.
  EXPECT_EQ(dumpJson(r, 0)["x"], 366);
  EXPECT_EQ(dumpJson(r, 0)["y"], 1543);
  EXPECT_EQ(dumpJson(r, 1)["x"], 366);
  // About 10 of the 20 s have passed, so the turn is near 2.5 of its 5 degrees; the tolerance of
  // 0.01 covers the frame on which the tween starts.
  EXPECT_NEAR(dumpJson(r, 1)["rotation"].get<double>(), 5 * (10.2 - 0.1 - 0.0833) / 20, 0.01);
}

TEST(TweenLayers, GroupTweenUsesTheBoxOfItsGroup) {
  // The text covers 0 to 2048 by 0 to 1536 and the orange lies inside it, so the box of the group
  // has its centre at (1024, 768). The tween moves that centre to (1014, 754), a shift of the
  // whole group by -10 and -14.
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
  // The tween for the object "missing" is left out without an error, while the paused "hide" is
  // registered although it has not played.
  EXPECT_EQ(r.dump(0), R"({"gt":["hide"],"trans":[],"timerStash":[]})");
  EXPECT_EQ(dumpJson(r, 1)["alpha"], 0);
  EXPECT_EQ(dumpJson(r, 1)["x"], 1014);
  EXPECT_EQ(dumpJson(r, 1)["y"], 754);
}

TEST(TweenLayers, PathOfThirtyTwoPoints) {
  std::vector<folio::Point> path;
  // Eight groups of four points, group g starting at (100g, 50g). The groups do not join: the
  // fourth ends on path[15] = (330, 165) and the fifth starts on path[16] = (400, 200), so a check
  // at progress 0.5 shows which of the two is used.
  for (int g = 0; g < 8; ++g)
    for (int i = 0; i < 4; ++i) path.push_back({100.0 * g + 10 * i, 50.0 * g + 5 * i});
  folio::PageData one{
      1,
      {pic("card", 100, 100, 1000, 1000),
       tween("card", "round",
             {.alpha = 1, .xScale = 1, .yScale = 1, .duration = 2, .delay = 0, .path = path})},
      {{"card_anim_round", {}, true}}};
  Book book({one});
  // Built at 116.67 ms: progress 0.5 at 1116.67 ms, on the first point of the fifth group; from
  // 2116.67 ms progress 1, where the path ends: on its last point.
  auto r = book.run("wait 1117\ndump object card\nwait 1100\ndump object card\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NEAR(dumpJson(r, 0)["x"].get<double>(), path[16].x, 1e-6);
  EXPECT_NEAR(dumpJson(r, 0)["y"].get<double>(), path[16].y, 1e-6);
  // The end is compared exactly, here with (730, 365): a finished path has to land on its last
  // point and not merely close to it.
  EXPECT_EQ(dumpJson(r, 1)["x"].get<double>(), path[31].x);
  EXPECT_EQ(dumpJson(r, 1)["y"].get<double>(), path[31].y);
}

TEST(TweenLayers, PathStepsFarBelowAPixelKeepTheObjectUpright) {
  // The second segment wanders a ten-millionth of a unit: no movement, so no turn.
  const std::vector<folio::Point> path = {{100, 100},         {200, 100}, {400, 300},
                                          {500, 500},         {500, 500}, {500.0000001, 500},
                                          {500, 500.0000001}, {500, 500}};
  folio::PageData one{
      1,
      {pic("card", 100, 100, 1000, 1000),
       tween("card", "round",
             {.alpha = 1, .xScale = 1, .yScale = 1, .duration = 2, .delay = 0, .path = path})},
      {{"card_anim_round", {}, true}}};
  Book book({one});
  // Built at 116.67 ms: on the second segment from 1116.67 ms, at rest from 2116.67 ms.
  auto r = book.run(
      "wait 1400\ndump object card\nwait 217\ndump object card\nwait 283\n"
      "dump object card\nwait 300\ndump object card\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Even a tiny step has a direction: a move of 0.0000001 straight down would turn the card by 90
  // degrees if its angle were used. The first three dumps fall on the second segment, the fourth
  // after the end.
  for (int n : {0, 1, 2, 3}) EXPECT_EQ(dumpJson(r, n)["rotation"].get<double>(), 0) << r.dump(n);
  EXPECT_EQ(dumpJson(r, 3)["x"], 500);
  EXPECT_EQ(dumpJson(r, 3)["y"], 500);
}

TEST(TweenLayers, LeavingStopsEveryTweenAndFade) {
  // The 10 s tween cannot have finished by the time of the tap and page 2 has no tweens, so the
  // empty registry in the second dump can come from leaving the page alone.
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

namespace {

// A bingo page in small: two instruments, each flying its own card in and fading the other.
// The cards are parked off the content area at scale 0.05; the flights wait 2 s, fly 2 s.
const std::vector<folio::Point> kCardPath = {
    {461, 360},  {619, 185},   {819, 140},   {1088, 228}, {1088, 228}, {1362, 316}, {1600, 611},
    {1526, 886}, {1526, 886},  {1437, 1216}, {938, 1373}, {736, 1207}, {736, 1207}, {540, 1048},
    {589, 561},  {795, 475},   {795, 475},   {944, 412},  {1219, 540}, {1230, 715}, {1230, 715},
    {1237, 841}, {1109, 1008}, {968, 987},   {968, 987},  {856, 971},  {756, 840},  {777, 681},
    {777, 681},  {777, 681},   {777, 681},   {777, 681}};

// Layers are added in order: background, cards, their flights, then the instruments. The tests tap
// an instrument by name and follow the card it launches and the other card it fades.
folio::PageData bingoPage() {
  folio::PageData page{1, {pic("bg", 2048, 1536, 1024, 768)}, {}};
  auto card = [&](const std::string& name) {
    folio::ButtonLayer b = imageButton(name + ".png", -232, -253, 894, 1214);
    // This is the size a card waits at and grows from: at 0.05 the 894 by 1214 picture is about 45
    // by 61 units. The flight brings it to scale 1.
    b.image.scale = 0.05;
    page.layers.push_back(button(name, "close", b));
    page.events.push_back(command(name + "_button_close", {}));
  };
  card("card10");
  card("card12");
  for (const char* c : {"card10", "card12"}) {
    // c + 4 skips the four letters of "card", so "card10" gives "round_10", the name that the
    // instruments play.
    const std::string round = std::string("round_") + (c + 4);
    page.layers.push_back(tween(c, round,
                                {.alpha = 1,
                                 .xScale = 1,
                                 .yScale = 1,
                                 .duration = 2,
                                 .delay = 2,
                                 .paused = true,
                                 .path = kCardPath}));
    page.events.push_back({std::string(c) + "_anim_" + round, {}, true});
  }
  auto instrument = [&](const std::string& name, double x, const std::string& round,
                        const std::string& other) {
    page.layers.push_back(button(name, "but_" + name, imageButton(name + ".png", x, 1400)));
    // One tap runs two actions in this order: start the card's own flight, then fade the other
    // card out over 1000 ms. The order matters to what a card shows when both instruments are
    // tapped within a second.
    page.events.push_back(
        command(name + "_button_but_" + name,
                {folio::PlayAnimation{round},
                 folio::ShowHide{other, false, false, 1000, 0, "newTransition_823"}}));
  };
  instrument("n_violin", 1500, "round_10", "card12");
  instrument("n_cello", 1800, "round_12", "card10");
  return page;
}

}  // namespace

TEST(CardFlights, ATapDuringTheWaitRestartsItAtTheStartPoint) {
  Book book({bingoPage()});
  // Tapped at 200 ms and again at 1200 ms: the card flies from 3200 ms, not from 2200 ms.
  auto r = book.run(kShown +
                    "tapon n_violin\ndump object card10\n"
                    "wait 1000\ntapon n_violin\nwait 1500\ndump object card10\n"
                    "wait 400\ndump object card10\nwait 200\ndump object card10\n"
                    "wait 1900\ndump object card10\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The dumps are at 200, 2700 and 3100 ms. The first one shows the jump to the start point at
  // once on the tap. At 2700 ms the flight of the first tap would have been 0.5 s old, so standing
  // still there proves the restart.
  for (int n : {0, 1, 2}) {
    const Json card = dumpJson(r, n);
    EXPECT_EQ(card["x"], 461) << n;
    EXPECT_EQ(card["y"], 360) << n;
    EXPECT_EQ(card["rotation"], 0) << n;
    EXPECT_EQ(card["xScale"], 0.05) << n;
    EXPECT_EQ(card["alpha"], 1) << n;
  }
  // Read at 3300 ms, 0.1 s into the flight: the card has left the start point and begun to grow.
  const Json flying = dumpJson(r, 3);
  EXPECT_NE(flying["x"], 461);
  EXPECT_GT(flying["xScale"].get<double>(), 0.05);
  // The flight ends at 3200 + 2000 = 5200 ms, the time of this dump. The last group of the path is
  // four times (777, 681), so the card is already at rest and upright when it ends.
  EXPECT_EQ(
      r.dump(4),
      R"({"name":"card10","x":777,"y":681,"width":894,"height":1214,"alpha":1,"rotation":0,"xScale":1,"yScale":1})");
}

TEST(CardFlights, ATapDuringTheWaitKeepsTheAlphaThatAFadeHasLeft) {
  Book book({bingoPage()});
  // The violin at 200 ms; the cello at 700 ms fades the violin's card while it waits; the violin
  // again at 1200 ms leaves that fade's alpha alone. Its flight then makes the card opaque.
  auto r = book.run(kShown +
                    "tapon n_violin\nwait 500\ntapon n_cello\ndump object card12\n"
                    "wait 500\ndump object card10\ntapon n_violin\ndump object card10\n"
                    "wait 600\ndump object card10\nwait 2200\ndump object card10\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The cello's card takes the alpha that the violin's fade had left as its start alpha.
  EXPECT_NEAR(dumpJson(r, 0)["alpha"].get<double>(), 0.5, 1e-6);
  EXPECT_EQ(dumpJson(r, 0)["x"], 461);
  // The cello's fade of this card began at 700 ms, so at 1200 ms 500 of its 1000 ms have passed
  // and alpha is 1 - 0.5.
  EXPECT_NEAR(dumpJson(r, 1)["alpha"].get<double>(), 0.5, 1e-6);
  const Json retapped = dumpJson(r, 2);
  EXPECT_NEAR(retapped["alpha"].get<double>(), 0.5, 1e-6);
  EXPECT_EQ(retapped["x"], 461);
  EXPECT_EQ(retapped["y"], 360);
  // Read at 1800 ms: the fade was over at 1700 ms, so the second tap did not stop it, and the
  // flight starts no earlier than 3200 ms.
  EXPECT_EQ(dumpJson(r, 3)["alpha"], 0);  // the fade has ended; the card still waits
  EXPECT_EQ(dumpJson(r, 3)["x"], 461);
  EXPECT_EQ(dumpJson(r, 4)["alpha"], 1);  // 0.8 s into its flight, opaque from its start alpha
}

TEST(CardFlights, ACardAtRestJumpsBackSmallAndTurnedTowardsTheStartPoint) {
  Book book({bingoPage()});
  auto r = book.run(kShown +
                    "tapon n_violin\nwait 4100\ndump object card10\n"
                    "tapon n_violin\ndump object card10\nwait 100\ndump object card10\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Tapped at 200 ms, the card has been at rest since 4200 ms when this dump is taken at 4300 ms.
  EXPECT_EQ(dumpJson(r, 0)["x"], 777);
  // Dumped with no wait after the second tap, as the turn does not last. The step back is -316 in
  // x and -321 in y, which gives about -134.55 degrees; the dump 100 ms later finds 0.
  const Json back = dumpJson(r, 1);
  EXPECT_EQ(back["x"], 461);
  EXPECT_EQ(back["y"], 360);
  EXPECT_EQ(back["xScale"], 0.05);
  EXPECT_EQ(back["yScale"], 0.05);
  EXPECT_EQ(back["alpha"], 1);
  // Turned along the step from the rest point to the start point, then upright while it waits.
  EXPECT_NEAR(back["rotation"].get<double>(),
              std::atan2(360.0 - 681, 461.0 - 777) * 180 / std::numbers::pi, 1e-9);
  EXPECT_EQ(dumpJson(r, 2)["rotation"], 0);
  EXPECT_EQ(dumpJson(r, 2)["x"], 461);
}

TEST(ParentsBox, HiddenAtOnceByItsZeroSecondTweenThenFadedIn) {
  folio::TweenLayer box{.x = 1014,
                        .y = 754,
                        .alpha = 0,
                        .rotation = 0,
                        .xScale = 1,
                        .yScale = 1,
                        .duration = 0,
                        .delay = 0.1,
                        .paused = true};
  // Copying the box keeps the target place, scale and delay the same in both tweens, so fading in
  // changes the alpha and leaves the group where the hiding tween put it.
  folio::TweenLayer fadeIn = box;
  fadeIn.alpha = 1;
  fadeIn.duration = 1;
  folio::PageData one{
      1,
      {pic("bg", 2048, 1536, 1024, 768),
       button("under", "but_under", imageButton("under.png", 300, 300)),
       button("but_comprar", "but_appbox", imageButton("comprar.png", 1700, 300)),
       pic("text", 2048, 1536, 1024, 768),
       button("naranja", "but_padres", imageButton("naranja.png", 700, 900, 200, 200, 2)),
       group("gp_controlparental", {"text", "naranja"}),
       timer("timer_disappcontrl", {0, "action_act_disappcontr"}),
       tween("gp_controlparental", "disapp_padres", box),
       tween("gp_controlparental", "app_padres", fadeIn)},
      {command("under_button_but_under", {}),
       command("but_comprar_button_but_appbox", {folio::PlayAnimation{"app_padres"}}),
       command("naranja_button_but_padres", {}),
       command("action_act_disappcontr", {folio::PlayAnimation{"disapp_padres"}}),
       {"gp_controlparental_anim_disapp_padres", {}, true},
       {"gp_controlparental_anim_app_padres", {}, true}}};
  Book book({one});
  // Shown at 116.67 ms; the timer fires on the next frame, at 133.33 ms.
  auto r = book.run(
      "wait 134\ndump object gp_controlparental\ntap 300 300\n"
      "wait 66\ndump object gp_controlparental\ntapon but_comprar\n"
      "wait 90\ndump object gp_controlparental\nwait 510\ndump object gp_controlparental\n"
      "wait 600\ndump object gp_controlparental\ntap 700 900\nwait 100\ntap 700 900\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Hidden before its 0.1 s delay has passed, in its target place, and it stays so.
  for (int n : {0, 1, 2}) {
    const Json hidden = dumpJson(r, n);
    EXPECT_EQ(hidden["alpha"], 0) << n;
    EXPECT_EQ(hidden["x"], 1014) << n;
    EXPECT_EQ(hidden["y"], 754) << n;
  }
  // A transparent box takes no taps: the control beneath it hears them.
  EXPECT_EQ(r.grep("bus page01.under_button_but_under").size(), 1u);
  // The fade-in waits 0.1 s, then rises linearly over 1 s; the centre stays.
  EXPECT_NEAR(dumpJson(r, 3)["alpha"].get<double>(), 0.5, 1e-6);
  EXPECT_EQ(dumpJson(r, 3)["x"], 1014);
  EXPECT_EQ(dumpJson(r, 4)["alpha"], 1);
  // The two taps at (700, 900), 100 ms apart, together give one event.
  EXPECT_EQ(r.grep("bus page01.naranja_button_but_padres").size(), 1u);
}

TEST(TweenLayers, RestoreReturnsEveryKindOfObjectToItsBuiltState) {
  // The objects below are built with alphas and scales that mostly differ from 1 and from each
  // other, so a restore that merely reset them to defaults would be noticed.
  folio::ButtonLayer card = imageButton("card.png", 700, 300, 400, 400);
  card.image.scale = 0.05;
  card.image.alpha = 0.9;
  folio::ButtonLayer key;
  key.variant = folio::ButtonLayer::Variant::Key;
  key.image = {"key.png", 100, 300, 1000, 300, 0.8, std::nullopt};
  key.pressedFile = "p1/key_down.png";
  folio::SpriteLayer walker;
  walker.sheet = "walker.png";
  walker.frames = {{0, 0, 10, 10}, {10, 0, 10, 10}};
  walker.sheetWidth = 20;
  walker.sheetHeight = 10;
  walker.sequences = {{"default", 1, 2, 500, 0, false}};
  walker.x = 1300;
  walker.y = 300;
  walker.alpha = 0.5;
  walker.scale = 2;
  folio::PageData one{1,
                      {image("picture", {"picture.png", 200, 100, 400, 300, 0.7, 0.5}),
                       {"white_vector_", folio::RectLayer{1600, 300, 100, 50, {1, 1, 1, 1}, 0.6}},
                       button("card", "but_card", card),
                       button("key", "but_key", key),
                       sprite("walker", walker),
                       pic("left", 100, 100, 300, 1000),
                       pic("right", 100, 100, 700, 1200),
                       group("both", {"left", "right"})},
                      {command("card_button_but_card", {}), command("key_button_but_key", {})}};
  // The rectangle layer "white_vector_" is addressed as "white". "both" is the group of two
  // pictures, tweened as one object.
  const std::vector<std::string> objects = {"picture", "white", "card", "key", "walker", "both"};
  // Tweens and their events have to be added before the Book is made, as it takes its own copy of
  // the page and writes the assets from that.
  for (const auto& o : objects) {
    one.layers.push_back(tween(o, "away_" + o,
                               {.x = 1900,
                                .y = 1400,
                                .alpha = 0.1,
                                .rotation = 30,
                                .xScale = 3,
                                .yScale = 3,
                                .duration = 0.5,
                                .delay = 0.1,
                                .restore = true}));
    one.events.push_back({o + "_anim_away_" + o, {}, true});
  }
  Book book({one});
  // The tweens run from about 217 to 717 ms. The first round of dumps at 500 ms catches them
  // moving, the second at 800 ms finds them ended.
  std::string script = "wait 500\n";  // half way
  for (const auto& o : objects) script += "dump object " + o + "\n";
  script += "wait 300\n";  // ended and restored
  for (const auto& o : objects) script += "dump object " + o + "\n";
  auto r = book.run(script);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  struct Built {
    double x, y, alpha, scale;
  };
  // In the order of objects. The group has no position of its own: its members span 250 to 750 in
  // x and 950 to 1250 in y, so its centre is (500, 1100).
  const std::vector<Built> built = {{400, 300, 0.7, 0.5},  {1600, 300, 0.6, 1},
                                    {700, 300, 0.9, 0.05}, {1000, 300, 0.8, 1},
                                    {1300, 300, 0.5, 2},   {500, 1100, 1, 1}};
  const int n = static_cast<int>(objects.size());
  for (int i = 0; i < n; ++i) {
    // Each object has two dumps: number i from the first round and n + i from the second, with n =
    // 6 objects.
    const Json moving = dumpJson(r, i), back = dumpJson(r, n + i);
    const Built& b = built[static_cast<std::size_t>(i)];
    // Without this check a tween that never ran would pass, since its object would still be in the
    // built state.
    EXPECT_NE(moving["x"].get<double>(), b.x) << objects[i];
    // Compared without a tolerance: the object has to return to exactly the values it was built
    // with.
    EXPECT_EQ(back["x"], b.x) << objects[i];
    EXPECT_EQ(back["y"], b.y) << objects[i];
    EXPECT_EQ(back["alpha"], b.alpha) << objects[i];
    EXPECT_EQ(back["xScale"], b.scale) << objects[i];
    EXPECT_EQ(back["yScale"], b.scale) << objects[i];
    EXPECT_EQ(back["rotation"], 0) << objects[i];
  }
}
