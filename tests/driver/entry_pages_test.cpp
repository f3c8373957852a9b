// The cover, the start pages with the parents' box, and the credits page, end to end.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "book_run.h"

using Json = nlohmann::json;

namespace {
const std::string kEmpty = R"({"gt":[],"trans":[],"timerStash":[]})";
}

TEST(Cover, SoundTimeline) {
  auto r = runBook("wait 11000\ndump channels\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Shown at 116 ms; each delayed sound sets its channel's volume and plays when its timer fires.
  const std::vector<std::string> expected = {
      "116 audio volume 1 0.7",   "116 audio play 1 musicalogo.mp3 loops=0 volume=0.7 fade=0",
      "1116 audio volume 2 1",    "1116 audio play 2 sound01.mp3 loops=0 volume=1 fade=0",
      "2616 audio volume 4 1",    "2616 audio play 4 cards2.mp3 loops=1 volume=1 fade=0",
      "3116 audio volume 3 1",    "3116 audio play 3 cards1.mp3 loops=4 volume=1 fade=0",
      "10116 audio volume 5 0.5", "10116 audio play 5 fondo_musica.mp3 loops=-1 volume=0.5 fade=0",
  };
  std::vector<std::string> got;
  for (const auto& l : r.lines)
    if (l.find(" audio volume ") != std::string::npos ||
        l.find(" audio play ") != std::string::npos)
      got.push_back(l);
  EXPECT_EQ(got, expected);
  for (const char* t :
       {"newTimer_026 1000", "newTimer_045 2500", "newTimer_075 3000", "newTimer_108 10000"})
    EXPECT_TRUE(r.has(std::string("116 timer start ") + t)) << t;
  // The background music never ends by itself.
  EXPECT_NE(Json::parse(r.dump(0)).dump().find(
                R"({"channel":5,"file":"fondo_musica.mp3","paused":false,"volume":0.5})"),
            std::string::npos)
      << r.dump(0);
}

TEST(Cover, EachFlagEntersItsStartPageWithNoEffect) {
  const std::vector<std::pair<std::string, int>> flags = {
      {"id_en", 28}, {"id_es", 24}, {"id_ca", 52}, {"id_pt", 40}, {"id_fr", 46}, {"id_it", 34}};
  for (const auto& [flag, page] : flags) {
    auto r = runBook("wait 500\ntapon " + flag + "\nwait 100\ndump page\ndump registries\n");
    ASSERT_EQ(r.exitCode, 0) << flag << ": " << r.err;
    char scene[32];
    std::snprintf(scene, sizeof scene, "views.page0%dScene", page);
    EXPECT_TRUE(r.has(std::string("500 enter ") + scene + " - 0")) << flag;
    EXPECT_EQ(r.dump(0), "{\"page\":" + std::to_string(page) + ",\"scene\":\"" + scene + "\"}")
        << flag;
    // Nothing of the cover is left running; the start page's own registries only.
    const Json registries = Json::parse(r.dump(1));
    EXPECT_EQ(registries["trans"].size(), 0u) << flag;
    for (const auto& name : registries["gt"])
      for (const char* cover :
           {"zoom_EN", "zoom_ES", "zoom_CA", "zoom_PT", "zoom_FR", "zoom_IT", "tablet"})
        EXPECT_NE(name.get<std::string>(), cover) << flag << " kept a tween of the cover";
  }
}

TEST(Cover, EarlyLeaveCancelsPendingSoundsAndReleasesByPolicy) {
  // At 2.7 s cards2 has started (released with the cover), cards1 has not (kept loaded).
  auto r = runBook("wait 2700\ntapon id_es\nwait 100\ntapon plkb_close\nwait 100\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const int leave = r.find("enter views.page024Scene");
  ASSERT_GE(leave, 0);
  for (const char* t : {"newTimer_075", "newTimer_108"})
    EXPECT_GE(r.find(std::string("timer cancel ") + t, leave), 0) << t;
  EXPECT_LT(r.find("timer cancel newTimer_026", leave), 0);  // had fired already
  EXPECT_GE(r.find("audio stop 4", leave), 0);
  EXPECT_GE(r.find("audio release cards2.mp3", leave), 0);
  EXPECT_LT(r.find("audio release cards1.mp3", leave), 0);
  EXPECT_LT(r.find("audio play 3 ", leave), 0);
  // Back on the cover: cards2 is loaded again, cards1 was kept.
  const int back = r.find("enter views.page01Scene", leave);
  ASSERT_GE(back, 0) << r.out;
  EXPECT_GE(r.find("audio load cards2.mp3", back), 0);
  EXPECT_LT(r.find("audio load cards1.mp3", back), 0);
}

TEST(StartPage, ParentsBoxOnPage24) {
  auto r = runBook(
      "wait 200\ntapon id_es\nwait 50\ndump object gp_controlparental\n"
      "tapon but_comprarcart\nwait 1200\ndump object gp_controlparental\n"
      "tap 694 898\nwait 500\ndump page\n"
      "tap 694 898\nwait 100\ntap 694 898\nwait 200\ndump page\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Hidden one frame after show, at its tween's centre.
  const Json hidden = Json::parse(r.dump(0));
  EXPECT_EQ(hidden["alpha"], 0);
  EXPECT_EQ(hidden["x"], 1014);
  EXPECT_EQ(hidden["y"], 754);
  const int shown = r.find("scene views.page024Scene show-did");
  const int fired = r.find("timer fire timer_disapp");
  EXPECT_EQ(timeOf(r.lines[static_cast<std::size_t>(fired)]) -
                timeOf(r.lines[static_cast<std::size_t>(shown)]),
            17);
  // The get-cards button fades it in over a second after 0.1 s.
  EXPECT_EQ(Json::parse(r.dump(1))["alpha"], 1);
  // A single tap on the orange button does nothing; a double tap enters page 58 once.
  EXPECT_EQ(r.dump(2), R"({"page":24,"scene":"views.page024Scene"})");
  EXPECT_EQ(r.dump(3), R"({"page":58,"scene":"views.page058Scene"})");
  EXPECT_EQ(r.grep("enter views.page058Scene").size(), 1u);
}

TEST(Credits, LinksOpenWhileThePageStaysAndBackGoesToTheCover) {
  auto r = runBook(
      "wait 200\ntapon id_es\nwait 100\ntapon but_comprarcart\nwait 1200\n"
      "tap 694 898\nwait 100\ntap 694 898\nwait 200\n"
      "tapon plkviewAll\ntapon plkBUYcards\ntapon plkb_link\ntapon plkb_twitter\ntapon "
      "plkb_facebook\n"
      "tapon plkb_instagram\ntapon plkb_youtube\ndump page\ntapon plkb_back\nwait 100\ndump "
      "page\ndump registries\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto urls = r.grep(" url ");
  ASSERT_EQ(urls.size(), 7u) << r.out;
  EXPECT_NE(urls[0].find("/apps/?lang=en"), std::string::npos);
  EXPECT_NE(urls[1].find("?lang=en"), std::string::npos);
  EXPECT_NE(urls[6].find("/c/"), std::string::npos);
  EXPECT_EQ(r.dump(0), R"({"page":58,"scene":"views.page058Scene"})");
  EXPECT_TRUE(r.has("enter views.page01Scene fromLeft 0"));
  EXPECT_EQ(r.dump(1), R"({"page":1,"scene":"views.page01Scene"})");
}

TEST(EntryPages, RegistriesAreEmptyOfAPageOnceLeft) {
  // Leave each entry page right after it is shown to a page that starts nothing of its own.
  auto r = runBook(
      "wait 200\ntapon id_es\nwait 100\ntapon but_comprarcart\nwait 1200\ntap 694 898\nwait "
      "100\ntap 694 898\n"
      "wait 100\ndump registries\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // On page 58 only its own swaying tween is held.
  EXPECT_EQ(r.dump(0), R"({"gt":["linear_compra"],"trans":[],"timerStash":[]})");
  (void)kEmpty;
}
