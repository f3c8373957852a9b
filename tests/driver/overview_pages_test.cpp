// The overview pages end to end: 25 (ES) and 29 (EN) entered from their start pages, the
// narration, instrument taps that lead to the family pages, the buttons on the bar; then the
// Italian, Portuguese, French and Catalan pages 39, 45, 51 and 57.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "book_run.h"

using Json = nlohmann::json;

namespace {

// Enters the overview page from the cover through the start page; the page is shown at 316 ms
// and the script goes on at 500 ms.
std::string toOverview(const std::string& flag) {
  return "wait 200\ntapon " + flag + "\nwait 100\ntapon start_new_ed\nwait 200\n";
}

// "views.page01Scene", "views.page025Scene".
std::string scene(int page) {
  return "views.page0" + std::to_string(page) + "Scene";
}

long lineTime(const DriverRun& r, int index) {
  return timeOf(r.lines.at(static_cast<std::size_t>(index)));
}

TEST(Overview, NewEditionButtonEntersTheOverviewAndItsNarrationPlaysOnce) {
  const struct {
    const char* flag;
    int page;
    const char* play;
    const char* channel;       // the narration's
    const char* otherChannel;  // the other overview page's narration channel
  } cases[] = {
      {"id_es", 25, "316 audio play 25 ESPcards_3.mp3 loops=0 volume=0.8 fade=0", " 25", " 26"},
      {"id_en", 29, "316 audio play 26 ENGcards_3.mp3 loops=0 volume=0.8 fade=0", " 26", " 25"},
  };
  for (const auto& c : cases) {
    auto r = runBook(toOverview(c.flag) + "tapon n_violin\nwait 1000\ndump page\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.has("300 enter " + scene(c.page) + " - 0")) << c.flag;
    EXPECT_EQ(r.dump(0),
              "{\"page\":" + std::to_string(c.page) + ",\"scene\":\"" + scene(c.page) + "\"}");
    const auto plays = r.grep("cards_3.mp3 loops");
    ASSERT_EQ(plays.size(), 1u) << c.flag << "\n" << r.out;
    EXPECT_EQ(plays[0], c.play);
    EXPECT_TRUE(r.has(std::string("316 audio volume") + c.channel + " 0.8")) << c.flag;
    EXPECT_EQ(r.find(std::string("audio volume") + c.otherChannel), -1) << c.flag;
    // An instrument plays beside the narration: nothing stops it.
    EXPECT_TRUE(r.has("500 audio play 10 violin.mp3")) << c.flag;
    EXPECT_EQ(r.find(std::string("audio stop") + c.channel), -1) << c.flag;
  }
}

TEST(Overview, InstrumentTapPlaysItAndLeadsToItsFamilyPage) {
  const struct {
    const char* flag;
    const char* object;
    const char* event;
    int channel;
    const char* play;
    const char* timer;
    long delay;
    int target;
    const char* sequence;
    int lastFrame;  // shown just before the page changes
  } cases[] = {
      {"id_es", "n_violin", "page025.n_violin_button_but_10violin", 10,
       "violin.mp3 loops=1 volume=0.8", "timer_818", 2500, 26, "violin", 6},
      {"id_en", "n_violin", "page029.n_violin_button_but_10violin", 10,
       "violin.mp3 loops=1 volume=0.8", "timer_818", 2500, 31, "violin", 6},
      // The bassoon's copy plays all nine frames here.
      {"id_es", "n_bassoon", "page025.n_bassoon_button_but_03bassoon", 3,
       "fagot.mp3 loops=1 volume=0.8", "timer_932", 3000, 23, "bassoon", 9},
      {"id_en", "n_tuba", "page029.n_tuba_button_but_07tuba", 8, "tuba10.mp3 loops=2 volume=0.8",
       "timer_348", 2500, 30, "tuba", 4},
      {"id_es", "n_clash", "page025.n_clash_button_but_20cymbals", 22,
       "clashcymbals.mp3 loops=2 volume=0.8", "timer_870", 2500, 27, "cymbals", 6},
      {"id_en", "n_pandeiro", "page029.n_pandeiro_button_but_22pandeiro", 20,
       "Pandeiro.mp3 loops=1 volume=0.8", "timer_371", 3000, 32, "pandeiro", 8},
  };
  for (const auto& c : cases) {
    const std::string before = "wait " + std::to_string(c.delay - 50) + "\n";
    auto r = runBook(toOverview(c.flag) + "tapon " + c.object + "\n" + before + "dump object " +
                     c.object + "\nwait 200\ndump page\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string ch = std::to_string(c.channel);
    EXPECT_TRUE(r.has("500 bus " + std::string(c.event))) << c.event;
    EXPECT_TRUE(r.has("500 audio volume " + ch + " 0.8")) << c.event;
    EXPECT_TRUE(r.has("500 audio play " + ch + " " + c.play + " fade=0")) << c.event;
    EXPECT_TRUE(r.has("500 timer start " + std::string(c.timer) + " " + std::to_string(c.delay)))
        << c.event;
    const Json sprite = Json::parse(r.dump(0));
    EXPECT_EQ(sprite["sequence"], c.sequence) << c.event;
    EXPECT_GE(sprite["frame"].get<int>(), c.lastFrame) << c.event;
    const int enter = r.find("enter " + scene(c.target) + " - 0");
    ASSERT_GE(enter, 0) << c.event << "\n" << r.out;
    EXPECT_EQ(lineTime(r, enter), 500 + c.delay) << c.event;
    EXPECT_GE(r.find("audio stop " + ch, enter), 0) << c.event;
    EXPECT_EQ(r.grep("enter ").size(), 4u) << c.event;  // cover, start, overview, family
  }
}

TEST(Overview, TapsWithinTheDelayStartMoreTimersButThePageChangesOnce) {
  // A second tap 1 s later, and a double tap (its second tap counts 2): every tap counts.
  for (const char* taps : {"tapon n_violin\nwait 1000\ntapon n_violin\n",
                           "tapon n_violin\nwait 100\ntapon n_violin\n"}) {
    auto r = runBook(toOverview("id_es") + taps + "wait 3000\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.grep("timer start timer_818 2500").size(), 2u) << taps;
    EXPECT_EQ(r.grep("audio play 10 violin.mp3").size(), 2u) << taps;
    const auto enters = r.grep("enter views.page026Scene");
    ASSERT_EQ(enters.size(), 1u) << taps << r.out;
    EXPECT_EQ(timeOf(enters[0]), 3000) << "2.5 s after the first tap";
    EXPECT_EQ(r.grep("timer fire timer_818").size(), 1u);
    EXPECT_EQ(r.grep("timer cancel timer_818").size(), 1u);
  }
}

TEST(Overview, TheFirstTimerToFireDecides) {
  auto r = runBook(toOverview("id_es") + "tapon n_bassoon\nwait 400\ntapon n_violin\nwait 3000\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.has("900 audio play 10 violin.mp3"));
  const int enter = r.find("enter views.page026Scene - 0");
  ASSERT_GE(enter, 0) << r.out;
  EXPECT_EQ(lineTime(r, enter), 3400);
  EXPECT_GE(r.find("timer cancel timer_932", enter), 0);
  EXPECT_GE(r.find("audio stop 3", enter), 0);
  EXPECT_FALSE(r.has("enter views.page023Scene"));
}

TEST(Overview, BarButtonsLeadOnAtOnceAndNoFamilyPageFollows) {
  const struct {
    const char* flag;
    const char* object;
    int target;
    const char* through;  // the action event an English tab raises
  } cases[] = {
      {"id_es", "viento_b", 23, ""},
      {"id_es", "cuerda_b", 26, ""},
      {"id_es", "percus_b", 27, ""},
      {"id_es", "bingo", 22, ""},
      {"id_es", "plkb_back", 24, ""},
      {"id_es", "plkb_close", 1, ""},
      {"id_en", "wind_b_EN", 30, "page029.action_act_GO_viento"},
      {"id_en", "string_b_EN", 31, "page029.action_act_GO_cuerda"},
      {"id_en", "percuss_b_EN", 32, "page029.action_act_GO_percus"},
      {"id_en", "play_bingo", 33, ""},
      {"id_en", "plkb_back", 28, ""},
      {"id_en", "plkb_close", 1, ""},
  };
  for (const auto& c : cases) {
    // Two taps on the violin leave two timers pending when the button is tapped.
    auto r = runBook(toOverview(c.flag) + "tapon n_violin\nwait 500\ntapon n_violin\nwait 500\n" +
                     "tapon " + c.object + "\nwait 3000\ndump page\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const int enter = r.find("1500 enter " + scene(c.target) + " - 0");
    ASSERT_GE(enter, 0) << c.object << "\n" << r.out;
    if (*c.through) {
      EXPECT_GE(r.find(std::string("1500 bus ") + c.through), 0) << c.object;
    }
    EXPECT_EQ(r.grep("timer cancel timer_818").size(), 2u) << c.object;
    EXPECT_EQ(r.find("timer fire timer_818"), -1) << c.object;
    EXPECT_EQ(r.grep(" enter ").size(), 4u) << c.object << "\n" << r.out;
    EXPECT_EQ(r.find("1500 audio play"), -1) << c.object << ": a button plays nothing";
  }
}

TEST(Overview, TapsGoToTheUppermostListener) {
  // The trumpet lies over the recorder; the title over the top of the wind tab takes no taps.
  auto r = runBook(toOverview("id_es") + "tap 1150 1000\nwait 500\ntap 586 1370\nwait 100\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.has("500 bus page025.n_trumpet_button_but_04trumpet"));
  EXPECT_FALSE(r.has("n_recorder_button"));
  EXPECT_TRUE(r.has("1000 bus page025.viento_b_button_f_goviento"));
  EXPECT_TRUE(r.has("1000 enter views.page023Scene - 0"));
}

}  // namespace

TEST(Overview, ASecondVisitStartsAfreshWithNothingLeftOfTheFirst) {
  // Violin tapped, then back to the start page before its delay ends, and in again.
  auto r = runBook(toOverview("id_es") +
                   "tapon n_violin\nwait 500\ntapon plkb_back\nwait 200\ntapon start_new_ed\n"
                   "wait 3000\ndump page\ndump object n_violin\ntapon n_violin\nwait 2600\n"
                   "dump page\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.dump(0), R"({"page":25,"scene":"views.page025Scene"})");
  EXPECT_EQ(Json::parse(r.dump(1))["sequence"], "default");
  EXPECT_EQ(Json::parse(r.dump(1))["frame"], 1);
  EXPECT_EQ(r.grep("audio play 25 ESPcards_3.mp3").size(), 2u);
  // Each visit loads its own violin, before the strings page entered last loads one more.
  const int strings = r.find("enter views.page026Scene");
  ASSERT_GE(strings, 0);
  int loads = 0;
  for (int k = 0; k < strings; ++k)
    if (r.lines[static_cast<std::size_t>(k)].find("audio load violin.mp3") != std::string::npos)
      ++loads;
  EXPECT_EQ(loads, 2);
  EXPECT_EQ(r.grep("audio release violin.mp3").size(), 2u);  // each visit releases its own
  EXPECT_EQ(r.grep("timer fire timer_818").size(), 1u);
  EXPECT_EQ(r.dump(2), R"({"page":26,"scene":"views.page026Scene"})");
}

namespace {

// The Italian, Portuguese, French and Catalan pages, by the cover's flag.
struct LaterPage {
  const char* flag;
  int page;
  const char* windTab;
  const char* bingo;
  int windPage, bingoPage;
};
const LaterPage kLaterPages[] = {
    {"id_it", 39, "FIATO_IT_copia_button_but_gofiato", "GIOCA_BINGO_button_but_gobingo", 35, 38},
    {"id_pt", 45, "vent_PTCA_button_but_govento", "joga_PT_button_but_gobingo", 41, 44},
    {"id_fr", 51, "vent_FrCA_button_but_govent", "joue_FR_button_but_gobingo", 47, 50},
    {"id_ca", 57, "vent_FrCA_button_but_govent", "juga_CA_button_but_gobingo", 53, 56},
};

std::string pageName(int page) {
  return "page0" + std::to_string(page);
}

}  // namespace

TEST(LaterOverview, NewEditionButtonEntersTheOverviewOfItsLanguageAndNothingPlays) {
  for (const auto& c : kLaterPages) {
    auto r = runBook(toOverview(c.flag) + "wait 1500\ndump page\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.has("300 enter " + scene(c.page) + " - 0")) << c.flag << "\n" << r.out;
    EXPECT_EQ(r.dump(0),
              "{\"page\":" + std::to_string(c.page) + ",\"scene\":\"" + scene(c.page) + "\"}");
    EXPECT_TRUE(r.has("316 scene " + scene(c.page) + " show-did")) << c.flag;
    for (const auto& play : r.grep("audio play"))
      EXPECT_LE(timeOf(play), 300) << c.flag << ": " << play;
  }
}

TEST(LaterOverview, InstrumentTapPlaysItAndLeadsToItsFamilyPageAfterItsDelay) {
  const struct {
    const char* flag;
    const char* object;
    const char* event;
    int channel;
    const char* play;
    const char* timer;
    const char* action;
    long delay;
    int target;
    const char* sequence;
    int frameAtLeast;  // shown just before the page changes
  } cases[] = {
      // The trumpet waits a second longer than the others.
      {"id_it", "n_trumpet", "page039.n_trumpet_button_but_04trumpet", 4,
       "trumpet01-7.mp3 loops=1 volume=0.8", "timer_449", "page039.action_act_GO_viento", 3000, 35,
       "trumpet", 8},
      {"id_pt", "n_violin", "page045.n_violin_button_but_10violin", 10,
       "violin.mp3 loops=1 volume=0.8", "timer_818", "page045.action_act_GO_cuerda", 2000, 42,
       "violin", 4},
      {"id_fr", "n_drums", "page051.n_drums_button_but_17drums", 17, "drums.mp3 loops=1 volume=0.8",
       "timer_285", "page051.action_act_GO_percus", 2000, 49, "drums", 5},
      {"id_ca", "n_clash", "page057.n_clash_button_but_20cymbals", 22,
       "clashcymbals.mp3 loops=2 volume=0.8", "timer_870", "page057.action_act_GO_percus", 2000, 55,
       "cymbals", 3},
  };
  for (const auto& c : cases) {
    const std::string before = "wait " + std::to_string(c.delay - 50) + "\n";
    auto r = runBook(toOverview(c.flag) + "tapon " + c.object + "\n" + before + "dump object " +
                     c.object + "\nwait 200\ndump page\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string ch = std::to_string(c.channel);
    EXPECT_TRUE(r.has("500 bus " + std::string(c.event))) << c.event;
    EXPECT_TRUE(r.has("500 audio volume " + ch + " 0.8")) << c.event;
    EXPECT_TRUE(r.has("500 audio play " + ch + " " + c.play + " fade=0")) << c.event;
    EXPECT_TRUE(r.has("500 timer start " + std::string(c.timer) + " " + std::to_string(c.delay)))
        << c.event;
    const Json sprite = Json::parse(r.dump(0));
    EXPECT_EQ(sprite["sequence"], c.sequence) << c.event;
    EXPECT_GE(sprite["frame"].get<int>(), c.frameAtLeast) << c.event;
    const std::string at = std::to_string(500 + c.delay);
    EXPECT_TRUE(r.has(at + " bus " + c.action)) << c.event << "\n" << r.out;
    const int enter = r.find(at + " enter " + scene(c.target) + " - 0");
    ASSERT_GE(enter, 0) << c.event << "\n" << r.out;
    EXPECT_GE(r.find("audio stop " + ch, enter), 0) << c.event;
    EXPECT_EQ(r.grep("enter ").size(), 4u) << c.event;  // cover, start, overview, family
    EXPECT_EQ(r.dump(1),
              "{\"page\":" + std::to_string(c.target) + ",\"scene\":\"" + scene(c.target) + "\"}");
  }
}

TEST(LaterOverview, TapsGoToTheUppermostListenerOnEveryPage) {
  // Tap points 100 ms apart from 500 ms; the instruments' timers are still pending when the
  // wind tab leads on at 1100 ms.
  const struct {
    int x, y;
    const char* event;  // "" for nothing
  } taps[] = {
      {1150, 1000, "n_trumpet_button_but_04trumpet"},  // over the recorder
      {1300, 850, "n_cello_button_but_12cello"},
      {620, 300, "n_tuba_button_but_07tuba"},            // over the sax and the bassoon
      {1300, 1300, "n_recorder_button_but_01recorder"},  // through the bar and the title
      {1450, 1500, ""},
      {1240, 420, ""},
      {586, 1380, nullptr},  // the wind tab, through the title
  };
  for (const auto& c : kLaterPages) {
    std::string script = toOverview(c.flag);
    for (const auto& t : taps)
      script += "tap " + std::to_string(t.x) + " " + std::to_string(t.y) + "\nwait 100\n";
    auto r = runBook(script);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    long time = 500;
    for (const auto& t : taps) {
      const std::string at = std::to_string(time) + " bus ";
      if (t.event == nullptr) {
        EXPECT_TRUE(r.has(at + pageName(c.page) + "." + c.windTab)) << c.flag << "\n" << r.out;
      } else if (*t.event) {
        EXPECT_TRUE(r.has(at + pageName(c.page) + "." + t.event)) << c.flag << " " << t.event;
      } else {
        EXPECT_EQ(r.find(at), -1) << c.flag << " " << t.x << "," << t.y;
      }
      time += 100;
    }
    EXPECT_TRUE(r.has("1100 enter " + scene(c.windPage) + " - 0")) << c.flag;
    EXPECT_EQ(r.grep(" enter ").size(), 4u) << c.flag << "\n" << r.out;
  }
  // The close button over the transverse flute, the bingo button over the triangle.
  for (const auto& c : kLaterPages)
    for (const auto& [x, y, event, target] :
         {std::tuple{1854, 100, "plkb_close_button_but_gohome", 1},
          std::tuple{1600, 1295, c.bingo, c.bingoPage}}) {
      auto r = runBook(toOverview(c.flag) + "tap " + std::to_string(x) + " " + std::to_string(y) +
                       "\nwait 100\n");
      ASSERT_EQ(r.exitCode, 0) << r.err;
      EXPECT_TRUE(r.has("500 bus " + pageName(c.page) + "." + event)) << c.flag << " " << event;
      EXPECT_TRUE(r.has("500 enter " + scene(target) + " - 0")) << c.flag << " " << event;
    }
}
