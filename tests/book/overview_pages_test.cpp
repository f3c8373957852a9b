// The overview pages 25 (ES), 29 (EN), 39 (IT), 45 (PT), 51 (FR) and 57 (CA) as data.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "book/book.h"
#include "book/library/instruments.h"

namespace {

// Page numbers start at 1, so page(25) is element 24. The vector is built once, on the first call,
// and lives on, so references into it stay valid from test to test.
const folio::PageData& page(int number) {
  static const std::vector<folio::PageData> all = book::pages();
  return all.at(static_cast<std::size_t>(number - 1));
}

// The kind a layer's data gives, as the page lists it.
std::string kindOf(const folio::Layer& l) {
  // The numbers follow the order of the types in the layer's variant: 0 image, 1 vector, 2 button,
  // 3 sprite, 4 sound. Whoever reorders them or puts a type in between must change these cases
  // too, or kinds can get the wrong name without a compile error. Later types become "other".
  switch (l.data.index()) {
    case 0:
      return "image";
    case 1:
      return "vector";
    case 2:
      return std::get<folio::ButtonLayer>(l.data).variant == folio::ButtonLayer::Variant::Binding
                 ? "binding"
                 : "button";
    case 3:
      return "spritesheet";
    case 4:
      return "audio";
    default:
      return "other";
  }
}

// Position in the page's list, page_common being 1.
const folio::Layer& at(const folio::PageData& p, std::size_t position) {
  // page_common takes position 1 but is not stored, so position 2 is element 0, and 83, the last
  // one on page 25, is element 81. Anything below 2 wraps to a huge index and throws.
  return p.layers.at(position - 2);
}

// Returns the first match and throws with the page and name if there is none, so a mistyped event
// fails its test with a clear message.
const folio::EventCommand& event(const folio::PageData& p, const std::string& name) {
  for (const auto& e : p.events)
    if (e.name == name) return e;
  throw std::out_of_range("page " + std::to_string(p.number) + " has no event " + name);
}

constexpr int kAllPages[] = {25, 29, 39, 45, 51, 57};

TEST(OverviewPages, LayersByKindAndPlace) {
  const struct {
    int page;
    std::size_t layers;  // without page_common
    int images, sounds;
    const char* thirdSprite;  // the guitars come first on ES and EN, eighth elsewhere
    // The start positions mark runs that must fit together: page 25 has sounds from 35 to 59,
    // which is 60 - 35 = 25 of them, and bindings from 60 to 83. Page 51 has one image more than
    // page 39, so both its runs start one later.
    std::size_t firstSound, firstBinding;
    const char* firstBindingName;
  } cases[] = {
      {25, 82, 2, 25, "n_guitarsblues_spritesheet_", 35, 60, "n_pandeiro_button_but_22pandeiro"},
      {29, 82, 2, 25, "n_guitarsblues_spritesheet_", 35, 60, "n_pandeiro_button_but_22pandeiro"},
      {39, 81, 2, 24, "n_recorder_spritesheet_", 35, 59, "n_trumpet_button_but_04trumpet"},
      {45, 81, 2, 24, "n_recorder_spritesheet_", 35, 59, "n_trumpet_button_but_04trumpet"},
      {51, 82, 3, 24, "n_recorder_spritesheet_", 36, 60, "n_trumpet_button_but_04trumpet"},
      {57, 81, 2, 24, "n_recorder_spritesheet_", 35, 59, "n_trumpet_button_but_04trumpet"},
  };
  for (const auto& c : cases) {
    const int n = c.page;
    const auto& p = page(n);
    ASSERT_EQ(p.layers.size(), c.layers) << n;
    std::map<std::string, int> kinds;
    for (const auto& l : p.layers) ++kinds[kindOf(l)];
    // The whole map is compared, so a kind that is not listed, such as "other", fails too. On page
    // 25 the counts add up to 1 + 24 + 6 + 24 + 2 + 25 = 82.
    EXPECT_EQ(kinds, (std::map<std::string, int>{{"vector", 1},
                                                 {"spritesheet", 24},
                                                 {"button", 6},
                                                 {"binding", 24},
                                                 {"image", c.images},
                                                 {"audio", c.sounds}}))
        << n;
    // Runs: sprites 3-26, furniture from 27, then the sounds and the bindings to the end.
    const std::size_t last = c.layers + 1;
    for (std::size_t k = 3; k <= 26; ++k) EXPECT_EQ(kindOf(at(p, k)), "spritesheet") << n << k;
    for (std::size_t k = c.firstSound; k < c.firstBinding; ++k)
      EXPECT_EQ(kindOf(at(p, k)), "audio") << n << k;
    for (std::size_t k = c.firstBinding; k <= last; ++k)
      EXPECT_EQ(kindOf(at(p, k)), "binding") << n << k;
    EXPECT_EQ(at(p, 2).name, "backwhite_vector_");
    EXPECT_EQ(at(p, 3).name, c.thirdSprite);
    EXPECT_EQ(at(p, 26).name, "n_maracas_spritesheet_");
    EXPECT_EQ(at(p, 27).name, "plkb_close_button_but_gohome");
    EXPECT_EQ(at(p, 28).name, "barramenuazul_image_");
    EXPECT_EQ(at(p, 29).name, "plkb_back_button_but_gonuevacove");
    EXPECT_EQ(at(p, c.firstSound).name, "page_audio_fagot");
    // The 24th sound closes the instruments' own sounds. Pages 25 and 29 have a 25th, at position
    // 59, which the next test looks at.
    EXPECT_EQ(at(p, c.firstSound + 23).name, "page_audio_timpani10");
    EXPECT_EQ(at(p, c.firstBinding).name, c.firstBindingName);
    EXPECT_EQ(at(p, last).name, "n_flauto_tr_button_but_02flute_tr");
    // Each instrument has its sprite, its sound and its binding once.
    std::set<std::string> names;
    // A set drops duplicates, so equal sizes prove that the names are unique. The loop below then
    // only has to find each name to show that it is there once.
    for (const auto& l : p.layers) names.insert(l.name);
    EXPECT_EQ(names.size(), p.layers.size());
    for (const auto& i : book::instruments()) {
      EXPECT_TRUE(names.count(i.object + "_spritesheet_")) << i.number;
      EXPECT_TRUE(names.count("page_audio_" + i.soundKey)) << i.number;
      EXPECT_TRUE(names.count(i.tapEvent())) << i.number;
    }
  }
}

TEST(OverviewPages, EnglishPageDiffersOnlyWhereItsDataSays) {
  const auto& es = page(25);
  const auto& en = page(29);
  ASSERT_EQ(es.layers.size(), en.layers.size());
  // Keyed by position, with the Spanish name first and the English second. A position not in the
  // map must carry the same name on both pages, so a new difference has to be entered here. The
  // tabs also change order: 31 is wind on page 25 but strings on page 29.
  const std::map<std::size_t, std::pair<std::string, std::string>> renamed = {
      {30, {"bingo_button_but_Go_bingo", "play_bingo_button_but_gobingo"}},
      {31, {"viento_b_button_f_goviento", "string_b_EN_button_but_gostring"}},
      {32, {"cuerda_b_button_f_gocuerda", "percuss_b_EN_button_but_gopercuss"}},
      {33, {"percus_b_button_f_go_percuss", "wind_b_EN_button_but_gowind"}},
      {34, {"FAMILIAS_DE_image_", "INSTRUMENTS_cop_image_"}},
      {59, {"page_audio_ESPcards_3", "page_audio_ENGcards_3"}},
  };
  for (std::size_t k = 2; k <= 83; ++k) {
    const auto r = renamed.find(k);
    if (r != renamed.end()) {
      EXPECT_EQ(at(es, k).name, r->second.first);
      EXPECT_EQ(at(en, k).name, r->second.second);
    } else {
      EXPECT_EQ(at(es, k).name, at(en, k).name) << "position " << k;
    }
  }
  EXPECT_EQ(std::get<folio::ImageLayer>(at(es, 28).data).width, 2311);
  EXPECT_EQ(std::get<folio::ImageLayer>(at(en, 28).data).width, 2337);
  // Position 4 is the recorder, since the guitars hold position 3 on these two pages.
  EXPECT_EQ(std::get<folio::SpriteLayer>(at(es, 4).data).x, 1312);
  EXPECT_EQ(std::get<folio::SpriteLayer>(at(en, 4).data).x, 1313);
  // The English tabs keep their family's place although built strings first.
  EXPECT_EQ(std::get<folio::ButtonLayer>(at(en, 33).data).image.x, 586);
  // The tuples hold pointers so that no page is copied. Both must deduce to the same tuple type,
  // or the loop over the braced list would not compile.
  for (const auto& [p, channel, file] :
       {std::tuple{&es, 25, "ESPcards_3.mp3"}, std::tuple{&en, 26, "ENGcards_3.mp3"}}) {
    const auto& s = std::get<folio::SoundLayer>(at(*p, 59).data);
    EXPECT_EQ(s.stopChannel, channel);
    EXPECT_EQ(s.file, file);
    EXPECT_TRUE(s.stream);
    EXPECT_EQ(s.start, folio::SoundLayer::Start::AtShow);
    EXPECT_EQ(s.volume, 0.8);
    EXPECT_EQ(s.loops, 0);
  }
}

// The picture of an image or an image button.
const folio::ImageLayer& picture(const folio::Layer& l) {
  // Lets the bar test treat buttons and plain images alike; any other kind of layer makes std::get
  // throw. The reference points into the layer, so the layer must outlive it, as those from page()
  // do.
  if (const auto* b = std::get_if<folio::ButtonLayer>(&l.data)) return b->image;
  return std::get<folio::ImageLayer>(l.data);
}

TEST(OverviewPages, LaterPagesDifferOnlyInTheirBarLayers) {
  // One expected piece of the bar: the layer's name, then the file, size and place of its picture.
  // The rows below fill the members by position, so their order matters.
  struct Bar {
    const char* layer;
    const char* file;
    double width, height, x, y;
  };
  const struct {
    int page;
    std::vector<Bar> bar;  // from position 30, in building order
  } cases[] = {
      {39,
       {{"GIOCA_BINGO_button_but_gobingo", "gioca_bingo.png", 454, 234, 1768, 1406},
        {"FIATO_IT_copia_button_but_gofiato", "fiato_it_copia.png", 298, 176, 586, 1435},
        {"CORDA_IT_button_but_gocorda", "corda_it.png", 298, 176, 920, 1435},
        {"PERCUSS_IT_button_but_gopercuss", "percuss_it.png", 298, 176, 1259, 1435},
        {"STRUMENTI_IT_image_", "strumenti_it.png", 1006, 152, 933, 1348}}},
      {45,
       {{"PERCUSS_PT_button_but_gopercuss", "percuss_pt.png", 298, 176, 1264, 1436},
        {"CORDA_ITCAPT_button_but_gocorda", "corda_itcapt.png", 298, 176, 925, 1436},
        {"vent_PTCA_button_but_govento", "vent_ptca.png", 298, 176, 591, 1436},
        {"joga_PT_button_but_gobingo", "joga_pt.png", 454, 234, 1765, 1407},
        {"STRUMENTIpt_image_", "strumentipt.png", 1118, 176, 930, 1339}}},
      // The upper title covers the lower one exactly, the tabs and bingo button between them.
      {51,
       {{"instruments_FRC_image_", "instruments_frc.png", 1036, 170, 927, 1343},
        {"vent_FrCA_button_but_govent", "vent_frca.png", 298, 176, 588, 1436},
        {"CORDA_FR_button_but_gocordes", "corda_fr.png", 298, 176, 922, 1436},
        {"percuss_ENFR_button_but_gopercuss", "percuss_enfr.png", 298, 176, 1261, 1436},
        {"joue_FR_button_but_gobingo", "joue_fr.png", 454, 234, 1768, 1407},
        {"instruments_FR_image_", "instruments_fr.png", 1036, 170, 927, 1343}}},
      {57,
       {{"vent_FrCA_button_but_govent", "vent_frca.png", 298, 176, 588, 1436},
        {"CORDA_ITCAPT_button_but_gocorda", "corda_itcapt.png", 298, 176, 925, 1436},
        {"PERCUSS_CA_button_but_gopercuss", "percuss_ca.png", 298, 176, 1261, 1433},
        {"juga_CA_button_but_gobingo", "juga_ca.png", 454, 234, 1768, 1404},
        {"instruments_FRC_image_", "instruments_frc.png", 1036, 170, 927, 1343}}},
  };
  // The instruments' runs of the later pages, by instrument number.
  const std::vector<std::string> sprites = {"01", "02", "03", "04", "05", "06", "08", "09",
                                            "10", "07", "11", "12", "13", "14", "15", "16",
                                            "17", "18", "19", "20", "21", "22", "23", "24"};
  // Sprites and bindings run in different orders and need a list each: the sprites have 07 after
  // 10, while the bindings begin with 04 and end with 02. Both lists hold 24 numbers.
  const std::vector<std::string> bindings = {"04", "01", "03", "05", "06", "07", "08", "09",
                                             "10", "11", "12", "13", "14", "15", "16", "17",
                                             "18", "19", "20", "21", "22", "23", "24", "02"};
  const auto& italian = page(39);
  for (std::size_t k = 0; k < 24; ++k) {
    // The lists are checked against page 39 only. The other pages are compared with page 39
    // further down, which carries the order over to them. For k = 0 the sprite is at position 3
    // and the binding at 59.
    EXPECT_EQ(at(italian, 3 + k).name, book::instrument(sprites[k]).object + "_spritesheet_");
    EXPECT_EQ(at(italian, 59 + k).name, book::instrument(bindings[k]).tapEvent());
  }
  for (const auto& c : cases) {
    const auto& p = page(c.page);
    for (std::size_t k = 0; k < c.bar.size(); ++k) {
      const auto& l = at(p, 30 + k);
      const auto& want = c.bar[k];
      EXPECT_EQ(l.name, want.layer) << c.page << " position " << 30 + k;
      const auto& pic = picture(l);
      EXPECT_EQ(pic.file, want.file) << want.layer;
      EXPECT_EQ(pic.width, want.width) << want.layer;
      EXPECT_EQ(pic.height, want.height) << want.layer;
      EXPECT_EQ(pic.x, want.x) << want.layer;
      EXPECT_EQ(pic.y, want.y) << want.layer;
      if (const auto* b = std::get_if<folio::ButtonLayer>(&l.data)) {
        EXPECT_EQ(b->taps, 1);
      }
    }
    // Everything else stands as on the Italian page.
    const std::size_t shift = c.bar.size() - 5;
    for (std::size_t k = 2; k <= 29; ++k) EXPECT_EQ(at(p, k).name, at(italian, k).name);
    for (std::size_t k = 35; k <= 82; ++k)
      EXPECT_EQ(at(p, k + shift).name, at(italian, k).name) << c.page << " position " << k;
    // Equal names would not show a different picture size: on the English page the layer of this
    // name is 2337 wide.
    EXPECT_EQ(std::get<folio::ImageLayer>(at(p, 28).data).width, 2311) << c.page;
    for (const auto& l : p.layers)
      if (const auto* sound = std::get_if<folio::SoundLayer>(&l.data)) {
        // No sound of these pages may start by itself, unlike the one at position 59 on pages 25
        // and 29, which starts AtShow.
        EXPECT_EQ(sound->start, folio::SoundLayer::Start::None) << c.page << " " << l.name;
      }
  }
}

TEST(OverviewPages, SpriteVariantsShowFrameOneUntilTapped) {
  // Numbers of the instruments that must keep the library sprite's x and first sequence time. For
  // the others, a different place or time is allowed.
  const std::set<std::string> unchanged = {"05", "06", "08", "09", "11", "15", "16", "19", "22"};
  for (int n : kAllPages) {
    for (const auto& l : page(n).layers) {
      if (kindOf(l) != "spritesheet") continue;
      const auto& s = std::get<folio::SpriteLayer>(l.data);
      // 13 is the length of "_spritesheet_", so n_recorder_spritesheet_ becomes n_recorder, the
      // object name the library uses.
      const auto object = l.name.substr(0, l.name.size() - 13);
      const book::Instrument* inst = nullptr;
      for (const auto& i : book::instruments())
        if (i.object == object) inst = &i;
      // No match leaves the pointer null, and the checks below read through it, so the test has to
      // stop here.
      ASSERT_NE(inst, nullptr) << l.name;
      EXPECT_EQ(s.frames.size(), inst->sprite.frames.size());
      EXPECT_EQ(s.sheet, inst->sprite.sheet);
      // A first sequence of one frame keeps the picture still until a tap plays the second, which
      // must carry the library's tapSequence name.
      EXPECT_EQ(s.sequences.at(0).count, 1) << l.name;
      EXPECT_EQ(s.sequences.at(0).time, inst->number == "16" ? 11000 : 1000) << l.name;
      EXPECT_EQ(s.sequences.at(0).loopCount, inst->number == "04" ? 0 : 1) << l.name;
      EXPECT_EQ(s.sequences.at(1).name, inst->tapSequence);
      // Instrument 16 is in this set, so both time checks apply to it: its time must be 11000 and
      // also equal the library's, which therefore has to be 11000 as well.
      if (unchanged.count(inst->number)) {
        EXPECT_EQ(s.sequences.at(0).time, inst->sprite.sequences.at(0).time);
        EXPECT_EQ(s.x, inst->sprite.x);
      }
    }
  }
  for (int n : kAllPages) {
    const auto& p = page(n);
    // The comparison becomes 1 or 0 and serves as an offset. On pages 25 and 29 the guitars stand
    // at 3 and push the recorder to 4 and the bassoon to 6; on the other pages those two are at 3
    // and 5.
    const std::size_t guitarsFirst = n == 25 || n == 29;
    const auto& recorder = std::get<folio::SpriteLayer>(at(p, 3 + guitarsFirst).data);
    EXPECT_EQ(recorder.x, n == 29 ? 1313 : 1312) << n;
    const auto& bassoon = std::get<folio::SpriteLayer>(at(p, 5 + guitarsFirst).data);
    EXPECT_EQ(bassoon.sequences.at(1).count, 9) << n;
    const auto& maracas = std::get<folio::SpriteLayer>(at(p, 26).data);
    EXPECT_EQ(maracas.x, 1678) << n;
    EXPECT_EQ(maracas.y, 643) << n;
  }
}

TEST(OverviewPages, ButtonsAndActionEventsLeadToThePagesOfTheirLanguage) {
  const struct {
    int page;
    const char* event;
    int target;
    // In a row with an action event, target tells where that event leads. The loop does not
    // compare it there, because the event has a row of its own: wind_b_EN raises
    // .action_act_GO_viento, and that event's row on page 29 gives 30.
    const char* through;  // the action event an English tab raises, or ""
  } cases[] = {
      {25, "action_act_GO_viento", 23, ""},
      {25, "action_act_GO_cuerda", 26, ""},
      {25, "action_act_GO_percus", 27, ""},
      {25, "viento_b_button_f_goviento", 23, ""},
      {25, "cuerda_b_button_f_gocuerda", 26, ""},
      {25, "percus_b_button_f_go_percuss", 27, ""},
      {25, "bingo_button_but_Go_bingo", 22, ""},
      {25, "plkb_back_button_but_gonuevacove", 24, ""},
      {25, "plkb_close_button_but_gohome", 1, ""},
      {29, "action_act_GO_viento", 30, ""},
      {29, "action_act_GO_cuerda", 31, ""},
      {29, "action_act_GO_percus", 32, ""},
      {29, "wind_b_EN_button_but_gowind", 30, ".action_act_GO_viento"},
      {29, "string_b_EN_button_but_gostring", 31, ".action_act_GO_cuerda"},
      {29, "percuss_b_EN_button_but_gopercuss", 32, ".action_act_GO_percus"},
      {29, "play_bingo_button_but_gobingo", 33, ""},
      {29, "plkb_back_button_but_gonuevacove", 28, ""},
      {29, "plkb_close_button_but_gohome", 1, ""},
      // The later pages' tabs change the page themselves, as the Spanish ones do.
      {39, "action_act_GO_viento", 35, ""},
      {39, "action_act_GO_cuerda", 36, ""},
      {39, "action_act_GO_percus", 37, ""},
      {39, "FIATO_IT_copia_button_but_gofiato", 35, ""},
      {39, "CORDA_IT_button_but_gocorda", 36, ""},
      {39, "PERCUSS_IT_button_but_gopercuss", 37, ""},
      {39, "GIOCA_BINGO_button_but_gobingo", 38, ""},
      {39, "plkb_back_button_but_gonuevacove", 34, ""},
      {39, "plkb_close_button_but_gohome", 1, ""},
      {45, "action_act_GO_viento", 41, ""},
      {45, "action_act_GO_cuerda", 42, ""},
      {45, "action_act_GO_percus", 43, ""},
      {45, "vent_PTCA_button_but_govento", 41, ""},
      {45, "CORDA_ITCAPT_button_but_gocorda", 42, ""},
      {45, "PERCUSS_PT_button_but_gopercuss", 43, ""},
      {45, "joga_PT_button_but_gobingo", 44, ""},
      {45, "plkb_back_button_but_gonuevacove", 40, ""},
      {45, "plkb_close_button_but_gohome", 1, ""},
      {51, "action_act_GO_viento", 47, ""},
      {51, "action_act_GO_cuerda", 48, ""},
      {51, "action_act_GO_percus", 49, ""},
      {51, "vent_FrCA_button_but_govent", 47, ""},
      {51, "CORDA_FR_button_but_gocordes", 48, ""},
      {51, "percuss_ENFR_button_but_gopercuss", 49, ""},
      {51, "joue_FR_button_but_gobingo", 50, ""},
      {51, "plkb_back_button_but_gonuevacove", 46, ""},
      {51, "plkb_close_button_but_gohome", 1, ""},
      {57, "action_act_GO_viento", 53, ""},
      {57, "action_act_GO_cuerda", 54, ""},
      {57, "action_act_GO_percus", 55, ""},
      {57, "vent_FrCA_button_but_govent", 53, ""},
      {57, "CORDA_ITCAPT_button_but_gocorda", 54, ""},
      {57, "PERCUSS_CA_button_but_gopercuss", 55, ""},
      {57, "juga_CA_button_but_gobingo", 56, ""},
      {57, "plkb_back_button_but_gonuevacove", 52, ""},
      {57, "plkb_close_button_but_gohome", 1, ""},
  };
  for (const auto& c : cases) {
    const auto& e = event(page(c.page), c.event);
    ASSERT_EQ(e.actions.size(), 1u) << c.page << " " << c.event;
    // Looks at the first character to see whether the row names an action event. The name a
    // PlayAction carries starts with a dot, though the command it raises is listed without one.
    if (*c.through) {
      EXPECT_EQ(std::get<folio::PlayAction>(e.actions[0]).event, c.through) << c.event;
      continue;
    }
    const auto& go = std::get<folio::GotoPage>(e.actions[0]);
    EXPECT_EQ(go.page, c.target) << c.page << " " << c.event;
    EXPECT_EQ(go.effect, "");
    EXPECT_EQ(go.delayMs, 0);
    EXPECT_EQ(go.timeMs, 0);
  }
  for (int n : kAllPages) {
    // 33 is 3 action events, 24 instrument taps, close, back and 4 bar buttons. As the names are
    // unique too, event() cannot hide a second command behind the first of the same name.
    EXPECT_EQ(page(n).events.size(), 33u) << n;
    std::set<std::string> names;
    for (const auto& e : page(n).events) names.insert(e.name);
    EXPECT_EQ(names.size(), 33u) << n;
  }
}

TEST(OverviewPages, InstrumentTapsPlayOnTheChannelTheirSoundLayerStops) {
  const struct {
    std::vector<int> pages;
    // Seconds from the tap to the timer's event, for instruments not in slow. On page 25
    // instrument 04 waits 2.5 and 03 waits 3; on page 39 it is 3 for 04 and 2 for 03.
    double usual;
    std::set<std::string> slow;  // 3 s
  } delays[] = {{{25, 29}, 2.5, {"03", "14", "22"}}, {{39, 45, 51, 57}, 2, {"04"}}};
  const std::set<std::string> threeTimes = {"07", "16", "20"};  // loop count 2
  // Indexed by the instrument's family value, so the order has to follow that enum. A further
  // family needs its own entry, or the read would run past the array.
  const char* families[] = {".action_act_GO_viento", ".action_act_GO_cuerda",
                            ".action_act_GO_percus"};
  for (const auto& [pages, usual, slow] : delays)
    for (int n : pages) {
      const auto& p = page(n);
      // Maps each sound key to the channel its layer stops. The 11 characters cut off are
      // "page_audio_", which leaves the key that the tap commands use.
      std::map<std::string, int> stops;
      for (const auto& l : p.layers)
        if (const auto* s = std::get_if<folio::SoundLayer>(&l.data))
          stops[l.name.substr(11)] = s->stopChannel;
      std::set<std::string> timers;
      for (const auto& i : book::instruments()) {
        const auto& e = event(p, i.tapEvent());
        ASSERT_EQ(e.actions.size(), 3u) << i.number;
        // The transverse flute sounds first and plays its sequence last.
        const bool flute = i.number == "02";
        const auto& sprite = std::get<folio::PlaySprite>(e.actions[flute ? 2 : 0]);
        const auto& audio = std::get<folio::PlayAudio>(e.actions[flute ? 0 : 1]);
        const auto& timer = std::get<folio::CreateTimer>(e.actions[flute ? 1 : 2]);
        EXPECT_EQ(sprite.object, i.object);
        EXPECT_EQ(sprite.sequence, i.tapSequence);
        EXPECT_EQ(audio.sound, i.soundKey);
        EXPECT_EQ(audio.channel, stops.at(i.soundKey)) << i.number;
        EXPECT_EQ(audio.volume, 0.8);
        EXPECT_EQ(audio.delayMs, 0);
        EXPECT_FALSE(audio.keepChannel);
        EXPECT_EQ(audio.loops, threeTimes.count(i.number) ? 2 : 1) << i.number;
        EXPECT_EQ(timer.delaySeconds, slow.count(i.number) ? 3 : usual) << n << " " << i.number;
        EXPECT_EQ(timer.times, 1);
        // The timer raises the family's action event, and that event changes the page. A tap on a
        // wind instrument of page 25 that is not in slow therefore leads to page 23 after 2.5 s.
        EXPECT_EQ(timer.event, families[static_cast<int>(i.family)]) << i.number;
        // insert().second is false for a name already seen, so two taps of one page may not share
        // a timer. The set is new for each page, and names may repeat between pages, as timer_818
        // does.
        EXPECT_TRUE(timers.insert(timer.timerName).second) << timer.timerName;
      }
      EXPECT_EQ(event(p, "n_violin_button_but_10violin").actions.size(), 3u);
      EXPECT_EQ(std::get<folio::CreateTimer>(event(p, "n_violin_button_but_10violin").actions[2])
                    .timerName,
                "timer_818");
    }
}

TEST(OverviewPages, LaterPagesListTheirEventsFromTheActionsToTheFlute) {
  // Positions count from 1 in the event list: 3 actions, the trumpet at 4, close at 5, 22
  // instruments at 6 to 27, back at 28, the bar at 29 to 32 and the flute at 33.
  const struct {
    int page;
    std::vector<std::string> actions;  // positions 1-3
    // Kept apart from the table of bar layers, since the orders need not agree: page 45 has
    // percussion first among its bar layers but wind first among its bar events. Titles have no
    // event, so page 51 has four entries here for its six bar layers.
    std::vector<std::string> bar;      // positions 29-32
  } cases[] = {
      {39,
       {"action_act_GO_cuerda", "action_act_GO_percus", "action_act_GO_viento"},
       {"GIOCA_BINGO_button_but_gobingo", "FIATO_IT_copia_button_but_gofiato",
        "CORDA_IT_button_but_gocorda", "PERCUSS_IT_button_but_gopercuss"}},
      {45,
       {"action_act_GO_cuerda", "action_act_GO_viento", "action_act_GO_percus"},
       {"vent_PTCA_button_but_govento", "CORDA_ITCAPT_button_but_gocorda",
        "PERCUSS_PT_button_but_gopercuss", "joga_PT_button_but_gobingo"}},
      {51,
       {"action_act_GO_cuerda", "action_act_GO_percus", "action_act_GO_viento"},
       {"vent_FrCA_button_but_govent", "CORDA_FR_button_but_gocordes",
        "percuss_ENFR_button_but_gopercuss", "joue_FR_button_but_gobingo"}},
      {57,
       {"action_act_GO_cuerda", "action_act_GO_percus", "action_act_GO_viento"},
       {"vent_FrCA_button_but_govent", "CORDA_ITCAPT_button_but_gocorda",
        "PERCUSS_CA_button_but_gopercuss", "juga_CA_button_but_gobingo"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> want = c.actions;
    want.push_back("n_trumpet_button_but_04trumpet");
    want.push_back("plkb_close_button_but_gohome");
    // The other instruments follow in library order. 04 already stands before the close button and
    // 02 comes at the very end, so both are left out of this run.
    for (const auto& i : book::instruments())
      if (i.number != "02" && i.number != "04") want.push_back(i.tapEvent());
    want.push_back("plkb_back_button_but_gonuevacove");
    want.insert(want.end(), c.bar.begin(), c.bar.end());
    want.push_back("n_flauto_tr_button_but_02flute_tr");
    std::vector<std::string> got;
    for (const auto& e : page(c.page).events) got.push_back(e.name);
    EXPECT_EQ(got, want) << c.page;
  }
}

}  // namespace
