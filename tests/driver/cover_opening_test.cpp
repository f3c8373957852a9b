// The cover's opening animation, its map button and the hand above the flags, end to end.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "book_run.h"

using Json = nlohmann::json;

namespace {

// The cover is shown on the first frame after the 100 ms start routine.
constexpr double kShown = 117;

// Where an object stands at a time after the cover is shown.
struct Pose {
  double at;  // ms after show
  std::string object;
  double x, y, rotation, scale;
  double rotationTolerance = 0.01;  // where a turn is under way, a frame's worth of it
  double scaleTolerance = 1e-6;
};

// A script that dumps each pose's object at its time, the first time counted from `from`.
std::string dumpsAt(const std::vector<Pose>& poses, double from) {
  std::string script;
  double now = from;
  for (const auto& p : poses) {
    script += "wait " + std::to_string(p.at - now) + "\ndump object " + p.object + "\n";
    now = p.at;
  }
  return script;
}

// Checks the dumps from `first` on against the poses, in order.
void expectPoses(const DriverRun& r, int first, const std::vector<Pose>& poses) {
  for (std::size_t i = 0; i < poses.size(); ++i) {
    const Pose& p = poses[i];
    SCOPED_TRACE(p.object + " at " + std::to_string(static_cast<int>(p.at)) + " ms");
    const Json j = Json::parse(r.dump(first + static_cast<int>(i)));
    ASSERT_EQ(j["name"], p.object);
    EXPECT_NEAR(j["x"].get<double>(), p.x, 1);
    EXPECT_NEAR(j["y"].get<double>(), p.y, 1);
    EXPECT_NEAR(j["rotation"].get<double>(), p.rotation, p.rotationTolerance);
    EXPECT_NEAR(j["xScale"].get<double>(), p.scale, p.scaleTolerance);
    EXPECT_NEAR(j["yScale"].get<double>(), p.scale, p.scaleTolerance);
    EXPECT_EQ(j["alpha"], 1);
  }
}

}  // namespace

TEST(CoverOpening, AssemblesThePictureOnItsTimeline) {
  const std::vector<Pose> poses = {
      {50, "plktablet", 2859, 513, 0, 1},
      {50, "mano_nueva", 2514, 907, 0, 1},
      {50, "plkcTARGETob", 309, 758, 0, 1},
      // The first turn runs at 540 degrees a second.
      {900, "plkcTARGETob", 309, 758, 432, 1, 12},
      {900, "logo_premio", 1242, 1082, 0, 0.01},
      // From 1.0 s the second turn leads on slowly; the end of the first at 1.1 s never shows.
      {1100, "plkcTARGETob", 309, 758, 491.4, 1, 3},
      {1250, "logo_premio", 1242, 1082, 0, 0.505, 0.04},
      {1500, "plkcTARGETob", 309, 758, 513, 1, 3},
      {1550, "logo_premio", 1242, 1082, 0, 1},
      {1790, "plkApp_LITE", 835, 1779, 0, 1},
      // Upside down until the move at 7 s.
      {2100, "plkcTARGETob", 309, 758, 540, 1},
      {4000, "plkcTARGETob", 309, 758, 540, 1},
      {6950, "plkcTARGETob", 309, 758, 540, 1},
      // At rest from 7.5 s, but for the flags.
      {7600, "plkcTARGETob", 244, 775, 0, 1},
      {7600, "plktablet", 1693, 539, 0, 1},
      {7600, "mano_nueva", 1967, 907, 0, 1},
      {7600, "plkc_01_ESP", 543, 484, 30, 1},
      {7600, "plkc_09_EN", 203, 324, 0, 1},
      {7600, "plkc_02_EN", 596, 331, 0, 1},
      {7600, "plkc_RETRO_ESP", 532, 296, 0, 1},
      {7600, "plkc_RETRO_EN", 367, 300, 0, 1},
      {7600, "logo_premio", 1242, 1082, 0, 1},
      {7600, "plkApp_LITE", 833, 1363, 0, 1},
  };
  auto r = runBook("wait " + std::to_string(kShown) + "\n" + dumpsAt(poses, 0));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  expectPoses(r, 0, poses);
}

