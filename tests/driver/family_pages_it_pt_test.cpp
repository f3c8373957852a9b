// The family pages without narration, 35, 36, 37 (IT) and 41, 42, 43 (PT), end to end: entered
// from their overview pages, silent when shown, instrument taps that play the sound and the tap
// sequence and nothing after, the tabs between the families, and the back, bingo and close
// buttons.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "book_run.h"

using Json = nlohmann::json;

namespace {

// Runs the book through runBook with a text script and checks the trace and dumps that come back.
// Routes map a page number to the taps that reach it, and toFamily turns such a route into the
// opening of a script, to which a test adds its own steps. Since that opening has a fixed length,
// expected times are absolute and count on from 700 ms. Trace checks mostly start at the line
// where the family page is entered or tapped, so what the pages before it logged does not count.
const int kPages[] = {35, 36, 37, 41, 42, 43};

struct Route {
  const char* flag;
  const char* tab;  // on the overview page
  int page;
};
// Each page in kPages needs a row here, as toFamily looks the page up by number and throws if it
// finds none.
const Route kRoutes[] = {
    {"id_it", "FIATO_IT_copia", 35}, {"id_it", "CORDA_IT", 36},     {"id_it", "PERCUSS_IT", 37},
    {"id_pt", "vent_PTCA", 41},      {"id_pt", "CORDA_ITCAPT", 42}, {"id_pt", "PERCUSS_PT", 43},
};

// From the cover through the start and overview pages to a family page by the overview's tab:
// the family page is entered at 500 ms, shown at 516 ms, and the script goes on at 700 ms.
std::string toFamily(int page) {
  for (const auto& r : kRoutes)
    if (r.page == page)
      return "wait 200\ntapon " + std::string(r.flag) +
             "\nwait 100\ntapon start_new_ed\nwait 200\ntapon " + r.tab + "\nwait 200\n";
  throw std::out_of_range("no route to page " + std::to_string(page));
}

std::string scene(int page) {
  return "views.page0" + std::to_string(page) + "Scene";
}

std::string pageName(int page) {
  return "page0" + std::to_string(page);
}

// The trace lines holding `text` from line `from` on.
std::vector<std::string> grepFrom(const DriverRun& r, const std::string& text, int from) {
  // A negative `from`, which find gives for a missing line, becomes a huge index here and yields
  // an empty result. Checks for emptiness would then pass for nothing, so callers assert that the
  // index is at least 0 first.
  std::vector<std::string> found;
  for (std::size_t i = static_cast<std::size_t>(from); i < r.lines.size(); ++i)
    if (r.lines[i].find(text) != std::string::npos) found.push_back(r.lines[i]);
  return found;
}

TEST(ItalianPortugueseFamilyPages, ShowingAPagePlaysNothingAndStartsNoTimer) {
  for (int n : kPages) {
    // The script runs on to 3700 ms, more than three seconds after the page is shown, so a late
    // sound or timer would still be traced.
    auto r = runBook(toFamily(n) + "wait 3000\ndump page\ndump registries\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const int enter = r.find("500 enter " + scene(n) + " - 0");
    ASSERT_GE(enter, 0) << n << "\n" << r.out;
    EXPECT_EQ(Json::parse(r.dump(0))["page"], n);
    EXPECT_TRUE(grepFrom(r, "audio play", enter).empty()) << n;
    EXPECT_TRUE(grepFrom(r, "timer start", enter).empty()) << n;
    // The dump is compared as exact text: after the wait, all three registries must be empty.
    EXPECT_EQ(r.dump(1), R"({"gt":[],"trans":[],"timerStash":[]})") << n;
    // Counted from the enter line on, so sounds loaded by earlier pages are left out.
    EXPECT_EQ(grepFrom(r, "audio load", enter).size(), 8u) << n;
  }
}

TEST(ItalianPortugueseFamilyPages, ATapPlaysTheSoundAndTheTapSequenceAndNothingFollows) {
  const struct {
    int page;
    const char* object;
    const char* event;
    // The channel need not equal the number in the event name: the tuba's event ends in 07tuba but
    // plays on channel 8, and the trombone's 08 plays on 7.
    const char* play;  // channel, file, loops and volume
    // Spelled as the book's data has it, so "recoder" goes with n_recorder and "dbass" with
    // n_contrabass.
    const char* sequence;
  } cases[] = {
      {35, "n_tuba", "n_tuba_button_but_07tuba", "8 tuba10.mp3 loops=1 volume=0.8", "tuba"},
      {41, "n_tuba", "n_tuba_button_but_07tuba", "8 tuba10.mp3 loops=1 volume=0.8", "tuba"},
      {35, "n_recorder", "n_recorder_button_but_01recorder", "1 flute.mp3 loops=0 volume=0.8",
       "recoder"},
      {41, "n_trombone", "n_trombone_button_but_08trombone", "7 trombone10.mp3 loops=0 volume=0.8",
       "trombone"},
      {36, "n_contrabass", "n_contrabass_button_but_13dbass",
       "13 contrabass07.mp3 loops=0 volume=1", "dbass"},
      {42, "n_BANJO", "n_BANJO_button_but_14_banjo", "14 banjo.mp3 loops=0 volume=0.8", "banjo"},
      {42, "n_harpsichord", "n_harpsichord_button_but_16harpsi",
       "16 harpshichord.mp3 loops=1 volume=0.8", "harpsi"},
      {37, "n_clash", "n_clash_button_but_20cymbals", "22 clashcymbals.mp3 loops=1 volume=0.8",
       "cymbals"},
      {43, "n_pandeiro", "n_pandeiro_button_but_22pandeiro", "20 Pandeiro.mp3 loops=1 volume=0.8",
       "pandeiro"},
      {43, "n_drums", "n_drums_button_but_17drums", "17 drums.mp3 loops=0 volume=0.8", "drums"},
  };
  for (const auto& c : cases) {
    // The object is dumped at 800 ms, while the registries are dumped at 5800 ms, which leaves
    // five seconds for an unwanted follow-up to appear.
    auto r = runBook(toFamily(c.page) + "tapon " + c.object + "\nwait 100\ndump object " +
                     c.object + "\nwait 5000\ndump registries\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string play = c.play;
    // The text before the first space is the channel, "8" for the tuba. The space added in the
    // volume check below keeps channel 1 from matching 13.
    const std::string channel = play.substr(0, play.find(' '));
    const int tap = r.find("700 bus " + pageName(c.page) + "." + c.event);
    ASSERT_GE(tap, 0) << c.event << "\n" << r.out;
    EXPECT_TRUE(r.has("700 audio volume " + channel + " ")) << c.event;
    // One sound, no spoken name or any other sound later, no timer.
    EXPECT_EQ(grepFrom(r, "audio play", tap),
              std::vector<std::string>{"700 audio play " + play + " fade=0"})
        << c.event << "\n"
        << r.out;
    EXPECT_TRUE(grepFrom(r, "timer start", tap).empty()) << c.event;
    EXPECT_EQ(Json::parse(r.dump(0))["sequence"], c.sequence) << c.event;
    EXPECT_EQ(r.dump(1), R"({"gt":[],"trans":[],"timerStash":[]})") << c.event;
  }
}

TEST(ItalianPortugueseFamilyPages, TwoInstrumentsSoundTogetherAndLeavingStopsThem) {
  // The violin is tapped at 700 ms, the cello at 800 and the tab at 900, so the three dumps at 900
  // show both instruments before the page is left.
  auto r = runBook(toFamily(36) +
                   "tapon n_violin\nwait 100\ntapon n_cello\nwait 100\n"
                   "dump object n_violin\ndump object n_cello\ndump channels\n"
                   "tapon PERCUSS_IT\nwait 100\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Json::parse(r.dump(0))["sequence"], "violin");
  EXPECT_EQ(Json::parse(r.dump(1))["sequence"], "cello");
  const Json channels = Json::parse(r.dump(2))["channels"];
  std::vector<int> playing;
  for (const auto& ch : channels) playing.push_back(ch["channel"].get<int>());
  // Channels 10 and 12 must be the whole list, in this order; a leftover sound from an earlier
  // page would fail here.
  EXPECT_EQ(playing, (std::vector<int>{10, 12})) << r.out;
  const int enter = r.find("900 enter " + scene(37) + " - 0");
  ASSERT_GE(enter, 0) << r.out;
  // The search starts at the enter line, so the stops must be traced after the next page is
  // entered, not before.
  EXPECT_GE(r.find("audio stop 10", enter), 0);
  EXPECT_GE(r.find("audio stop 12", enter), 0);
}

// Two rounds per language, in opposite order, cover all six ways between its three families: 35 to
// 36 to 37 to 35, then 35 to 37 to 36 to 35.
TEST(ItalianPortugueseFamilyPages, TabsLeadAroundTheFamiliesOfOneLanguage) {
  const struct {
    int first;
    const char* tabs[3];
    int pages[3];
  } cases[] = {
      {35, {"CORDA_IT", "PERCUSS_IT", "FIATO_IT_copia"}, {36, 37, 35}},
      {35, {"PERCUSS_IT", "CORDA_IT", "FIATO_IT_copia"}, {37, 36, 35}},
      {41, {"CORDA_ITCAPT", "PERCUSS_PT", "vent_PTCA"}, {42, 43, 41}},
      {41, {"PERCUSS_PT", "CORDA_ITCAPT", "vent_PTCA"}, {43, 42, 41}},
  };
  for (const auto& c : cases) {
    std::string script = toFamily(c.first);
    for (const char* tab : c.tabs) script += "tapon " + std::string(tab) + "\nwait 300\n";
    auto r = runBook(script + "dump page\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The first tab is tapped as soon as toFamily's part ends, and the 300 ms waits put the next
    // two at 1000 and 1300 ms.
    long t = 700;
    for (int k = 0; k < 3; ++k) {
      EXPECT_TRUE(r.has(std::to_string(t) + " enter " + scene(c.pages[k]) + " - 0"))
          << c.first << " to " << c.pages[k] << "\n"
          << r.out;
      t += 300;
    }
    // The last tab of a round leads home, so the final page equals the first.
    EXPECT_EQ(Json::parse(r.dump(0))["page"], c.first);
  }
}

TEST(ItalianPortugueseFamilyPages, BackBingoAndCloseLeadOnAndTheOwnTabAndMarkerTakeNoTap) {
  const struct {
    int page;
    const char* ownTab;
    const char* control;
    // Back leads to 39 or 45 and bingo to 38 or 44, depending on the language; close leads to 1 in
    // both.
    int target;
  } cases[] = {
      {35, "FIATO_IT_copia", "plkb_back", 39}, {35, "FIATO_IT_copia", "GIOCA_BINGO", 38},
      {35, "FIATO_IT_copia", "plkb_close", 1}, {36, "CORDA_IT", "plkb_back", 39},
      {36, "CORDA_IT", "GIOCA_BINGO", 38},     {37, "PERCUSS_IT", "plkb_close", 1},
      {37, "PERCUSS_IT", "plkb_back", 39},     {41, "vent_PTCA", "joga_PT", 44},
      {41, "vent_PTCA", "plkb_back", 45},      {42, "CORDA_ITCAPT", "plkb_close", 1},
      {42, "CORDA_ITCAPT", "joga_PT", 44},     {43, "PERCUSS_PT", "plkb_back", 45},
      {43, "PERCUSS_PT", "plkb_close", 1},
  };
  for (const auto& c : cases) {
    // The own tab is tapped at 700 ms, the marker at 750 and the control at 800. The different
    // times let the checks below tell which tap raised an event.
    auto r = runBook(toFamily(c.page) + "tapon " + c.ownTab +
                     "\nwait 50\ntapon bingo_on\nwait 50\ntapon " + c.control +
                     "\nwait 100\ndump page\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.find("700 bus " + pageName(c.page) + "."), -1) << c.page << " " << c.ownTab;
    EXPECT_EQ(r.find("750 bus " + pageName(c.page) + "."), -1) << c.page << " marker";
    EXPECT_TRUE(r.has("800 enter " + scene(c.target) + " - 0"))
        << c.page << " " << c.control << "\n"
        << r.out;
    EXPECT_EQ(Json::parse(r.dump(0))["page"], c.target) << c.page << " " << c.control;
  }
}

TEST(ItalianPortugueseFamilyPages, ComingBackBuildsThePageAnew) {
  // The page is left at 800 ms with the tuba's tap sequence started, entered again at 1000 and
  // dumped at 1200.
  auto r = runBook(toFamily(35) +
                   "tapon n_tuba\nwait 100\ntapon CORDA_IT\nwait 200\ntapon FIATO_IT_copia\n"
                   "wait 200\ndump object n_tuba\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Json tuba = Json::parse(r.dump(0));
  EXPECT_EQ(tuba["sequence"], "default");
  EXPECT_EQ(tuba["frame"], 1);
  const int enter = r.find("500 enter " + scene(35) + " - 0");
  ASSERT_GE(enter, 0) << r.out;
  // Two visits make two loads. The script ends with the second visit still showing, yet a second
  // release is expected as well, so every load of the tuba's sound is paired.
  EXPECT_EQ(grepFrom(r, "audio load tuba10.mp3", enter).size(), 2u) << r.out;
  EXPECT_EQ(grepFrom(r, "audio release tuba10.mp3", enter).size(), 2u) << r.out;
}

}  // namespace
