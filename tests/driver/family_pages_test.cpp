// The family pages with spoken names, 23, 26, 27 (ES) and 30, 31, 32 (EN), end to end: entered
// from their overview pages, the intro, instrument taps with their spoken names, the tabs
// between the families, and the back, bingo and close buttons.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "book_run.h"

using Json = nlohmann::json;

namespace {

// From the cover through the start and overview pages to a family page by the overview's tab:
// the family page is entered at 500 ms, shown at 516 ms, and the script goes on at 700 ms.
std::string toFamily(const std::string& flag, const std::string& tab) {
  // The waits add up to the times the tests rely on: flag at 200 ms, start at 300, tab at 500,
  // next step at 700. Changing one shifts the expected times throughout this file. The text ends
  // with a line break, so callers can append a command directly.
  return "wait 200\ntapon " + flag + "\nwait 100\ntapon start_new_ed\nwait 200\ntapon " + tab +
         "\nwait 200\n";
}

std::string scene(int page) {
  return "views.page0" + std::to_string(page) + "Scene";
}

std::string pageName(int page) {
  return "page0" + std::to_string(page);
}

struct Route {
  const char* flag;
  const char* tab;  // on the overview page
  int page;
};
// Page numbers are unique here, because route returns the first row that matches.
const Route kRoutes[] = {
    {"id_es", "viento_b", 23},  {"id_es", "cuerda_b", 26},    {"id_es", "percus_b", 27},
    {"id_en", "wind_b_EN", 30}, {"id_en", "string_b_EN", 31}, {"id_en", "percuss_b_EN", 32},
};

// Scans the table and returns a copy of the row. A page without a row throws, which fails the test
// at once instead of running a script that leads nowhere.
Route route(int page) {
  for (const auto& r : kRoutes)
    if (r.page == page) return r;
  throw std::out_of_range("no route to page " + std::to_string(page));
}

TEST(FamilyPages, EachPagePlaysItsIntroOnceWhenShown) {
  const struct {
    int page;
    const char* file;
    // The whole trace line, time included: 516 ms is when the page is shown, 16 ms after it is
    // entered. The intro's channel differs from page to page, for example 17 on page 23 but 8 on
    // page 26.
    const char* play;
  } cases[] = {
      {23, "ESPcards_4.mp3", "516 audio play 17 ESPcards_4.mp3 loops=0 volume=0.8 fade=0"},
      {26, "ESPcards_5.mp3", "516 audio play 8 ESPcards_5.mp3 loops=0 volume=0.8 fade=0"},
      {27, "ESPcards_6.mp3", "516 audio play 9 ESPcards_6.mp3 loops=0 volume=0.8 fade=0"},
      {30, "ENGcards_4.mp3", "516 audio play 17 ENGcards_4.mp3 loops=0 volume=0.8 fade=0"},
      {31, "ENGcards_5.mp3", "516 audio play 9 ENGcards_5.mp3 loops=0 volume=0.8 fade=0"},
      {32, "ENGcards_6.mp3", "516 audio play 19 ENGcards_6.mp3 loops=0 volume=0.8 fade=0"},
  };
  for (const auto& c : cases) {
    const Route to = route(c.page);
    auto r = runBook(toFamily(to.flag, to.tab) + "wait 1000\ndump page\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.has("500 enter " + scene(c.page) + " - 0")) << c.page << "\n" << r.out;
    // Compared as text, so the order of the keys and the absence of spaces count too.
    EXPECT_EQ(r.dump(0),
              "{\"page\":" + std::to_string(c.page) + ",\"scene\":\"" + scene(c.page) + "\"}");
    // Searches the whole run by file name whatever the channel or time, so a repeated intro would
    // be found as well. Adding "loops" keeps the match to play lines.
    const auto plays = r.grep(std::string(c.file) + " loops");
    ASSERT_EQ(plays.size(), 1u) << c.page << "\n" << r.out;
    EXPECT_EQ(plays[0], c.play);
  }
}

TEST(FamilyPages, ATapPlaysTheInstrumentAndItsSpokenNameAfterItsDelay) {
  const struct {
    int page;
    const char* object;
    const char* event;
    // The channel is part of the expectation and can differ from the number in the event name, as
    // with the tuba: 07 in the event, channel 8 here.
    const char* sound;  // channel, file, loops and volume
    const char* timer;
    // Milliseconds from the tap to the spoken name. It is 3000 for the bassoon and the blues
    // guitars and 2000 in the other rows, and the script's waits are computed from it.
    long delay;
    const char* name;  // channel and file
    const char* sequence;
  } cases[] = {
      {23, "n_bassoon", "n_bassoon_button_but_03bassoon", "3 fagot.mp3 loops=0 volume=0.8",
       "newTimer_418", 3000, "18 A02_ES_40.mp3", "fagot"},
      {23, "n_flauto_tr", "n_flauto_tr_button_but_02flute_tr",
       "2 flauta_travesera.mp3 loops=0 volume=0.8", "newTimer_015", 2000, "12 A_02_ES_01_T.mp3",
       "flute"},
      {26, "n_BANJO", "n_BANJO_button_but_14_banjo", "14 banjo.mp3 loops=0 volume=0.8",
       "newTimer_629", 2000, "23 A02_ES_banjo.mp3", "banjo"},
      {27, "n_Triangle", "n_Triangle_button_but_23triangle", "23 triangulo.mp3 loops=0 volume=0.8",
       "newTimer_011", 2000, "16 A02_ES_triangulo.mp3", "triangle"},
      {30, "n_flauto_tr", "n_flauto_tr_button_but_02_flute",
       "2 flauta_travesera.mp3 loops=0 volume=0.8", "newTimer_187", 2000, "12 B_02_EN_01_T.mp3",
       "flute50tr"},
      {30, "n_tuba", "n_tuba_button_but_07tuba", "8 tuba10.mp3 loops=1 volume=0.8", "newTimer_415",
       2000, "14 B02_ENG_36.mp3", "tuba"},
      {31, "n_guitarsblues", "n_guitarsblues_button_but_09guitarsblues",
       "9 blues_guitars.mp3 loops=0 volume=0.8", "newTimer_128", 3000, "17 B02_ENG_02.mp3",
       "guitarsblues"},
      {31, "n_contrabass", "n_contrabass_button_but_13dbass",
       "13 contrabass07.mp3 loops=0 volume=1", "newTimer_160", 2000, "20 B02_ENG_10.mp3", "dbass"},
      {32, "n_udu", "n_udu_button_but_19udu", "19 udu.mp3 loops=0 volume=0.8", "newTimer_765", 2000,
       "28 B02_ENG_15.mp3", "udu"},
  };
  for (const auto& c : cases) {
    const Route to = route(c.page);
    // The object is dumped 100 ms before the name is due and the script ends 100 ms after it. For
    // the bassoon, with a delay of 3000, that means a dump at 3600 ms, the name at 3700 and the
    // end at 3800.
    auto r = runBook(toFamily(to.flag, to.tab) + "tapon " + c.object + "\nwait " +
                     std::to_string(c.delay - 100) + "\ndump object " + c.object + "\nwait 200\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The tap falls at 700 ms, so a delay of 2000 puts the name at 2700.
    const std::string at = std::to_string(700 + c.delay);
    EXPECT_TRUE(r.has("700 bus " + pageName(c.page) + "." + c.event)) << c.event << "\n" << r.out;
    EXPECT_TRUE(r.has("700 audio play " + std::string(c.sound) + " fade=0")) << c.event;
    EXPECT_TRUE(r.has("700 timer start " + std::string(c.timer) + " " + std::to_string(c.delay)))
        << c.event;
    const std::string name = c.name;
    // Cuts "18 A02_ES_40.mp3" down to "18" for the volume check.
    const std::string channel = name.substr(0, name.find(' '));
    // Searched over the whole run, so the name must play exactly once and not already at the tap.
    const auto names = r.grep("audio play " + name);
    ASSERT_EQ(names.size(), 1u) << c.event << "\n" << r.out;
    EXPECT_EQ(names[0], at + " audio play " + name + " loops=0 volume=0.8 fade=0");
    EXPECT_TRUE(r.has(at + " audio volume " + channel + " 0.8")) << c.event;
    // The tap sequence is still the current one shortly before the name starts.
    EXPECT_EQ(Json::parse(r.dump(0))["sequence"], c.sequence) << c.event;
  }
}

TEST(FamilyPages, TabsLeadFromFamilyToFamilyAndLeavingDropsAWaitingName) {
  const struct {
    int first;
    // Its spoken name must be due later than 500 ms after the tap, or there would be no waiting
    // timer left to cancel when the first tab is tapped.
    const char* instrument;  // tapped 500 ms before each tab
    const char* timer;
    const char* tabs[3];
    int pages[3];
  } cases[] = {
      {23, "n_trumpet", "newTimer_100", {"cuerda_b", "percus_b", "viento_b"}, {26, 27, 23}},
      {30, "n_trumpet", "newTimer_923", {"string_b_EN", "percuss_b_EN", "wind_b_EN"}, {31, 32, 30}},
  };
  for (const auto& c : cases) {
    const Route to = route(c.first);
    std::string script = toFamily(to.flag, to.tab) + "tapon " + c.instrument + "\nwait 500\n";
    for (const char* tab : c.tabs) script += "tapon " + std::string(tab) + "\nwait 300\n";
    auto r = runBook(script);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // 700 ms plus the 500 ms wait after the instrument gives the first tab; the other two follow
    // at 1500 and 1800.
    long t = 1200;
    for (int k = 0; k < 3; ++k) {
      EXPECT_TRUE(r.has(std::to_string(t) + " enter " + scene(c.pages[k]) + " - 0"))
          << c.first << " to " << c.pages[k] << "\n"
          << r.out;
      t += 300;
    }
    // The trumpet's spoken name was still waiting when the page was left.
    EXPECT_TRUE(r.has("1200 timer cancel " + std::string(c.timer))) << c.first;
    // The cancel is expected in the same millisecond as the tab's tap, and no fire line for that
    // timer may appear anywhere in the run.
    EXPECT_EQ(r.find("timer fire " + std::string(c.timer)), -1) << c.first;
    // Nothing may play on channel 11 in the whole run. The trailing space ends the number, so a
    // longer one does not match.
    EXPECT_EQ(r.find("audio play 11 "), -1) << c.first;
    EXPECT_TRUE(r.has("1200 audio stop 4")) << c.first;
    // Back on the first page, its intro plays again.
    EXPECT_EQ(r.grep("cards_4.mp3 loops=0").size(), 2u) << c.first;
  }
}

TEST(FamilyPages, BackBingoAndCloseLeadOnAndTheOwnTabTakesNoTap) {
  const struct {
    int page;
    const char* ownTab;
    const char* control;
    // Back leads to 25 or 29 and bingo to 22 or 33, depending on the language; close leads to 1 in
    // both.
    int target;
  } cases[] = {
      {23, "viento_b", "plkb_back", 25},      {23, "viento_b", "bingo", 22},
      {23, "viento_b", "plkb_close", 1},      {26, "cuerda_b", "plkb_back", 25},
      {26, "cuerda_b", "bingo", 22},          {27, "percus_b", "plkb_close", 1},
      {27, "percus_b", "plkb_back", 25},      {30, "wind_b_EN", "play_bingo", 33},
      {30, "wind_b_EN", "plkb_close", 1},     {31, "string_b_EN", "plkb_back", 29},
      {32, "percuss_b_EN", "play_bingo", 33}, {32, "percuss_b_EN", "plkb_back", 29},
  };
  for (const auto& c : cases) {
    const Route to = route(c.page);
    // The own tab is tapped at 700 ms and the control at 800, so their events can be told apart by
    // time.
    auto r = runBook(toFamily(to.flag, to.tab) + "tapon " + c.ownTab + "\nwait 100\ntapon " +
                     c.control + "\nwait 100\ndump page\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Looks for an event of this page at 700 ms alone, since the control's tap may raise one at
    // 800.
    EXPECT_EQ(r.find("700 bus " + pageName(c.page) + "."), -1) << c.page << " " << c.ownTab;
    EXPECT_TRUE(r.has("800 enter " + scene(c.target) + " - 0"))
        << c.page << " " << c.control << "\n"
        << r.out;
    EXPECT_EQ(Json::parse(r.dump(0))["page"], c.target) << c.page << " " << c.control;
  }
}

// A second tap neither replaces nor cancels the timer of the first, although both timers carry the
// same name.
TEST(FamilyPages, EveryTapOfADoubleTapStartsItsOwnSpokenName) {
  // With taps at 700 and 800 ms the script ends at 3300, late enough for both names.
  auto r = runBook(toFamily("id_es", "cuerda_b") + "tapon n_violin\nwait 100\ntapon n_violin\n" +
                   "wait 2500\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.grep("bus page026.n_violin_button_but_10violin").size(), 2u);
  EXPECT_EQ(r.grep("timer start newTimer_193 2000").size(), 2u);
  const auto names = r.grep("audio play 18 A02_ES_04.mp3");
  ASSERT_EQ(names.size(), 2u) << r.out;
  // Each name comes 2000 ms after its own tap, so the two stay 100 ms apart, just as the taps
  // were.
  EXPECT_EQ(timeOf(names[0]), 2700);
  EXPECT_EQ(timeOf(names[1]), 2800);
}

}  // namespace
