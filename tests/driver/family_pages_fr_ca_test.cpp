// The French (47, 48, 49) and Catalan (53, 54, 55) family pages end to end: the road in from
// their overview pages and back, a silent arrival, instrument taps that play the sound and the
// tap sequence at once, the tabs between the families of one language, and the back, bingo and
// close buttons.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "book_run.h"
#include "folio/runtime.h"

using Json = nlohmann::json;

namespace {

// The book opens on `page` as it would on a bookmark: the page is entered at 100 ms and shown at
// 116 ms; scripts start tapping at 300 ms.
app::DriverOptions openAt(int page) {
  app::DriverOptions o;
  o.setup = [page](folio::Runtime& rt) {
    static const int owner = 0;
    rt.engine.bus().addEventListener("onWireworkViewCreated", &owner, [&rt, page](engine::Event&) {
      rt.app.goPage = page;
      return false;
    });
  };
  return o;
}

std::string scene(int page) {
  return "views.page0" + std::to_string(page) + "Scene";
}

std::string pageName(int page) {
  return "page0" + std::to_string(page);
}

const char* const kWind[] = {"n_recorder", "n_flauto_tr", "n_bassoon",  "n_trumpet",
                             "n_sax",      "n_horn",      "n_trombone", "n_tuba"};
const char* const kStrings[] = {"n_guitarsblues", "n_violin", "n_viola", "n_cello",
                                "n_contrabass",   "n_BANJO",  "n_piano", "n_harpsichord"};
const char* const kPercussion[] = {"n_drums",       "n_clave",    "n_udu",      "n_clash",
                                   "n_kettledrums", "n_pandeiro", "n_Triangle", "n_maracas"};

TEST(FrenchCatalanFamilyPages, ArrivalShowsEveryInstrumentIdleAndStartsNoSound) {
  const struct {
    int page;
    const char* const* sprites;
    std::size_t loads;
  } cases[] = {
      {47, kWind, 8}, {48, kStrings, 8}, {49, kPercussion, 9},
      {53, kWind, 8}, {54, kStrings, 8}, {55, kPercussion, 9},
  };
  for (const auto& c : cases) {
    std::string script = "wait 2000\n";
    for (int k = 0; k < 8; ++k) script += "dump object " + std::string(c.sprites[k]) + "\n";
    auto r = runBook(script, openAt(c.page));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.has("116 scene " + scene(c.page) + " show-did")) << c.page << "\n" << r.out;
    for (int k = 0; k < 8; ++k) {
      const Json o = Json::parse(r.dump(k));
      EXPECT_EQ(o["name"], c.sprites[k]) << c.page;
      EXPECT_EQ(o["sequence"], "default") << c.page << " " << c.sprites[k];
      EXPECT_EQ(o["frame"], 1) << c.page << " " << c.sprites[k];
    }
    EXPECT_EQ(r.grep("audio load").size(), c.loads) << c.page;
    EXPECT_EQ(r.find("audio play"), -1) << c.page << "\n" << r.out;
    EXPECT_EQ(r.find("timer start"), -1) << c.page;
  }
}

