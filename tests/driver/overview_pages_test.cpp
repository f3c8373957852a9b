// The overview pages 25 (ES) and 29 (EN), end to end: entered from their start pages, the
// narration, instrument taps that lead to the family pages, and the buttons on the bar.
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
  EXPECT_EQ(r.grep("audio load violin.mp3").size(), 2u);
  EXPECT_EQ(r.grep("audio release violin.mp3").size(), 2u);  // each visit releases its own
  EXPECT_EQ(r.grep("timer fire timer_818").size(), 1u);
  EXPECT_EQ(r.dump(2), R"({"page":26,"scene":"views.page026Scene"})");
}
