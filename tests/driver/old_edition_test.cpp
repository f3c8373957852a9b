// The old edition's overview, percussion and strings pages, end to end: entered from the start
// pages, pictures that lead to their family pages, the bar, and the figures' taps.
#include <gtest/gtest.h>

#include <string>

#include "book_run.h"

namespace {

// Enters page 2 (flag "id_es") or 7 ("id_en") through the start page: shown at 316 ms, the
// script goes on at 500 ms.
std::string toOverview(const std::string& flag) {
  return "wait 200\ntapon " + flag + "\nwait 100\ntapon go_vieja_ed\nwait 200\n";
}

std::string scene(int page) {
  return "views.page0" + std::to_string(page) + "Scene";
}

TEST(OldOverview, NarrationPlaysOnceWhenShownAndStopsWhenLeft) {
  const struct {
    const char* flag;
    const char* play;
  } cases[] = {
      {"id_es", "316 audio play 5 ESP_cards_0203.mp3 loops=0 volume=1 fade=0"},
      {"id_en", "316 audio play 5 ENG_cards_0103.mp3 loops=0 volume=1 fade=0"},
  };
  for (const auto& c : cases) {
    auto r = runBook(toOverview(c.flag) + "tapon plkb_close\nwait 100\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.grep("_cards_0").size(), 3u) << r.out;  // load, play, release
    EXPECT_TRUE(r.has(c.play)) << c.flag;
    EXPECT_TRUE(r.has("500 enter views.page01Scene - 0")) << c.flag;
    EXPECT_TRUE(r.has("500 audio stop 5")) << c.flag;
  }
}

// A tap takes the topmost picture whose rectangle holds it, and its page opens with no effect.
TEST(OldOverview, PicturesLeadToTheFamilyPageOfTheirLanguage) {
  const struct {
    const char* flag;
    const char* tap;
    const char* event;
    int target;
  } cases[] = {
      {"id_es", "tap 1555 397", "page02.Gblues01_button_but_gblues1", 4},
      {"id_es", "tap 1922 623", "page02.bcello_button_but_cello", 4},
      {"id_es", "tap 253 332", "page02.beat01_button_but_beat01", 5},
      {"id_es", "tap 1380 870", "page02.Gflam02_button_but_gflam02", 4},  // over chor02
      {"id_es", "tap 270 330", "page02.btuba_button_but_tuba", 6},        // over beat01
      {"id_es", "tap 678 89", "page02.bsurdo_button_but_surdo", 3},       // over the pandeiro
      {"id_es", "tap 720 89", "page02.bpandeiro_button_but_pandeiro", 3},
      {"id_es", "tap 1350 1000", "page02.b_flute_button_but_flute", 6},
      {"id_en", "tapon chor01", "page07.chor01_button_but_chor01", 11},
      {"id_en", "tapon bagogo", "page07.bagogo_button_but_agogo", 8},
      {"id_en", "tap 515 200", "page07.btuba_button_but_tuba",
       10},  // the tuba image over the surdo
      {"id_en", "tap 1370 650", "page07.bhorn_button_but_horn", 10},
      {"id_en", "tap 758 990", "page07.bganza_button_but_ganza", 8},
      {"id_en", "tapon btimpani", "page07.btimpani_button_but_timapni", 8},
  };
  for (const auto& c : cases) {
    auto r = runBook(toOverview(c.flag) + c.tap + "\nwait 100\ndump page\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto sent =
        r.grep(std::string(" bus page0") + (std::string(c.flag) == "id_es" ? "2." : "7."));
    ASSERT_EQ(sent.size(), 1u) << c.tap << "\n" << r.out;
    EXPECT_EQ(sent[0], std::string("500 bus ") + c.event) << c.tap;
    EXPECT_TRUE(r.has("500 enter " + scene(c.target) + " - 0")) << c.tap;
    EXPECT_EQ(r.dump(0),
              "{\"page\":" + std::to_string(c.target) + ",\"scene\":\"" + scene(c.target) + "\"}")
        << c.tap;
    EXPECT_TRUE(r.grep("500 audio play").empty()) << c.tap;  // a picture plays nothing
  }
}

// Page 7's flute carries two bindings: the later one replaces the earlier's handler, so one tap
// raises one event and the page changes once.
TEST(OldOverview, SecondBindingOnTheFluteReplacesTheFirst) {
  auto r = runBook(toOverview("id_en") + "tapon b_flauto_tr\nwait 100\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.grep("bus page07.b_flauto_tr_button_but_flutetr").size(), 1u);
  EXPECT_FALSE(r.has("b_flauto_tr_button_but_travflute"));
  EXPECT_TRUE(r.has("500 enter views.page010Scene - 0"));
}

TEST(OldOverview, TabsLanguageSwitchAndClose) {
  const struct {
    const char* flag;
    const char* tap;
    const char* enter;
  } cases[] = {
      {"id_es", "tapon plkb_PERCU", "enter views.page03Scene crossFade 0"},
      {"id_es", "tapon plkb_VOCES", "enter views.page05Scene crossFade 0"},
      {"id_es", "tapon plkB_ENG_large", "enter views.page07Scene flipFadeOutIn 0"},
      {"id_en", "tapon plkWIND", "enter views.page010Scene crossFade 0"},
      {"id_en", "tapon plkB_ESP_large_", "enter views.page02Scene flipFadeOutIn 0"},
      {"id_en", "tapon plkb_close", "enter views.page01Scene - 0"},
  };
  for (const auto& c : cases) {
    auto r = runBook(toOverview(c.flag) + c.tap + "\nwait 100\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.has(std::string("500 ") + c.enter)) << c.tap << "\n" << r.out;
  }
}

// Page 3 from page 2's agogo, page 8 from page 7's, and so on: shown at 516 ms, script on at 700.
std::string toFamily(const std::string& flag, const std::string& picture) {
  return toOverview(flag) + "tapon " + picture + "\nwait 200\n";
}

TEST(OldFamily, FigureTapPlaysAtOnceSpeaksAfterASecondAndSilencesTheIntro) {
  const struct {
    const char* flag;
    const char* picture;  // on the overview page
    const char* intro;    // as the family page shows
    const char* figure;
    const char* sound;
    const char* stop;
    const char* name;
    const char* sequence;
  } cases[] = {
      {"id_es", "bagogo", "516 audio play 7 ESP_cards_0608.mp3", "bclash",
       "700 audio play 1 clashcymbals.mp3 loops=0 volume=1", "700 audio stop 7",
       "1700 audio play 28 A02_ES_39.mp3 loops=0 volume=1", "CLASH"},
      {"id_en", "bagogo", "516 audio play 3 ENG_cards_0608.mp3", "bclash",
       "700 audio play 14 clashcymbals.mp3 loops=0 volume=1", "700 audio stop 3",
       "1700 audio play 31 B02_ENG_39.mp3 loops=0 volume=1", "CLASH"},
      {"id_es", "bviolin", "516 audio play 20 ESP_cards_0508.mp3", "bcello",
       "700 audio play 31 cello.mp3 loops=0 volume=1", "700 audio stop 20",
       "1700 audio play 14 A02_ES_03.mp3 loops=0 volume=1", "CELLO"},
      {"id_en", "bviolin", "516 audio play 3 ENG_cards_0508.mp3", "bcello",
       "700 audio play 31 cello.mp3 loops=0 volume=1", "700 audio stop 3",
       "1700 audio play 14 B02_ENG_03.mp3 loops=0 volume=1", "CELLO"},
      {"id_es", "bapito", "516 audio play 1 ESP_cards_0408.mp3", "trombone",
       "700 audio play 3 trombone10.mp3 loops=0 volume=1", "700 audio stop 1",
       "1700 audio play 16 A02_ES_37.mp3 loops=0 volume=1", "TROMB"},
      {"id_en", "bapito", "516 audio play 3 ENG_cards_0408.mp3", "bhorn",
       "700 audio play 2 horn10.mp3 loops=0 volume=1", "700 audio stop 3",
       "1700 audio play 14 B02_ENG_34.mp3 loops=0 volume=1", "HORN"},
      {"id_es", "chor01", "516 audio play 28 ESP_cards_0708.mp3", "beat02",
       "700 audio play 1 beatbox02.mp3 loops=0 volume=1", "700 audio stop 28",
       "1700 audio play 20 A02_ES_13.mp3 loops=0 volume=1", "beat02"},
      {"id_en", "chor01", "516 audio play 1 ENG_cards_0708.mp3", "beat02",
       "700 audio play 28 beatbox02.mp3 loops=0 volume=1", "700 audio stop 1",
       "1700 audio play 20 B02_ENG_13.mp3 loops=0 volume=1", "beat02"},
      {"id_en", "chor01", "516 audio play 1 ENG_cards_0708.mp3", "chor01",
       "700 audio play 15 fem04.mp3 loops=0 volume=1", "700 audio stop 1",
       "1700 audio play 24 B02_ENG_24.mp3 loops=0 volume=1", "CHOR01"},
  };
  for (const auto& c : cases) {
    auto r = runBook(toFamily(c.flag, c.picture) + "tapon " + c.figure +
                     "\nwait 100\ndump object " + c.figure + "\nwait 1000\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.has(c.intro)) << c.figure << "\n" << r.out;
    EXPECT_TRUE(r.has(c.sound)) << c.figure;
    EXPECT_TRUE(r.has(c.stop)) << c.figure;
    EXPECT_TRUE(r.has(c.name)) << c.figure;
    EXPECT_NE(r.dump(0).find(std::string("\"sequence\":\"") + c.sequence + "\""), std::string::npos)
        << r.dump(0);
  }
}

TEST(OldFamily, LeavingWithinASecondDropsTheSpokenName) {
  auto r = runBook(toFamily("id_es", "bagogo") +
                   "tapon bagogo\nwait 300\ntapon plkb_back\nwait 1500\ndump page\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.has("700 audio play 6 Agogo.mp3"));
  EXPECT_TRUE(r.has("1000 enter views.page02Scene - 0"));
  EXPECT_TRUE(r.has("timer cancel newTimer_871"));
  EXPECT_FALSE(r.has("A02_ES_27.mp3 loops"));
  EXPECT_EQ(r.dump(0), "{\"page\":2,\"scene\":\"views.page02Scene\"}");
}

// A tap that no figure or button takes reaches the family picture: on pages 3, 4, 5 a button
// that plays the boom and leaves the narration on; elsewhere a plain image.
TEST(OldFamily, FamilyPictureBoomsOnlyWhereItIsAButton) {
  const struct {
    const char* flag;
    const char* picture;
    const char* tap;
    const char* boom;  // empty: nothing plays
  } cases[] = {
      {"id_es", "bagogo", "tapon check", "700 audio play 32 boom.mp3 loops=0 volume=1"},
      {"id_es", "bviolin", "tapon plkb_CUERDA", "700 audio play 5 boom.mp3 loops=0 volume=1"},
      {"id_en", "bagogo", "tapon plkPERCUSSION", ""},
      {"id_en", "bviolin", "tap 1012 1000", ""},
      {"id_es", "bapito", "tapon plkb_VIENTO", ""},
      {"id_es", "chor01", "tapon check", "700 audio play 32 boom.mp3 loops=0 volume=1"},
      {"id_en", "chor01", "tapon plkVOICES", ""},
  };
  for (const auto& c : cases) {
    auto r = runBook(toFamily(c.flag, c.picture) + c.tap + "\nwait 100\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    if (*c.boom)
      EXPECT_TRUE(r.has(c.boom)) << c.tap << "\n" << r.out;
    else
      EXPECT_FALSE(r.has("boom.mp3 loops")) << c.tap;
    EXPECT_FALSE(r.has("700 audio stop")) << c.tap;
    EXPECT_FALSE(r.has("700 enter")) << c.tap;
  }
}

TEST(OldFamily, BarLeadsToTheOtherFamiliesTheTwinAndBack) {
  const struct {
    const char* flag;
    const char* picture;
    const char* tap;
    const char* enter;
  } cases[] = {
      {"id_es", "bagogo", "tapon plkB_ENG_large", "enter views.page08Scene crossFade 0"},
      {"id_es", "bagogo", "tapon plkb_VIENTO", "enter views.page06Scene crossFade 0"},
      {"id_es", "bviolin", "tapon plkb_PERCU", "enter views.page03Scene crossFade 0"},
      {"id_es", "bviolin", "tapon plkb_back", "enter views.page02Scene - 0"},
      {"id_en", "bagogo", "tapon plkB_ESP_large_", "enter views.page03Scene crossFade 0"},
      {"id_en", "bagogo", "tapon plkVOICES", "enter views.page011Scene crossFade 0"},
      {"id_en", "bviolin", "tapon plkWIND", "enter views.page010Scene crossFade 0"},
      {"id_en", "bviolin", "tapon plkb_back", "enter views.page07Scene - 0"},
      {"id_es", "bapito", "tapon plkB_ENG_large", "enter views.page010Scene crossFade 0"},
      {"id_en", "bapito", "tapon plkPERCUSSION", "enter views.page08Scene crossFade 0"},
      {"id_es", "chor01", "tapon plkB_ENG_large", "enter views.page011Scene crossFade 0"},
      {"id_es", "chor01", "tapon plkb_back", "enter views.page02Scene - 0"},
      {"id_en", "chor01", "tapon plkB_ESP_large_", "enter views.page05Scene crossFade 0"},
      {"id_en", "chor01", "tapon plkSTRING", "enter views.page09Scene crossFade 0"},
  };
  for (const auto& c : cases) {
    auto r = runBook(toFamily(c.flag, c.picture) + c.tap + "\nwait 100\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.has(std::string("700 ") + c.enter)) << c.tap << "\n" << r.out;
  }
}

}  // namespace