TEST(FrenchCatalanFamilyPages, ATapPlaysTheSoundAndTheTapSequenceAtOnce) {
  const struct {
    int page;
    const char* object;
    const char* event;
    const char* play;  // channel, file, loops and volume
    const char* sequence;
    int lastFrame;  // where the sequence ends; 0: not checked (a bounce)
  } cases[] = {
      {47, "n_tuba", "n_tuba_button_but_07tuba", "8 tuba10.mp3 loops=1 volume=0.8", "tuba", 0},
      {53, "n_recorder", "n_recorder_button_but_01recorder", "1 flute.mp3 loops=0 volume=0.8",
       "recoder", 8},
      {47, "n_trombone", "n_trombone_button_but_08trombone", "7 trombone10.mp3 loops=0 volume=0.8",
       "trombone", 5},
      {48, "n_violin", "n_violin_button_but_10violin", "10 violin.mp3 loops=0 volume=0.8", "violin",
       6},
      {48, "n_contrabass", "n_contrabass_button_but_13dbass",
       "13 contrabass07.mp3 loops=0 volume=1", "dbass", 6},
      {54, "n_BANJO", "n_BANJO_button_but_14_banjo", "14 banjo.mp3 loops=0 volume=0.8", "banjo", 6},
      {54, "n_harpsichord", "n_harpsichord_button_but_16harpsi",
       "16 harpshichord.mp3 loops=1 volume=0.8", "harpsi", 7},
      {49, "n_pandeiro", "n_pandeiro_button_but_22pandeiro", "20 Pandeiro.mp3 loops=1 volume=0.8",
       "pandeiro", 8},
      {55, "n_drums", "n_drums_button_but_17drums", "17 drums.mp3 loops=0 volume=0.8", "drums", 4},
      {55, "n_clash", "n_clash_button_but_20cymbals", "22 clashcymbals.mp3 loops=1 volume=0.8",
       "cymbals", 4},
  };
  for (const auto& c : cases) {
    // Every sequence here has ended 3.5 s after the tap.
    auto r = runBook("wait 300\ntapon " + std::string(c.object) + "\nwait 100\ndump object " +
                         c.object + "\nwait 3400\ndump object " + c.object + "\n",
                     openAt(c.page));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.has("300 bus " + pageName(c.page) + "." + c.event)) << c.event << "\n" << r.out;
    const auto plays = r.grep("audio play");
    ASSERT_EQ(plays.size(), 1u) << c.event << "\n" << r.out;
    EXPECT_EQ(plays[0], "300 audio play " + std::string(c.play) + " fade=0");
    const std::string play = c.play;
    EXPECT_TRUE(r.has("300 audio volume " + play.substr(0, play.find(' ')) + " ")) << c.event;
    EXPECT_EQ(Json::parse(r.dump(0))["sequence"], c.sequence) << c.event;
    // A pass ends short of the sheet's last frame (the pandeiro's runs the whole sheet).
    const Json after = Json::parse(r.dump(1));
    EXPECT_EQ(after["sequence"], c.sequence) << c.event;
    if (c.lastFrame > 0) {
      EXPECT_EQ(after["frame"], c.lastFrame) << c.event;
    }
    // Nothing else: no timer, no page change.
    EXPECT_EQ(r.find("timer start"), -1) << c.event;
    EXPECT_EQ(r.grep("enter ").size(), 1u) << c.event;
  }
}

TEST(FrenchCatalanFamilyPages, EveryTapCountsAndTwoInstrumentsSoundTogether) {
  auto r = runBook(
      "wait 300\ntapon n_violin\nwait 100\ntapon n_violin\nwait 100\ntapon n_cello\nwait 100\n",
      openAt(54));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.grep("bus page054.n_violin_button_but_10violin").size(), 2u) << r.out;
  const auto violins = r.grep("audio play 10 violin.mp3");
  ASSERT_EQ(violins.size(), 2u);
  EXPECT_EQ(timeOf(violins[1]), 400);
  EXPECT_TRUE(r.has("500 audio play 12 cello.mp3 loops=0 volume=0.8"));
  EXPECT_EQ(r.find("audio stop"), -1) << r.out;
}

TEST(FrenchCatalanFamilyPages, TabsLeadBetweenTheFamiliesOfOneLanguageAndStopTheirSounds) {
  const struct {
    int wind;
    const char *windTab, *stringsTab, *percussionTab;
  } cases[] = {
      {47, "vent_FrCA", "CORDA_FR", "percuss_ENFR"},
      {53, "vent_FrCA", "CORDA_ITCAPT", "PERCUSS_CA"},
  };
  for (const auto& c : cases) {
    const int strings = c.wind + 1, percussion = c.wind + 2;
    // Wind -> strings -> percussion -> wind -> percussion -> strings -> wind, an instrument
    // sounding each time the page is left.
    const std::string steps[][2] = {
        {"n_tuba", c.stringsTab},    {"n_violin", c.percussionTab}, {"n_drums", c.windTab},
        {"n_horn", c.percussionTab}, {"n_udu", c.stringsTab},       {"n_cello", c.windTab},
    };
    const int pages[] = {strings, percussion, c.wind, percussion, strings, c.wind};
    const char* stops[] = {"8", "10", "17", "6", "19", "12"};
    std::string script = "wait 300\n";
    for (const auto& s : steps)
      script += "tapon " + s[0] + "\nwait 100\ntapon " + s[1] + "\nwait 200\n";
    auto r = runBook(script, openAt(c.wind));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    long t = 400;
    for (int k = 0; k < 6; ++k) {
      const std::string at = std::to_string(t);
      EXPECT_TRUE(r.has(at + " enter " + scene(pages[k]) + " - 0"))
          << c.wind << " step " << k << "\n"
          << r.out;
      EXPECT_TRUE(r.has(at + " audio stop " + stops[k] + "\n")) << c.wind << " step " << k;
      t += 300;
    }
    EXPECT_EQ(r.grep("enter ").size(), 7u) << c.wind;
  }
}

TEST(FrenchCatalanFamilyPages, TheTitleLetsATapThroughToTheTabBelow) {
  // The upper part of the percussion tab lies under the title.
  const struct {
    int page;
    int y;
    int target;
  } cases[] = {{47, 1360, 49}, {53, 1357, 55}};
  for (const auto& c : cases) {
    auto r = runBook("wait 300\ntap 1261 " + std::to_string(c.y) + "\nwait 100\ndump page\n",
                     openAt(c.page));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Json::parse(r.dump(0))["page"], c.target) << c.page << "\n" << r.out;
  }
}