TEST(CoverOpening, ReturningAfterAnEarlyLeaveStartsAgainFromTheBuiltPlaces) {
  // Left at 4 s, before three cards have moved, and entered again from the Spanish start page.
  const std::vector<Pose> poses = {
      {40, "plktablet", 2859, 513, 0, 1},       {40, "mano_nueva", 2514, 907, 0, 1},
      {40, "plkApp_LITE", 835, 1779, 0, 1},     {40, "plkc_09_EN", 550, 460, 0, 1},
      {40, "plkc_02_EN", 419, 795, 0, 1},       {40, "plkc_RETRO_ESP", 251, 301, 0, 1},
      {40, "plkcTARGETob", 309, 758, 0, 1},     {40, "plkc_01_ESP", 543, 484, 0, 1},
      {40, "logo_premio", 1242, 1082, 0, 0.01},
  };
  auto r = runBook("wait " + std::to_string(kShown + 4000) +
                   "\ntapon id_es\nwait 100\ntapon plkb_close\nwait 17\n" + dumpsAt(poses, 0) +
                   "dump object LOGO_ZX\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(r.grep("enter views.page01Scene").size(), 2u) << r.out;
  expectPoses(r, 0, poses);
  const Json logo = Json::parse(r.dump(static_cast<int>(poses.size())));
  EXPECT_EQ(logo["sequence"], "start");
  EXPECT_EQ(logo["frame"], 1);
}

// Below the bottom edge until its rise at 1.8 s, then a way to the English pond map.
TEST(CoverOpening, MapButtonAnswersOnceInView) {
  struct Case {
    double at;  // ms after show
    std::string tap;
  };
  const Case cases[] = {
      {1900, "tap 835 1530"},        // its top edge has just come into view
      {2150, "tapon plkApp_LITE"},   // mid-rise
      {10300, "tapon plkApp_LITE"},  // mid-bob
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tap + " at " + std::to_string(static_cast<int>(c.at)) + " ms");
    // Along the bottom edge just before the rise, across the button's width.
    auto r = runBook("wait " + std::to_string(kShown + 1790) +
                     "\ndump object plkApp_LITE\ntap 670 1535\ntap 835 1535\ntap 1000 1535\n"
                     "wait " +
                     std::to_string(c.at - 1790) + "\n" + c.tap + "\nwait 50\ndump page\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Json before = Json::parse(r.dump(0));
    EXPECT_GE(before["y"].get<double>() - before["height"].get<double>() / 2, 1536);
    const auto events = r.grep("bus page01.");
    ASSERT_EQ(events.size(), 1u) << r.out;
    EXPECT_NE(events[0].find("bus page01.plkApp_LITE_button_but_MAPA"), std::string::npos);
    EXPECT_TRUE(r.has("enter views.page013Scene fromBottom 0"));
    EXPECT_EQ(r.dump(1), R"({"page":13,"scene":"views.page013Scene"})");
  }
}

// Once slid in, the hand's picture lies over the upper part of the last three flags; it takes no
// taps, so the flag beneath gets them, at either end of its pulse.
TEST(CoverOpening, HandLetsTapsThroughToTheFlagsBeneath) {
  struct Case {
    double x, at;  // the flag's x; ms after show
    int page;
  };
  const Case cases[] = {{1609, 1100, 40}, {1780, 1600, 46}, {1949, 2100, 34}};
  constexpr double kY = 1380;  // above the hand's lower edge at 1475
  for (const auto& c : cases) {
    SCOPED_TRACE("page " + std::to_string(c.page));
    auto r = runBook("wait " + std::to_string(kShown + c.at) + "\ndump object mano_nueva\ntap " +
                     std::to_string(c.x) + " " + std::to_string(kY) + "\nwait 50\ndump page\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Json hand = Json::parse(r.dump(0));
    EXPECT_LE(std::abs(c.x - hand["x"].get<double>()), hand["width"].get<double>() / 2);
    EXPECT_LE(std::abs(kY - hand["y"].get<double>()), hand["height"].get<double>() / 2);
    char scene[32];
    std::snprintf(scene, sizeof scene, "views.page0%dScene", c.page);
    EXPECT_TRUE(r.has(std::string("enter ") + scene + " - 0")) << r.out;
    EXPECT_EQ(r.dump(1), "{\"page\":" + std::to_string(c.page) + ",\"scene\":\"" + scene + "\"}");
  }
}
