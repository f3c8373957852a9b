// The pond maps, the promotion pages and the pond path, end to end.
#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "book/links.h"
#include "book_run.h"

using Json = nlohmann::json;

namespace {

// Scripts that reach each pond page of a language from the cover, ending on its page.
struct Road {
  const char* language;
  int map, scene, listening, keyboard, promotion;
  std::string toMap;
};

const std::string kToEnglishMap = "wait 300\ntapon plkApp_LITE\nwait 100\n";
const Road kRoads[] = {
    {"ES", 12, 14, 15, 16, 20, kToEnglishMap + "tapon plkB_ESP_large_\nwait 100\n"},
    {"EN", 13, 17, 18, 19, 21, kToEnglishMap},
};

std::string toScene(const Road& r) {
  return r.toMap + "tapon plkbut_03\nwait 100\n";
}
std::string toListening(const Road& r) {
  return toScene(r) + "tap 500 500\nwait 1100\n";
}
std::string toKeyboard(const Road& r) {
  return toListening(r) + "tapon plkcartelnext\nwait 100\n";
}

std::string scene(int page) {
  return "views.page0" + std::to_string(page) + "Scene";
}

Json object(const DriverRun& r, int dump) {
  return Json::parse(r.dump(dump));
}

TEST(PondMap, EveryControlLeadsOnAndSilencesTheMap) {
  struct Case {
    int map;
    std::string script;  // from the map, once shown
    std::string enter;
  };
  const Case cases[] = {
      {13, "tapon plkbut_03\n", "enter " + scene(17) + " - 0"},
      {13, "wait 4000\ntapon plktouch\n", "enter " + scene(17) + " crossFade 0"},
      {13, "tapon plkb_close\n", "enter " + scene(21) + " - 0"},
      {13, "tapon plkB_ESP_large_\n", "enter " + scene(12) + " - 0"},
      {12, "tapon plkbut_03\n", "enter " + scene(14) + " crossFade 0"},
      {12, "wait 4000\ntapon plktouch\n", "enter " + scene(14) + " crossFade 0"},
      {12, "tapon plkb_close\n", "enter " + scene(20) + " - 0"},
      {12, "tapon plkB_ENG_large\n", "enter " + scene(13) + " - 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("page " + std::to_string(c.map) + ": " + c.script);
    const Road& road = c.map == 12 ? kRoads[0] : kRoads[1];
    auto r = runBook(road.toMap + "wait 200\n" + c.script + "wait 100\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const int left = r.find(c.enter);
    ASSERT_GE(left, 0) << r.out;
    // The song on channel 1 and the narrations stop as the map hides.
    EXPECT_GE(r.find("audio stop 1", left), 0);
    EXPECT_GE(r.find("audio stop " + std::to_string(c.map == 12 ? 2 : 4), left), 0);
  }
}

TEST(PondMap, SongAndNarrationStartWhenShown) {
  const struct {
    const Road* road;
    std::vector<std::string> plays;
  } cases[] = {
      {&kRoads[0],
       {"audio play 1 songmap.mp3 loops=0 volume=1 fade=0",
        "audio play 2 A01_ES_01.mp3 loops=0 volume=1 fade=0"}},
      {&kRoads[1],
       {"audio play 4 B01_ENG_01.mp3 loops=0 volume=1 fade=0",
        "audio play 1 songmap.mp3 loops=-1 volume=1 fade=0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.road->language);
    auto r = runBook(c.road->toMap + "wait 100\ntapon flute\nwait 100\ndump object flute\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const int shown = r.find("scene " + scene(c.road->map) + " show-did");
    ASSERT_GE(shown, 0);
    int at = shown;
    for (const auto& play : c.plays) {
      at = r.find(play, at);
      EXPECT_GE(at, 0) << play << "\n" << r.out;
    }
    // The flute character speaks on channel 3 and plays its second sequence.
    EXPECT_GE(
        r.find(c.road->map == 12 ? "audio play 3 A01_ES_04.mp3" : "audio play 3 B01_ENG_04.mp3",
               shown),
        0);
    EXPECT_EQ(object(r, 0)["sequence"], "elige");
  }
}

TEST(PondMap, ParentsBoxOpensOnTheSceneryAndOnlyADoubleTapLeaves) {
  auto r = runBook(kToEnglishMap +
                   "wait 200\ndump object text_Father\n"
                   "tap 1000 300\nwait 250\ndump object text_Father\ndump object plknaranja\n"
                   "tap 680 916\nwait 400\ndump page\n"
                   "tap 1942 106\nwait 250\ndump object text_Father\ndump page\n"
                   "tap 1000 300\nwait 250\ntap 680 916\nwait 100\ntap 680 916\nwait 100\n"
                   "dump page\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(object(r, 0)["alpha"], 0);
  EXPECT_EQ(object(r, 1)["alpha"], 1);
  EXPECT_EQ(object(r, 2)["alpha"], 1);
  // A single tap on the orange button stays; a tap on the close button's place hides the box.
  EXPECT_EQ(r.dump(3), R"({"page":13,"scene":"views.page013Scene"})");
  EXPECT_EQ(object(r, 4)["alpha"], 0);
  EXPECT_EQ(r.dump(5), R"({"page":13,"scene":"views.page013Scene"})");
  EXPECT_EQ(r.dump(6), R"({"page":21,"scene":"views.page021Scene"})");
  EXPECT_EQ(r.grep("enter " + scene(21)).size(), 1u);
}

TEST(Promotion, PictureSpeaksTheBoxOpensTheStoreAndBackGoesToTheCover) {
  const struct {
    const Road* road;
    const char *picture, *text, *message;
  } cases[] = {{&kRoads[0], "back_promo_jueg", "text_adultos", "ES_cards_10.mp3"},
               {&kRoads[1], "BACK_promo_game", "text_Father", "EN_cards_10.mp3"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.road->language);
    auto r = runBook(c.road->toMap + "tapon plkb_close\nwait 100\n" + "tapon " + c.picture +
                     "\nwait 300\ntap 680 916\nwait 100\ntap 680 916\nwait 100\n" + "tapon " +
                     c.text + "\nwait 300\ntapon plkb_back\nwait 100\ndump page\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.has(std::string("audio play 1 ") + c.message + " loops=0 volume=1 fade=0"));
    EXPECT_EQ(r.grep(std::string(" url ") + book::links::kStoreListing).size(), 1u) << r.out;
    EXPECT_TRUE(r.has("enter views.page01Scene fromLeft 0"));
    EXPECT_EQ(r.dump(0), R"({"page":1,"scene":"views.page01Scene"})");
  }
}

TEST(PondScene, TapsLeadOnceASecondLaterAndCancelTheDelayedSounds) {
  for (const auto& road : kRoads) {
    SCOPED_TRACE(road.language);
    auto r = runBook(toScene(road) +
                     "wait 400\ntap 500 500\nwait 300\ntap 900 900\nwait 800\n"
                     "dump page\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto enters = r.grep("enter " + scene(road.listening) + " crossFade 0");
    ASSERT_EQ(enters.size(), 1u) << r.out;
    const int firstTap = r.find(" tap 500 500 ");
    ASSERT_GE(firstTap, 0);
    EXPECT_EQ(timeOf(enters[0]) - timeOf(r.lines[static_cast<std::size_t>(firstTap)]), 1000);
    // Left before the lily's and the second fly's sounds: neither is ever heard.
    EXPECT_FALSE(r.has("m_ninfea.mp3 loops"));
    EXPECT_FALSE(r.has("mosca2.mp3 loops"));
    EXPECT_EQ(r.dump(0), "{\"page\":" + std::to_string(road.listening) + ",\"scene\":\"" +
                             scene(road.listening) + "\"}");
  }
}

// The clock, in microseconds, at the end of a script of whole-millisecond waits.
engine::Micros waited(const std::string& script) {
  engine::Micros total = 0;
  std::istringstream lines(script);
  for (std::string word; lines >> word;)
    if (word == "wait") {
      double ms = 0;
      lines >> ms;
      total += engine::millis(ms);
    }
  return total;
}

TEST(PondScene, TheFlyStandsUprightOnItsLastSegmentAndAtRest) {
  // The sign tapped at several times inside a frame; the fly watched every frame from 2.4 s to
  // 3.4 s after the tap: its flight ends 3.1 s after the page is shown, the last ninth still.
  for (const auto& road : kRoads)
    for (int offset : {0, 7, 13}) {
      const std::string what = std::string(road.language) + " tap " + std::to_string(offset);
      std::string script = road.toMap + waitLine(engine::millis(offset)) + "tapon plkbut_03\n";
      engine::Micros now = waited(script);
      const engine::Micros tap = now;
      const int count = dumpEveryFrame(script, now, tap + engine::millis(2400),
                                       tap + engine::millis(3400), "object plkb_fly");
      auto r = runBook(script);
      ASSERT_EQ(r.exitCode, 0) << r.err;
      ASSERT_TRUE(r.has("enter " + scene(road.scene) + " ")) << what;
      std::vector<Json> samples;
      for (int i = 0; i < count; ++i) samples.push_back(object(r, i));
      expectStillUpright(samples, 1052, 911, what);
    }
}

TEST(Listening, InstrumentsAndSoundButtonsPlayAndTheNextSignLeads) {
  for (const auto& road : kRoads) {
    SCOPED_TRACE(road.language);
    const std::string spoken = road.map == 12 ? "A02_ES_03.mp3" : "B02_ENG_03.mp3";
    auto r = runBook(toListening(road) +
                     "tapon b_violin\nwait 50\ndump object b_violin\n"
                     "tapon plkb_soundN\nwait 50\ndump object b_CELLO\n"
                     "tapon plkESCUCHA_MAS\nwait 700\ndump object HAS_ESCUCHADO_m\n"
                     "tapon plkcartelnext\nwait 100\ndump page\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const int shown = r.find("scene " + scene(road.listening) + " show-did");
    ASSERT_GE(shown, 0);
    EXPECT_GE(r.find("audio play 4 ", shown), 0);  // the opening narration
    EXPECT_GE(r.find("audio play 7 violin.mp3", shown), 0);
    EXPECT_EQ(object(r, 0)["sequence"], "violin");
    EXPECT_GE(r.find("audio play 1 " + spoken, shown), 0);
    EXPECT_GE(r.find("audio play 8 cello.mp3", shown), 0);
    EXPECT_EQ(object(r, 1)["sequence"], "cello");
    EXPECT_EQ(object(r, 2)["alpha"], 1);
    EXPECT_TRUE(r.has("enter " + scene(road.keyboard) + " fromRight 0"));
    EXPECT_EQ(r.dump(3), "{\"page\":" + std::to_string(road.keyboard) + ",\"scene\":\"" +
                             scene(road.keyboard) + "\"}");
  }
}

TEST(Keyboard, ReleasedKeysPlayTheirNotesAndSwellTheirStaffNotes) {
  for (const auto& road : kRoads) {
    SCOPED_TRACE(road.language);
    // C, then D through the black keys above it; the close button leaves for the map.
    auto r = runBook(toKeyboard(road) +
                     "touch 258 1266 down\nwait 100\ndump channels\ntouch 258 1266 up\n"
                     "touch 507 1100 down\ntouch 507 1100 up\nwait 250\n"
                     "dump object plkDO_NOTA\ndump object plkRE_NOTA\nwait 300\n"
                     "dump object plkDO_NOTA\ndump object plkRE_NOTA\nwait 2000\n"
                     "dump object plkDO\ntapon plkb_close\nwait 100\ndump page\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Held, the key plays nothing.
    EXPECT_EQ(r.dump(0).find("C.mp3"), std::string::npos);
    EXPECT_TRUE(r.has("audio play 3 C.mp3 loops=0 volume=1 fade=0"));
    EXPECT_TRUE(r.has("audio play 4 D.mp3 loops=0 volume=1 fade=0"));
    EXPECT_GT(object(r, 1)["xScale"].get<double>(), 1);
    EXPECT_GT(object(r, 2)["xScale"].get<double>(), 1);
    EXPECT_EQ(object(r, 3)["xScale"], 1.1);  // C stays swollen
    EXPECT_EQ(object(r, 4)["xScale"], 1);    // D is back at its size
    EXPECT_EQ(object(r, 5)["y"], -112);      // DO has flown off the top
    EXPECT_EQ(object(r, 5)["alpha"], 1);
    EXPECT_EQ(r.dump(6),
              "{\"page\":" + std::to_string(road.map) + ",\"scene\":\"" + scene(road.map) + "\"}");
  }
}

TEST(Keyboard, NarrationsAtTwentyAndFortySecondsUnlessLeftBefore) {
  const struct {
    const Road* road;
    const char *at20, *at40;
  } cases[] = {{&kRoads[0], "audio play 12 A01_ES_09.mp3", "audio play 8 A01_ES_10.mp3"},
               {&kRoads[1], "audio play 10 B01_ENG_10.mp3", "audio play 12 B01_ENG_09.mp3"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.road->language);
    auto r = runBook(toKeyboard(*c.road) + "wait 25000\ntapon plkb_close\nwait 50000\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const int shown = r.find("scene " + scene(c.road->keyboard) + " show-did");
    ASSERT_GE(shown, 0);
    const int first = r.find(c.at20, shown);
    ASSERT_GE(first, 0) << r.out;
    EXPECT_EQ(timeOf(r.lines[static_cast<std::size_t>(first)]) -
                  timeOf(r.lines[static_cast<std::size_t>(shown)]),
              20000);
    EXPECT_LT(r.find(c.at40), 0);
    EXPECT_GE(r.find("audio play 11 amb_campo.mp3 loops=-1", shown), 0);
  }
}

}  // namespace