TEST(FrenchCatalanFamilyPages, BackBingoAndCloseLeadOnAndTheOwnTabTakesNoTap) {
  const struct {
    int page;
    const char *ownTab, *bingo;
    int overview, bingoPage;
  } cases[] = {
      {47, "vent_FrCA", "joue_FR", 51, 50},    {48, "CORDA_FR", "joue_FR", 51, 50},
      {49, "percuss_ENFR", "joue_FR", 51, 50}, {53, "vent_FrCA", "juga_CA", 57, 56},
      {54, "CORDA_ITCAPT", "juga_CA", 57, 56}, {55, "PERCUSS_CA", "juga_CA", 57, 56},
  };
  for (const auto& c : cases) {
    const struct {
      const char* control;
      int target;
    } controls[] = {{"plkb_back", c.overview}, {c.bingo, c.bingoPage}, {"plkb_close", 1}};
    for (const auto& ctl : controls) {
      auto r = runBook("wait 300\ntapon " + std::string(c.ownTab) +
                           "\nwait 100\ntapon bingo_on\nwait 100\ntapon " + ctl.control +
                           "\nwait 100\ndump page\n",
                       openAt(c.page));
      ASSERT_EQ(r.exitCode, 0) << r.err;
      const auto events = r.grep(" bus " + pageName(c.page) + ".");
      ASSERT_EQ(events.size(), 1u) << c.page << "\n" << r.out;
      EXPECT_EQ(timeOf(events[0]), 500) << c.page;
      EXPECT_TRUE(r.has("500 enter " + scene(ctl.target) + " - 0"))
          << c.page << " " << ctl.control << "\n"
          << r.out;
      EXPECT_EQ(Json::parse(r.dump(0))["page"], ctl.target) << c.page << " " << ctl.control;
    }
  }
}

TEST(FrenchCatalanFamilyPages, OverlappingPicturesAnswerWithTheHigherOne) {
  const struct {
    int page, x, y;
    const char* event;  // the only page event raised
  } cases[] = {
      // The maracas lie over the left edge of the clave and of the udu.
      {49, 1800, 600, "n_maracas_button_but_24maracas"},
      {55, 1800, 820, "n_maracas_button_but_24maracas"},
      // The bingo button lies over the triangle's foot; the bar, left of it, does not take taps.
      {55, 1600, 1294, "juga_CA_button_but_gobingo"},
      {49, 1500, 1294, "n_Triangle_button_but_23triangle"},
      // The title and the bar let a tap through to the trumpet.
      {47, 1024, 1330, "n_trumpet_button_but_04trumpet"},
  };
  for (const auto& c : cases) {
    auto r =
        runBook("wait 300\ntap " + std::to_string(c.x) + " " + std::to_string(c.y) + "\nwait 100\n",
                openAt(c.page));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto events = r.grep(" bus " + pageName(c.page) + ".");
    ASSERT_EQ(events.size(), 1u) << c.page << " " << c.x << "," << c.y << "\n" << r.out;
    EXPECT_EQ(events[0], "300 bus " + pageName(c.page) + "." + c.event);
  }
}

TEST(FrenchCatalanFamilyPages, TheOverviewLeadsInAndTheBackButtonLeadsBack) {
  const struct {
    const char *flag, *tab;  // on the cover and on the overview page
    int overview, page;
  } cases[] = {
      {"id_fr", "vent_FrCA", 51, 47},
      {"id_fr", "percuss_ENFR", 51, 49},
      {"id_ca", "CORDA_ITCAPT", 57, 54},
      {"id_ca", "PERCUSS_CA", 57, 55},
  };
  for (const auto& c : cases) {
    // The family page is entered at 500 ms; its back button is tapped at 700 ms.
    auto r = runBook("wait 200\ntapon " + std::string(c.flag) +
                     "\nwait 100\ntapon start_new_ed\nwait 200\ntapon " + c.tab +
                     "\nwait 200\ntapon plkb_back\nwait 100\ndump page\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.has("500 enter " + scene(c.page) + " - 0")) << c.tab << "\n" << r.out;
    EXPECT_TRUE(r.has("700 bus " + pageName(c.page) + ".plkb_back_button_but_gotodos")) << c.tab;
    EXPECT_TRUE(r.has("700 enter " + scene(c.overview) + " - 0")) << c.tab;
    EXPECT_EQ(Json::parse(r.dump(0))["page"], c.overview) << c.tab;
  }
}

}  // namespace
