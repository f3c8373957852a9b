// The bingo pages 22 (ES), 33 (EN), 38 (IT), 44 (PT), 50 (FR) and 56 (CA), end to end: entered from
// their overview pages under the rules popup, the card flights and fades of the instrument taps,
// the card closes, the popup's fades and flags, and the bar's buttons.
#include <gtest/gtest.h>

#include <iterator>

#include <nlohmann/json.hpp>

#include "book_run.h"

using Json = nlohmann::json;

namespace {

// What differs between the six bingo pages. The script helpers and the expected output are built
// from one row, so the same test body runs in each language.
struct Language {
  const char* code;
  int page;
  // Put before an event's name, it gives the text of the bus line in the driver's output, for
  // example page022.n_violin_button_but_10violin.
  const char* bus;  // "page022."
  const char* overviewFlag;
  const char* bingoButton;  // on the overview page
  // The scale of a card out of sight, which it keeps while it waits before its flight; at rest the
  // scale is 1.
  double parkedScale;
};

// The order matters: later tables refer to a language by its index or line up with this one row by
// row, and some tests take the first two rows as Spanish and English.
const Language kLanguages[] = {
    {"ES", 22, "page022.", "id_es", "bingo", 0.05},
    {"EN", 33, "page033.", "id_en", "play_bingo", 0.01},
    {"IT", 38, "page038.", "id_it", "GIOCA_BINGO", 0.01},
    {"PT", 44, "page044.", "id_pt", "joga_PT", 0.01},
    {"FR", 50, "page050.", "id_fr", "joue_FR", 0.01},
    {"CA", 56, "page056.", "id_ca", "juga_CA", 0.01},
};

// Cover, start page, overview page, bingo page: shown at 516 ms; the script goes on at 1000 ms.
std::string toBingo(const Language& l) {
  // The taps fall at 200, 300 and 500 ms, and the last wait brings the clock to 1000. The absolute
  // times expected in the tests below rest on this sum.
  return std::string("wait 200\ntapon ") + l.overviewFlag +
         "\nwait 100\ntapon start_new_ed\nwait 200\ntapon " + l.bingoButton + "\nwait 500\n";
}

// Closes the popup; the script goes on at 2200 ms, the popup faded out.
const std::string kClosePopup = "tapon close_reglas\nwait 1200\n";

// "views.page01Scene", "views.page022Scene".
std::string scene(int page) {
  // A single 0 goes before the number whatever its length, so page 1 gives page01 and page 22
  // gives page022.
  return "views.page0" + std::to_string(page) + "Scene";
}

// The index counts the dumps of the whole run from 0 in the order of the script, dumps of the page
// and of the registries included. A dump added to a script shifts the indexes after it.
Json object(const DriverRun& r, int index) {
  return Json::parse(r.dump(index));
}

void expectAt(const Json& o, double x, double y, const std::string& what) {
  EXPECT_DOUBLE_EQ(o["x"].get<double>(), x) << what << " " << o;
  EXPECT_DOUBLE_EQ(o["y"].get<double>(), y) << what << " " << o;
}

TEST(Bingo, OpensUnderItsPopupWithTheCardsParkedAndTheOpeningSound) {
  for (const auto& l : kLanguages) {
    auto r = runBook(toBingo(l) +
                     "dump page\ndump object gp_reglas\ndump object CARD24_MARACAS\n"
                     "dump object n_kettledrums\ndump registries\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.dump(0),
              "{\"page\":" + std::to_string(l.page) + ",\"scene\":\"" + scene(l.page) + "\"}");
    const Json popup = object(r, 1);
    EXPECT_EQ(popup["alpha"], 1) << l.code;
    expectAt(popup, 1023.5, 768, l.code);
    const Json card = object(r, 2);
    // Both coordinates are negative, which parks the card beyond the top left corner, at its small
    // scale.
    expectAt(card, -232, -253, l.code);
    EXPECT_DOUBLE_EQ(card["xScale"].get<double>(), l.parkedScale) << l.code;
    EXPECT_EQ(object(r, 3)["frame"], 1) << l.code;
    // The opening sound must be played once. The tap that leads here falls at 500 ms and the sound
    // starts at 516, when the page is shown.
    const auto plays = r.grep("BingoSounds.mp3 loops");
    ASSERT_EQ(plays.size(), 1u) << l.code << r.out;
    EXPECT_EQ(plays[0], "516 audio play 25 BingoSounds.mp3 loops=0 volume=0.8 fade=500");
    EXPECT_TRUE(r.has("516 audio volume 25 0.8")) << l.code;
    // The 24 flights and the popup's two fades wait, paused; no fade or timer runs.
    const Json registries = object(r, 4);
    EXPECT_EQ(registries["gt"].size(), 26u) << l.code;
    EXPECT_TRUE(registries["trans"].empty()) << l.code;
    EXPECT_TRUE(registries["timerStash"].empty()) << l.code;
  }
}

TEST(Bingo, InstrumentTapPlaysItFadesTheOtherCardsAndFliesItsCardIn) {
  // The four rows cover instruments with and without an action event of their own and with one or
  // two loops. The card of one row appears in others as the card to be faded out, so cards are
  // seen in both parts.
  const struct {
    const char* object;
    const char* event;
    int channel;
    const char* play;
    const char* sequence;
    const char* card;
    const char* other;        // another card, faded out
    const char* actionEvent;  // the four first instruments fade through one
  } cases[] = {
      {"n_violin", "n_violin_button_but_10violin", 10, "violin.mp3 loops=1", "violin",
       "CARD10_VIOLIN", "CARD12_CELLO", ""},
      {"n_tuba", "n_tuba_button_but_07tuba", 8, "tuba10.mp3 loops=2", "tuba", "card07_tuba",
       "CARD10_VIOLIN", ""},
      {"n_recorder", "n_recorder_button_but_01recorder", 1, "flute.mp3 loops=1", "recorder",
       "card01_recorder", "CARD24_MARACAS", "action_act_01"},
      {"n_trumpet", "n_trumpet_button_but_04trumpet", 4, "trumpet01-7.mp3 loops=1", "trumpet",
       "card04_trumpet", "card01_recorder", "action_act_04"},
  };
  for (const auto& l : kLanguages)
    for (const auto& c : cases) {
      const std::string what = std::string(l.code) + " " + c.object;
      // At the tap, 1 s later, in the middle of the flight and at rest, 4 s after the tap.
      const std::string dumps =
          std::string("dump object ") + c.card + "\ndump object " + c.other + "\n";
      // The dumps are numbered thus: 0 and 1 the two cards at the tap, 2 the instrument, 3 and 4
      // the cards after 1 s, 5 and 6 after 3 s, 7 and 8 after 4 s, 9 the registries.
      auto r = runBook(toBingo(l) + kClosePopup + "tapon " + c.object + "\n" + dumps +
                       "dump object " + c.object + "\nwait 1000\n" + dumps + "wait 2000\n" + dumps +
                       "wait 1000\n" + dumps + "dump registries\n");
      ASSERT_EQ(r.exitCode, 0) << r.err;
      EXPECT_TRUE(r.has("2200 bus " + std::string(l.bus) + c.event)) << what;
      if (*c.actionEvent) {
        EXPECT_TRUE(r.has("2200 bus " + std::string(l.bus) + c.actionEvent)) << what;
      }
      // The instruments with an action event raise it once; for the others no such event may
      // appear at all.
      EXPECT_EQ(r.grep("bus " + std::string(l.bus) + "action_act").size(), *c.actionEvent ? 1u : 0u)
          << what;
      const std::string ch = std::to_string(c.channel);
      // The volume is set and the sound played at the time of the tap itself, 1000 + 1200 = 2200
      // ms.
      EXPECT_TRUE(r.has("2200 audio volume " + ch + " 0.8")) << what;
      EXPECT_TRUE(r.has("2200 audio play " + ch + " " + c.play + " volume=0.8 fade=0")) << what;
      EXPECT_EQ(object(r, 2)["sequence"], c.sequence) << what;

      const Json waiting = object(r, 0);
      // The tap moves the card at once from its parking place to the start of its flight, still at
      // the parked scale, and there it waits.
      expectAt(waiting, 461, 360, what + " waiting");
      EXPECT_EQ(waiting["alpha"], 1) << what;
      EXPECT_DOUBLE_EQ(waiting["xScale"].get<double>(), l.parkedScale) << what;
      EXPECT_EQ(object(r, 1)["alpha"], 1) << what << ": the fade starts from full";
      expectAt(object(r, 3), 461, 360, what + " still waiting");
      EXPECT_EQ(object(r, 4)["alpha"], 0) << what << ": the other card has faded in 1 s";
      const Json flying = object(r, 5);
      // Three seconds after the tap the card has left its start but is not yet at full size. The
      // exact place is left open, since it depends on the frame.
      EXPECT_NE(flying["x"].get<double>(), 461) << what;
      EXPECT_LT(flying["xScale"].get<double>(), 1) << what;
      const Json resting = object(r, 7);
      expectAt(resting, 777, 681, what + " at rest");
      EXPECT_EQ(resting["alpha"], 1) << what;
      EXPECT_EQ(resting["xScale"], 1) << what;
      EXPECT_EQ(resting["rotation"], 0) << what;
      // The other card must still be transparent at the end: the flight of one card does not bring
      // back another.
      EXPECT_EQ(object(r, 8)["alpha"], 0) << what;
      // The same 26 as on opening: a flight that has been played stays registered and is not added
      // a second time.
      EXPECT_EQ(object(r, 9)["gt"].size(), 26u) << what;
    }
}

TEST(Bingo, ACardStandsUprightOnItsLastSegmentWhereverInAFrameTheTapFell) {
  // The violin tapped 0 to 49 ms after a frame (three frames' worth of offsets), its card
  // watched every frame from 3.7 s to 4.05 s after the tap; the card's own tap then fades it
  // out so that the next tap reaches the violin again.
  for (const auto& l : {kLanguages[0], kLanguages[1]}) {
    std::string script = toBingo(l) + kClosePopup;
    // The script's clock, kept by hand: 1000 ms to reach the page and 1200 for closing the popup.
    // It must match the waits written into the script, or the dumps would miss the frames meant.
    engine::Micros now = engine::millis(2200);
    std::vector<int> counts;
    for (int offset = 0; offset < 50; ++offset) {
      // Each cycle lasts 6000 ms, which is 120 times the 50 ms of three frames, so the cycles
      // begin at the same point of a frame and the offset alone moves the tap.
      const engine::Micros cycle = now;  // on a frame
      const engine::Micros tap = cycle + engine::millis(offset);
      script += waitLine(tap - now) + "tapon n_violin\n";
      now = tap;
      // The number of dumps can vary with the offset, so it is kept for each tap in order to split
      // the run's dumps again afterwards.
      counts.push_back(dumpEveryFrame(script, now, tap + engine::millis(3700),
                                      tap + engine::millis(4050), "object CARD10_VIOLIN"));
      script += "tapon CARD10_VIOLIN\n";
      // Fills up the cycle. At offset 49 the watch ends about 4099 ms into it, which leaves some
      // 1.9 s for the card to fade out, a fade of 1 s.
      script += waitLine(cycle + engine::millis(6000) - now);
      now = cycle + engine::millis(6000);
    }
    auto r = runBook(script);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Fifty events prove that each tap reached the violin. One caught by a card not yet faded
    // would leave that card without a new flight and make the samples worthless.
    ASSERT_EQ(r.grep("bus " + std::string(l.bus) + "n_violin_button_but_10violin").size(), 50u);
    // Runs on through all offsets, because the dumps are numbered over the whole run and not per
    // tap.
    int dump = 0;
    for (int offset = 0; offset < 50; ++offset) {
      std::vector<Json> samples;
      for (int i = 0; i < counts[static_cast<std::size_t>(offset)]; ++i)
        samples.push_back(object(r, dump++));
      expectStillUpright(samples, 777, 681,
                         std::string(l.code) + " tap " + std::to_string(offset) + " ms in");
    }
  }
}

TEST(Bingo, TheCymbalsAreDrawnAndTappedAtTheSizeOfTheirCurrentFrame) {
  // At scale 0.6 about 168, 444 the 404 x 428 frames reach x 289.2 and y 572.4, the 385 x 413
  // ones only x 283.5 and y 567.9: taps at 286.5, 444 and 168, 570 hit only the larger frames.
  // The tap sequence shows its seven frames for 428.57 ms each and rests on the last.
  const struct {
    // A step waits, dumps the cymbals and then taps. raises says whether that tap hits, which
    // depends on the size of the frame shown at that moment.
    int waitMs;
    int frame;
    double width, height;
    const char* tap;
    bool raises;
  } steps[] = {
      {643, 2, 385, 413, "tap 286.5 444", false}, {428, 3, 385, 413, "tap 168 570", false},
      {429, 4, 404, 428, "tap 286.5 444", true},  // restarts the sequence
      {643, 2, 385, 413, "tap 168 570", false},   {3000, 7, 404, 428, "tap 168 570", true},
  };
  for (const auto& l : {kLanguages[0], kLanguages[1]}) {
    // The opening tap starts the sequence. The first waits add up to 643, 1071 and 1500 ms, inside
    // frames 2, 3 and 4, which begin at about 429, 857 and 1286. The hit on frame 4 starts it
    // anew, so 643 is frame 2 again, and 3643 lies beyond the 3000 ms of the whole sequence.
    std::string script = toBingo(l) + kClosePopup + "tapon n_clash\n";
    for (const auto& s : steps)
      script += "wait " + std::to_string(s.waitMs) + "\ndump object n_clash\n" + s.tap + "\n";
    auto r = runBook(script);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string event = std::string(l.bus) + "n_clash_button_but_20cymbals";
    // The events raised between one dump and the next (the first: the opening tap).
    std::vector<int> dumps;
    // Gathers the line numbers of the dumps, searching on from the line after the last one found
    // until find returns a negative number.
    for (int i = r.find(" dump "); i >= 0; i = r.find(" dump ", i + 1)) dumps.push_back(i);
    ASSERT_EQ(dumps.size(), std::size(steps)) << l.code;
    // The end of the output closes the last range, so the last step can be counted like the
    // others.
    dumps.push_back(static_cast<int>(r.lines.size()));
    // Counts the cymbals' events in the lines from `from` up to but not including `to`.
    auto raisedBefore = [&](int from, int to) {
      int n = 0;
      for (int i = from; i < to; ++i)
        if (r.lines[static_cast<std::size_t>(i)].find("bus " + event) != std::string::npos) ++n;
      return n;
    };
    EXPECT_EQ(raisedBefore(0, dumps[0]), 1) << l.code;
    for (std::size_t i = 0; i < std::size(steps); ++i) {
      const auto& s = steps[i];
      const std::string what = std::string(l.code) + " step " + std::to_string(i + 1);
      const Json o = object(r, static_cast<int>(i));
      EXPECT_EQ(o["sequence"], "cymbals") << what;
      EXPECT_EQ(o["frame"], s.frame) << what << " " << o;
      EXPECT_EQ(o["width"], s.width) << what << " " << o;
      EXPECT_EQ(o["height"], s.height) << what << " " << o;
      // A step's tap comes after its own dump and before the next one, so its event, if raised,
      // lies between these two lines.
      EXPECT_EQ(raisedBefore(dumps[i], dumps[i + 1]), s.raises ? 1 : 0) << what << " " << s.tap;
    }
  }
}

TEST(Bingo, ATapDuringTheWaitRestartsItAndKeepsTheCardsAlpha) {
  // The violin, then the cello fading the violin card while it waits, then the violin again.
  for (const auto& l : kLanguages) {
    // The taps fall at 2200 (violin), 2700 (cello) and 3200 ms (violin), the last two dumps at
    // 5100 and 7300. At 3200 the violin's card is half a second into its fade.
    auto r =
        runBook(toBingo(l) + kClosePopup +
                "tapon n_violin\nwait 500\ntapon n_cello\nwait 500\n"
                "dump object CARD10_VIOLIN\ntapon n_violin\ndump object CARD10_VIOLIN\n"
                "wait 1900\ndump object CARD10_VIOLIN\nwait 2200\ndump object CARD10_VIOLIN\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Json before = object(r, 0), after = object(r, 1);
    expectAt(before, 461, 360, l.code);
    EXPECT_GT(before["alpha"].get<double>(), 0) << l.code;
    EXPECT_LT(before["alpha"].get<double>(), 1) << l.code;
    // Taken at the same instant as the dump before it, with only the tap between them: the restart
    // neither makes the card opaque nor clears it.
    EXPECT_EQ(after["alpha"], before["alpha"]) << l.code;
    expectAt(after, 461, 360, l.code);
    // 1.9 s after the second tap the card still waits, where the first tap's flight would have
    // left; 4.1 s after it, the card rests, opaque.
    expectAt(object(r, 2), 461, 360, l.code);
    const Json resting = object(r, 3);
    expectAt(resting, 777, 681, l.code);
    EXPECT_EQ(resting["alpha"], 1) << l.code;
  }
}

TEST(Bingo, ATapOnTheRestingCardFadesItOut) {
  for (const auto& l : kLanguages) {
    // The violin is tapped at 2200 ms and its resting card at 6300. The dumps of the card at 6800
    // and 7400 are numbers 0 and 2; number 1 is the registries.
    auto r = runBook(toBingo(l) + kClosePopup +
                     "tapon n_violin\nwait 4100\ntapon CARD10_VIOLIN\nwait 500\n"
                     "dump object CARD10_VIOLIN\ndump registries\nwait 600\n"
                     "dump object CARD10_VIOLIN\ntap 460 613\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.has("6300 bus " + std::string(l.bus) + "CARD10_VIOLIN_button_close_violin"))
        << l.code;
    const double half = object(r, 0)["alpha"].get<double>();
    // Half a second into a fade of 1 s the alpha is near 0.5; the wide bounds leave room for the
    // frame on which it is read.
    EXPECT_GT(half, 0.3) << l.code;
    EXPECT_LT(half, 0.7) << l.code;
    EXPECT_EQ(object(r, 2)["alpha"], 0) << l.code;
    // Faded out, the card lets the taps through to the violin under it.
    EXPECT_TRUE(r.has("7400 bus " + std::string(l.bus) + "n_violin_button_but_10violin"))
        << l.code << r.out;
    // One play for the violin's first tap and one for the tap through the faded card. The tap on
    // the card itself plays nothing on this channel.
    EXPECT_EQ(r.grep("audio play 10").size(), 2u) << l.code;
  }
}

TEST(Bingo, PopupFadesOutAndInAndTakesTheTapsWhileShown) {
  // Row n belongs to row n of kLanguages. picture is the event of the rules picture, selected the
  // flag of the page's own language, play the bar's button that brings the popup back.
  const struct {
    const char* picture;  // its event
    const char* selected;
    const char* play;
    const char* playEvent;
  } cases[] = {
      {"regla_ES_button_but_fondo_close", "id_es_SELECT", "bingo", "bingo_button_but_appreglas"},
      {"reglas_EN_button_but_cerrar_fond", "id_en_SELECT", "play_bingo",
       "play_bingo_button_but_appreglas"},
      {"reglas_IT_button_but_fondo_chiud", "id_it_SELECTED", "GIOCA_BINGO",
       "GIOCA_BINGO_button_but_appreglas_I"},
      {"REGLAS_PT_button_but_cerrarfondo", "id_pt_SELECTED", "joga_PT",
       "joga_PT_button_but_goAPPreglas"},
      {"regla_FR_button_but_fondocerrar", "id_fr_SELECTED", "joue_FR",
       "joue_FR_button_but_APPreglas"},
      {"reglas_CA_button_but_closefondo", "id_ca_SELECTED", "juga_CA",
       "juga_CA_button_but_appreglas"},
  };
  // Guards the number of rows, which the loop relies on when it indexes both tables. The order is
  // not checked here and has to be kept by hand.
  static_assert(std::size(cases) == std::size(kLanguages));
  for (std::size_t n = 0; n < std::size(cases); ++n) {
    const auto& l = kLanguages[n];
    const auto& c = cases[n];
    // The back button's place lies under the picture; the play button fades the popup in; the
    // selected flag lets the tap through to the picture; then the close button's place is the
    // page's own.
    auto r =
        runBook(toBingo(l) + "tapon plkb_back\nwait 600\ndump object gp_reglas\nwait 600\n" +
                "dump object gp_reglas\ntapon " + c.play + "\nwait 50\n" +
                "dump object gp_reglas\nwait 1100\ndump object gp_reglas\ntapon " + c.selected +
                "\nwait 1200\ndump object gp_reglas\ntap 1942 106\nwait 100\n" + "dump page\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string bus = l.bus;
    EXPECT_TRUE(r.has("1000 bus " + bus + c.picture)) << l.code << r.out;
    // The tap was aimed at the back button but went to the picture above it, so the button's event
    // must be absent from the whole run.
    EXPECT_FALSE(r.has("plkb_back_button")) << l.code;
    const double fading = object(r, 0)["alpha"].get<double>();
    // Read 600 ms after the tap: 100 ms of delay and 500 of the fade's 1000 leave half the alpha.
    EXPECT_NEAR(fading, 0.5, 0.05) << l.code << ": 0.1 s, then 1 s to 0";
    EXPECT_EQ(object(r, 1)["alpha"], 0) << l.code;
    EXPECT_TRUE(r.has("2200 bus " + bus + c.playEvent)) << l.code;
    // Only 50 ms after the play button's tap, so the delay of 100 ms is not over and the popup is
    // still transparent.
    EXPECT_EQ(object(r, 2)["alpha"], 0) << l.code << ": within the delay";
    EXPECT_EQ(object(r, 3)["alpha"], 1) << l.code;
    expectAt(object(r, 3), 1023.5, 768, l.code);
    EXPECT_TRUE(r.has("3350 bus " + bus + c.picture)) << l.code;
    EXPECT_EQ(object(r, 4)["alpha"], 0) << l.code;
    // The point 1942, 106 belongs to the popup's close button while the popup is shown, as the
    // next test checks. With the popup faded out the same tap reaches the page's own close button,
    // which leads to page 1.
    EXPECT_TRUE(r.has("4550 bus " + bus + "plkb_close_button_but_CLOSEHOME")) << l.code;
    EXPECT_EQ(r.dump(5), R"({"page":1,"scene":"views.page01Scene"})") << l.code;
    EXPECT_EQ(r.grep("bus " + bus + "close_reglas").size(), 0u) << l.code;
  }
}

TEST(Bingo, CloseButtonOfThePopupLiesOverThePagesOwn) {
  for (const auto& l : kLanguages) {
    // The popup is left open on purpose: the tap at 1000 ms falls on the point where two close
    // buttons overlap, and the upper one must take it without the page being left.
    auto r = runBook(toBingo(l) + "tap 1942 106\nwait 100\ndump page\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.has("1000 bus " + std::string(l.bus) + "close_reglas_button_but_close_regla"));
    EXPECT_FALSE(r.has("CLOSEHOME")) << l.code;
    EXPECT_EQ(r.dump(0),
              "{\"page\":" + std::to_string(l.page) + ",\"scene\":\"" + scene(l.page) + "\"}");
  }
}

TEST(Bingo, FlagsLeadToTheBingoPageOfTheirLanguage) {
  // The event names are spelled as each page has them, goreglasEN on one and goreglas_EN on
  // another, so they cannot be put together from the flag's name.
  const struct {
    std::size_t language;
    const char* flag;
    const char* event;
    int target;
  } cases[] = {
      {0, "id_en", "id_en_button_but_goreglasEN", 33},
      {0, "id_ca", "id_ca_button_but_goreglasCA", 56},
      {0, "id_pt", "id_pt_button_but_goreglasPT", 44},
      {0, "id_fr", "id_fr_button_but_goreglasFR", 50},
      {0, "id_it", "id_it_button_but_goreglasIT", 38},
      {1, "id_es", "id_es_button_but_goReglasES", 22},
      {1, "id_ca", "id_ca_button_but_goreglasCA", 56},
      {1, "id_pt", "id_pt_button_but_goreglasPT", 44},
      {1, "id_fr", "id_fr_button_but_goreglasFR", 50},
      {1, "id_it", "id_it_button_but_goreglasIT", 38},
      {2, "id_en", "id_en_button_but_goreglas_EN", 33},
      {2, "id_pt", "id_pt_button_but_goreglasPT", 44},
      {3, "id_it", "id_it_button_but_GOREGLAS_IT", 38},
      {3, "id_es", "id_es_button_but_goReglasES", 22},
      {4, "id_ca", "id_ca_button_but_goreglasCA", 56},
      {4, "id_it", "id_it_button_but_goreglasIT", 38},
      {5, "id_fr", "id_fr_button_but_goreglasFR", 50},
      {5, "id_en", "id_en_button_but_goreglas_EN", 33},
  };
  for (const auto& c : cases) {
    const auto& l = kLanguages[c.language];
    // The popup is not closed first: the flags answer while it is shown, unlike the back button,
    // whose place the picture covers.
    auto r = runBook(toBingo(l) + "tapon " + c.flag + "\nwait 100\ndump page\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.has("1000 bus " + std::string(l.bus) + c.event)) << c.event;
    EXPECT_TRUE(r.has("1000 enter " + scene(c.target) + " - 0")) << c.event << r.out;
    EXPECT_TRUE(r.has("audio stop 25")) << c.event << ": the opening sound stops";
  }
}

TEST(Bingo, SwitchingLanguagesThroughTheFlagsBuildsEachPageAfresh) {
  // ES: a card flown in, the popup shown again over it; to EN and back through the flags.
  auto r = runBook(toBingo(kLanguages[0]) + kClosePopup +
                   "tapon n_violin\nwait 4100\ntapon bingo\nwait 1200\ntapon id_en\nwait 500\n"
                   "dump page\ndump object gp_reglas\ndump object CARD10_VIOLIN\ntapon id_es\n"
                   "wait 500\ndump page\ndump object gp_reglas\ndump object CARD10_VIOLIN\n"
                   "dump object CARD12_CELLO\n");
  // Dumps 0 to 2 show the English page and 3 to 6 the Spanish one on the second visit, each
  // beginning with the page itself.
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.dump(0), R"({"page":33,"scene":"views.page033Scene"})");
  EXPECT_EQ(object(r, 1)["alpha"], 1);
  expectAt(object(r, 2), -232, -253, "EN card");
  EXPECT_EQ(object(r, 2)["xScale"], 0.01);
  EXPECT_EQ(r.dump(3), R"({"page":22,"scene":"views.page022Scene"})");
  EXPECT_EQ(object(r, 4)["alpha"], 1);
  const Json violin = object(r, 5);
  expectAt(violin, -232, -253, "ES card");
  EXPECT_EQ(violin["alpha"], 1);
  // The card had flown to rest at scale 1 on the first visit. Parked again at 0.05, it shows that
  // nothing of its old state came back with the page.
  EXPECT_EQ(violin["xScale"], 0.05);
  EXPECT_EQ(object(r, 6)["alpha"], 1) << "faded on the first visit, parked opaque again";
  // Three pages are entered, Spanish, English and Spanish again, so the sound plays three times.
  // Two of them are left, which gives two releases; the third page is still open at the end.
  EXPECT_EQ(r.grep("audio play 25 BingoSounds.mp3").size(), 3u);
  EXPECT_EQ(r.grep("audio release BingoSounds.mp3").size(), 2u);
}

TEST(Bingo, BarButtonsLeadOnOnceThePopupIsHidden) {
  // The table leads to the overview and group pages of each language. language is an index into
  // kLanguages, and the same object name can lead elsewhere on another page: plkb_back goes to 25
  // from the Spanish page and to 29 from the English one.
  const struct {
    std::size_t language;
    const char* object;
    int target;
  } cases[] = {
      {0, "plkb_back", 25},    {0, "plkb_close", 1},    {0, "viento_b", 23},
      {0, "cuerda_b", 26},     {0, "percus_b", 27},     {1, "plkb_back", 29},
      {1, "plkb_close", 1},    {1, "wind_b_EN", 30},    {1, "string_b_EN", 31},
      {1, "percuss_b_EN", 32}, {2, "plkb_back", 39},    {2, "FIATO_IT_copia", 35},
      {2, "CORDA_IT", 36},     {2, "PERCUSS_IT", 37},   {3, "plkb_back", 45},
      {3, "vent_PTCA", 41},    {3, "CORDA_ITCAPT", 42}, {3, "PERCUSS_PT", 43},
      {4, "plkb_back", 51},    {4, "vent_FrCA", 47},    {4, "CORDA_FR", 48},
      {4, "percuss_ENFR", 49}, {5, "plkb_back", 57},    {5, "vent_FrCA", 53},
      {5, "CORDA_ITCAPT", 54}, {5, "PERCUSS_CA", 55},   {5, "plkb_close", 1},
  };
  for (const auto& c : cases) {
    const auto& l = kLanguages[c.language];
    // The violin is tapped first so that the page is left at 2700 ms with a card waiting, the
    // other cards half faded and a sound playing: the state that leaving has to clear up.
    auto r = runBook(toBingo(l) + kClosePopup + "tapon n_violin\nwait 500\ntapon " + c.object +
                     "\nwait 100\ndump page\ndump registries\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.has("2700 enter " + scene(c.target) + " - 0")) << c.object << r.out;
    EXPECT_TRUE(r.has("audio stop 10")) << c.object;
    // The flights, the popup's fades and the cards' fades are gone with the page.
    const Json registries = object(r, 1);
    // The page entered may register tweens of its own, so the list need not be empty; only names
    // of the bingo page's flights and popup fades are refused.
    for (const auto& name : registries["gt"]) {
      const std::string tween = name.get<std::string>();
      EXPECT_TRUE(tween.find("round_") == std::string::npos &&
                  tween.find("reglas") == std::string::npos)
          << c.object << " " << tween;
    }
    // The cards' fades had half a second still to run when the page was left, so an empty list
    // shows that they were cancelled and did not simply end.
    EXPECT_TRUE(registries["trans"].empty()) << c.object << registries;
  }
}

}  // namespace
