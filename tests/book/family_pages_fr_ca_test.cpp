// The French (47, 48, 49) and Catalan (53, 54, 55) family pages as data: their layer lists, the
// furniture's places, the instruments' sprites and sounds, and every event with its command.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "book/book.h"

namespace {

using Names = std::vector<std::string>;

// Takes the page number as printed in the tables, counting from 1, so page 47 is element 46. The
// list is built on the first call only, and the references that the helpers below hand out stay
// valid for the whole run.
const folio::PageData& page(int number) {
  static const std::vector<folio::PageData> all = book::pages();
  return all.at(static_cast<std::size_t>(number - 1));
}

// Returns the first layer with that name, as a reference into the static list. A missing name
// throws with page and name in the text, so the test fails with a clear message and does not read
// a wrong layer.
const folio::Layer& layer(const folio::PageData& p, const std::string& name) {
  for (const auto& l : p.layers)
    if (l.name == name) return l;
  throw std::out_of_range("page " + std::to_string(p.number) + " has no layer " + name);
}

// The type argument is a check in itself: std::get throws if the layer is of another kind, so
// reading a tab as ImageLayer proves that it is not a button.
template <class T>
const T& dataOf(int number, const std::string& name) {
  return std::get<T>(layer(page(number), name).data);
}

const folio::EventCommand& event(const folio::PageData& p, const std::string& name) {
  for (const auto& e : p.events)
    if (e.name == name) return e;
  throw std::out_of_range("page " + std::to_string(p.number) + " has no event " + name);
}

// Appends the runs in the order given, which is the order of layers that the list test expects.
Names join(std::initializer_list<Names> runs) {
  Names all;
  for (const auto& r : runs) all.insert(all.end(), r.begin(), r.end());
  return all;
}

// The runs of the lists as the pages give them, after page_common.
const Names kWindInstruments = {
    "backwhite_vector_",           "sinviento_image_",           "n_recorder_spritesheet_",
    "n_flauto_tr_spritesheet_",    "n_bassoon_spritesheet_",     "n_trumpet_spritesheet_",
    "n_sax_spritesheet_",          "n_horn_spritesheet_",        "n_trombone_spritesheet_",
    "n_tuba_spritesheet_",         "plkb_close_button_but_home", "barramenuazul_image_",
    "plkb_back_button_but_gotodos"};
// Eight sounds, then eight bindings. The bindings follow the numbers in their names, so the tuba
// (07) comes before the trombone (08), although the sprites above stand the other way round.
const Names kWindSounds = {"page_audio_fagot",
                           "page_audio_flauta_traveser",
                           "page_audio_flute",
                           "page_audio_saxm",
                           "page_audio_trombone10",
                           "page_audio_trumpet017",
                           "page_audio_tuba10",
                           "page_audio_horn10",
                           "n_recorder_button_but_01recorder",
                           "n_flauto_tr_button_but_02flute_tr",
                           "n_bassoon_button_but_03bassoon",
                           "n_trumpet_button_but_04trumpet",
                           "n_sax_button_but_05sax",
                           "n_horn_button_but_06horn",
                           "n_tuba_button_but_07tuba",
                           "n_trombone_button_but_08trombone"};
// Thirteen layers like the wind run, in the same pattern: background, painting, eight sprites,
// close button, bar, back button.
const Names kStringsInstruments = {
    "backwhite_vector_",           "sincuerda_image_",           "n_guitarsblues_spritesheet_",
    "n_violin_spritesheet_",       "n_viola_spritesheet_",       "n_cello_spritesheet_",
    "n_contrabass_spritesheet_",   "n_BANJO_spritesheet_",       "n_piano_spritesheet_",
    "n_harpsichord_spritesheet_",  "plkb_close_button_but_home", "barramenuazul_image_",
    "plkb_back_button_but_gotodos"};
// Again eight sounds and eight bindings; the sounds keep an order of their own that does not match
// the bindings.
const Names kStringsSounds = {"page_audio_banjo",
                              "page_audio_blues_guitars",
                              "page_audio_cello",
                              "page_audio_piano",
                              "page_audio_viola10",
                              "page_audio_violin",
                              "page_audio_harpshichord",
                              "page_audio_contrabass07",
                              "n_guitarsblues_button_but_09guitarsblues",
                              "n_violin_button_but_10violin",
                              "n_viola_button_but_11viola",
                              "n_cello_button_but_12cello",
                              "n_contrabass_button_but_13dbass",
                              "n_BANJO_button_but_14_banjo",
                              "n_piano_button_but_15piano",
                              "n_harpsichord_button_but_16harpsi"};
// Twelve layers, one fewer than the other families, because there is no white background. The
// close button's action is but_gohome here, not but_home, and its event carries the same name.
const Names kPercussionInstruments = {"sinpercuss_image_",       "n_drums_spritesheet_",
                                      "n_clave_spritesheet_",    "n_udu_spritesheet_",
                                      "n_clash_spritesheet_",    "n_kettledrums_spritesheet_",
                                      "n_pandeiro_spritesheet_", "n_Triangle_spritesheet_",
                                      "n_maracas_spritesheet_",  "plkb_close_button_but_gohome",
                                      "barramenuazul_image_",    "plkb_back_button_but_gotodos"};
// Nine sounds for eight instruments, since the fagot is loaded here too. That makes up for the
// missing background, so all three families reach the same total. The maracas (24) are bound
// before the triangle (23).
const Names kPercussionSounds = {"page_audio_Pandeiro",
                                 "page_audio_clave",
                                 "page_audio_clashcymbals",
                                 "page_audio_maracas",
                                 "page_audio_fagot",
                                 "page_audio_drums",
                                 "page_audio_timpani10",
                                 "page_audio_triangulo",
                                 "page_audio_udu",
                                 "n_drums_button_but_17drums",
                                 "n_clave_button_but_18clave",
                                 "n_udu_button_but_19udu",
                                 "n_clash_button_but_20cymbals",
                                 "n_kettledrums_button_but_21kettled",
                                 "n_pandeiro_button_but_22pandeiro",
                                 "n_maracas_button_but_24maracas",
                                 "n_Triangle_button_but_23triangle"};

TEST(FrenchCatalanFamilyPages, LayerListsFollowThePagesOrder) {
  // The language's own layers stand between the instruments and the sounds. The page's own tab is
  // an _image_ and the other two are _button_ layers. French pages carry two title layers, at both
  // ends of this run, and Catalan pages one, at its end. Spellings such as but_gojuga on 54 and
  // but_gocprda on 55 have to match letter for letter, because the events carry them as well.
  const struct {
    int page;
    Names layers;
  } cases[] = {
      {47, join({kWindInstruments,
                 {"instruments_FRC_image_", "vent_FrCA_image_", "CORDA_FR_button_but_gocordes",
                  "percuss_ENFR_button_but_gopercuss", "joue_FR_button_but_gobingo",
                  "bingo_on_image_", "instruments_FR_image_"},
                 kWindSounds})},
      {53, join({kWindInstruments,
                 {"vent_FrCA_image_", "CORDA_ITCAPT_button_but_gocorda",
                  "PERCUSS_CA_button_but_gopercuss", "juga_CA_button_but_gobingo",
                  "bingo_on_image_", "instruments_FRC_image_"},
                 kWindSounds})},
      {48, join({kStringsInstruments,
                 {"instruments_FRC_image_", "vent_FrCA_button_but_govent", "CORDA_FR_image_",
                  "percuss_ENFR_button_but_gopercuss", "joue_FR_button_but_gobingo",
                  "bingo_on_image_", "instruments_FR_image_"},
                 kStringsSounds})},
      {54, join({kStringsInstruments,
                 {"vent_FrCA_button_but_govent", "CORDA_ITCAPT_image_",
                  "PERCUSS_CA_button_but_gopercuss", "juga_CA_button_but_gojuga", "bingo_on_image_",
                  "instruments_FRC_image_"},
                 kStringsSounds})},
      {49, join({kPercussionInstruments,
                 {"instruments_FRC_image_", "vent_FrCA_button_but_govent",
                  "CORDA_FR_button_but_gocordes", "percuss_ENFR_image_",
                  "joue_FR_button_but_gobingo", "bingo_on_image_", "instruments_FR_image_"},
                 kPercussionSounds})},
      {55,
       join({kPercussionInstruments,
             {"vent_FrCA_button_but_govent", "CORDA_ITCAPT_button_but_gocprda", "PERCUSS_CA_image_",
              "juga_CA_button_but_gobingo", "bingo_on_image_", "instruments_FRC_image_"},
             kPercussionSounds})},
  };
  for (const auto& c : cases) {
    Names names;
    for (const auto& l : page(c.page).layers) names.push_back(l.name);
    // Comparing the whole lists catches a missing, an extra and a misplaced layer alike. For page
    // 47 that is 13 + 7 + 16 = 36 names, and for page 53 it is 13 + 6 + 16 = 35.
    EXPECT_EQ(names, c.layers) << c.page;
    // With page_common: 37 in French, 36 in Catalan.
    EXPECT_EQ(names.size() + 1, c.page < 50 ? 37u : 36u) << c.page;
  }
}

TEST(FrenchCatalanFamilyPages, FurnitureStandsWhereEachLanguageAndPagePutsIt) {
  // The bar's width goes with the family, so 47 and 53 share 2341. The heights go with the
  // language: the Catalan tabs, bingo button and title all stand 3 px above the French ones. The
  // marker's x follows the family except for the strings, with 922 in French and 925 in Catalan.
  const struct {
    int page;
    double barWidth, markerX;
    const char *ownTab, *bingo, *title;
    double tabY, bingoY, titleY;
  } cases[] = {
      {47, 2341, 589, "vent_FrCA_image_", "joue_FR_button_but_gobingo", "instruments_FR_image_",
       1436, 1407, 1343},
      {48, 2315, 922, "CORDA_FR_image_", "joue_FR_button_but_gobingo", "instruments_FR_image_",
       1436, 1407, 1343},
      {49, 2335, 1261, "percuss_ENFR_image_", "joue_FR_button_but_gobingo", "instruments_FR_image_",
       1436, 1407, 1343},
      {53, 2341, 589, "vent_FrCA_image_", "juga_CA_button_but_gobingo", "instruments_FRC_image_",
       1433, 1404, 1340},
      {54, 2315, 925, "CORDA_ITCAPT_image_", "juga_CA_button_but_gojuga", "instruments_FRC_image_",
       1433, 1404, 1340},
      {55, 2335, 1261, "PERCUSS_CA_image_", "juga_CA_button_but_gobingo", "instruments_FRC_image_",
       1433, 1404, 1340},
  };
  for (const auto& c : cases) {
    const auto& bar = dataOf<folio::ImageLayer>(c.page, "barramenuazul_image_");
    EXPECT_EQ(bar.width, c.barWidth) << c.page;
    EXPECT_EQ(bar.height, 276) << c.page;
    const auto& marker = dataOf<folio::ImageLayer>(c.page, "bingo_on_image_");
    EXPECT_EQ(marker.x, c.markerX) << c.page;
    // The marker keeps one height in both languages, although the tabs under it move by 3 px.
    EXPECT_EQ(marker.y, 1394) << c.page;
    // The marker stands over the page's own tab, which takes no taps.
    const auto& own = dataOf<folio::ImageLayer>(c.page, c.ownTab);
    // The marker and the tab need not share the exact x, so up to 3 px either way is accepted; the
    // tab's y must match exactly.
    EXPECT_NEAR(own.x, marker.x, 3) << c.page;
    EXPECT_EQ(own.y, c.tabY) << c.page;
    // Read as a ButtonLayer, because bingo takes taps on every one of these pages; its place is
    // that of the button's picture.
    EXPECT_EQ(dataOf<folio::ButtonLayer>(c.page, c.bingo).image.y, c.bingoY) << c.page;
    const auto& title = dataOf<folio::ImageLayer>(c.page, c.title);
    EXPECT_EQ(title.y, c.titleY) << c.page;
    EXPECT_EQ(title.x, 927) << c.page;
    // Every tab of a page stands in one row.
    for (const auto& l : page(c.page).layers) {
      // rfind with position 0 tests only the start of the name. Both percuss_ and PERCUSS_ are
      // needed, since the comparison is case-sensitive and the two languages spell the tab
      // differently.
      if (l.name.rfind("vent_", 0) != 0 && l.name.rfind("CORDA_", 0) != 0 &&
          l.name.rfind("percuss_", 0) != 0 && l.name.rfind("PERCUSS_", 0) != 0)
        continue;
      // A tab is a plain picture on its own page and a button on the others, so its y comes from
      // one of two places. A tab of any other kind makes std::get throw.
      const auto* img = std::get_if<folio::ImageLayer>(&l.data);
      const double y = img ? img->y : std::get<folio::ButtonLayer>(l.data).image.y;
      EXPECT_EQ(y, c.tabY) << c.page << " " << l.name;
    }
  }
  // The French title is two pictures at one place; the Catalan one is the lower picture alone.
  const auto& lower = dataOf<folio::ImageLayer>(47, "instruments_FRC_image_");
  // This is the layer that a Catalan page uses as its whole title; on a French page it lies at the
  // same y as instruments_FR_image_.
  EXPECT_EQ(lower.file, "instruments_frc.png");
  EXPECT_EQ(lower.y, 1343);
  EXPECT_EQ(dataOf<folio::ImageLayer>(53, "instruments_FRC_image_").file, "instruments_frc.png");
}

TEST(FrenchCatalanFamilyPages, EveryControlLeadsAtOnceWithinItsLanguage) {
  // Each target belongs to the control at the same position. Close leads to the cover, page 1, in
  // both languages; the other targets stay within the language, and each Catalan one is the French
  // one plus 6: back goes to 51 or 57, and bingo to 50 or 56.
  const struct {
    int page;
    Names controls;  // close, back, the two tabs, bingo: in the page's event order
    std::vector<int> targets;
  } cases[] = {
      {47,
       {"plkb_close_button_but_home", "plkb_back_button_but_gotodos",
        "CORDA_FR_button_but_gocordes", "percuss_ENFR_button_but_gopercuss",
        "joue_FR_button_but_gobingo"},
       {1, 51, 48, 49, 50}},
      {48,
       {"plkb_close_button_but_home", "plkb_back_button_but_gotodos", "vent_FrCA_button_but_govent",
        "percuss_ENFR_button_but_gopercuss", "joue_FR_button_but_gobingo"},
       {1, 51, 47, 49, 50}},
      {49,
       {"plkb_close_button_but_gohome", "plkb_back_button_but_gotodos",
        "vent_FrCA_button_but_govent", "CORDA_FR_button_but_gocordes",
        "joue_FR_button_but_gobingo"},
       {1, 51, 47, 48, 50}},
      {53,
       {"plkb_close_button_but_home", "plkb_back_button_but_gotodos",
        "CORDA_ITCAPT_button_but_gocorda", "PERCUSS_CA_button_but_gopercuss",
        "juga_CA_button_but_gobingo"},
       {1, 57, 54, 55, 56}},
      {54,
       {"plkb_close_button_but_home", "plkb_back_button_but_gotodos", "vent_FrCA_button_but_govent",
        "PERCUSS_CA_button_but_gopercuss", "juga_CA_button_but_gojuga"},
       {1, 57, 53, 55, 56}},
      {55,
       {"plkb_close_button_but_gohome", "plkb_back_button_but_gotodos",
        "vent_FrCA_button_but_govent", "CORDA_ITCAPT_button_but_gocprda",
        "juga_CA_button_but_gobingo"},
       {1, 57, 53, 54, 56}},
  };
  for (const auto& c : cases) {
    const auto& p = page(c.page);
    // Thirteen events: close, the eight taps, back, the two tabs, bingo.
    ASSERT_EQ(p.events.size(), 13u) << c.page;
    Names controls;
    // Skips positions 1 to 8, which hold the instrument taps and are covered by the next test.
    // What remains has to match the table in order as well as in name.
    for (std::size_t k : {0u, 9u, 10u, 11u, 12u}) controls.push_back(p.events.at(k).name);
    EXPECT_EQ(controls, c.controls) << c.page;
    for (std::size_t k = 0; k < c.controls.size(); ++k) {
      const auto& e = event(p, c.controls[k]);
      // Exactly one action, so nothing else happens on the way to the other page; it also makes
      // the access to actions[0] valid.
      ASSERT_EQ(e.actions.size(), 1u) << c.page << " " << e.name;
      const auto& go = std::get<folio::GotoPage>(e.actions[0]);
      EXPECT_EQ(go.page, c.targets[k]) << c.page << " " << e.name;
      // An empty effect with no delay and no time is what makes the change of page immediate.
      EXPECT_EQ(go.effect, "") << c.page;
      EXPECT_EQ(go.delayMs, 0) << c.page;
      EXPECT_EQ(go.timeMs, 0) << c.page;
      // Would catch a target copied from a sister page, such as 48 among the targets of page 48.
      EXPECT_NE(go.page, c.page) << c.page;
    }
  }
}

TEST(FrenchCatalanFamilyPages, ATapPlaysItsSequenceAndSoundInTheFamilysOrder) {
  // The rows must stay in groups of eight, wind, strings, percussion, in the order of the tap
  // events, because the loop works out page and position from the row number. Channels do not
  // always follow the number in the name: but_07tuba plays on 8, but_08trombone on 7,
  // but_20cymbals on 22 and but_22pandeiro on 20. The banjo is the one strings row with its sound
  // first.
  const struct {
    const char* event;
    bool soundFirst;
    const char *object, *sequence, *sound;
    int channel, loops;
    double volume;
  } cases[] = {
      {"n_recorder_button_but_01recorder", true, "n_recorder", "recoder", "flute", 1, 0, 0.8},
      {"n_flauto_tr_button_but_02flute_tr", true, "n_flauto_tr", "flute", "flauta_traveser", 2, 0,
       0.8},
      {"n_bassoon_button_but_03bassoon", true, "n_bassoon", "fagot", "fagot", 3, 0, 0.8},
      {"n_trumpet_button_but_04trumpet", true, "n_trumpet", "trumpet", "trumpet017", 4, 0, 0.8},
      {"n_sax_button_but_05sax", true, "n_sax", "sax", "saxm", 5, 0, 0.8},
      {"n_horn_button_but_06horn", true, "n_horn", "horn", "horn10", 6, 0, 0.8},
      {"n_tuba_button_but_07tuba", true, "n_tuba", "tuba", "tuba10", 8, 1, 0.8},
      {"n_trombone_button_but_08trombone", true, "n_trombone", "trombone", "trombone10", 7, 0, 0.8},
      {"n_guitarsblues_button_but_09guitarsblues", false, "n_guitarsblues", "guitarsblues",
       "blues_guitars", 9, 0, 0.8},
      {"n_violin_button_but_10violin", false, "n_violin", "violin", "violin", 10, 0, 0.8},
      {"n_viola_button_but_11viola", false, "n_viola", "viola", "viola10", 11, 0, 0.8},
      {"n_cello_button_but_12cello", false, "n_cello", "cello", "cello", 12, 0, 0.8},
      {"n_contrabass_button_but_13dbass", false, "n_contrabass", "dbass", "contrabass07", 13, 0, 1},
      {"n_BANJO_button_but_14_banjo", true, "n_BANJO", "banjo", "banjo", 14, 0, 0.8},
      {"n_piano_button_but_15piano", false, "n_piano", "piano", "piano", 15, 0, 0.8},
      {"n_harpsichord_button_but_16harpsi", false, "n_harpsichord", "harpsi", "harpshichord", 16, 1,
       0.8},
      {"n_drums_button_but_17drums", false, "n_drums", "drums", "drums", 17, 0, 0.8},
      {"n_clave_button_but_18clave", false, "n_clave", "clave", "clave", 18, 1, 0.8},
      {"n_udu_button_but_19udu", false, "n_udu", "udu", "udu", 19, 0, 0.8},
      {"n_clash_button_but_20cymbals", false, "n_clash", "cymbals", "clashcymbals", 22, 1, 0.8},
      {"n_kettledrums_button_but_21kettled", false, "n_kettledrums", "kettledr", "timpani10", 21, 0,
       0.8},
      {"n_pandeiro_button_but_22pandeiro", false, "n_pandeiro", "pandeiro", "Pandeiro", 20, 1, 0.8},
      {"n_Triangle_button_but_23triangle", false, "n_Triangle", "triangle", "triangulo", 23, 0,
       0.8},
      {"n_maracas_button_but_24maracas", false, "n_maracas", "maracas", "maracas", 24, 0, 0.8},
  };
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const auto& c = cases[k];
    // Row 13, the banjo, gives 13 / 8 = 1, so pages 48 and 54; its event is at position 1 + 13 % 8
    // = 6, after the close event and five other taps.
    const int family = static_cast<int>(k / 8);
    for (int number : {47 + family, 53 + family}) {
      const auto& p = page(number);
      // The taps follow the close event in instrument order.
      EXPECT_EQ(p.events.at(1 + k % 8).name, c.event) << number;
      const auto& e = event(p, c.event);
      // Both actions are read by index next, so a tap with fewer must end the test here.
      ASSERT_EQ(e.actions.size(), 2u) << number << " " << c.event;
      // soundFirst swaps the two positions. If a page has them the other way round, std::get meets
      // the wrong kind and throws, so the order is checked along with the content.
      const auto& sprite = std::get<folio::PlaySprite>(e.actions[c.soundFirst ? 1 : 0]);
      const auto& sound = std::get<folio::PlayAudio>(e.actions[c.soundFirst ? 0 : 1]);
      EXPECT_EQ(sprite.object, c.object) << number;
      EXPECT_EQ(sprite.sequence, c.sequence) << number;
      EXPECT_EQ(sound.sound, c.sound) << number;
      EXPECT_EQ(sound.channel, c.channel) << number << " " << c.event;
      EXPECT_EQ(sound.loops, c.loops) << number << " " << c.event;
      EXPECT_EQ(sound.volume, c.volume) << number << " " << c.event;
      EXPECT_EQ(sound.delayMs, 0) << number;
      // The tap names its channel, so it must not ask to keep another one.
      EXPECT_FALSE(sound.keepChannel) << number;
      // Its sound layer stops the channel it plays on, and its binding is on its sprite.
      EXPECT_EQ(dataOf<folio::SoundLayer>(number, std::string("page_audio_") + c.sound).stopChannel,
                c.channel)
          << number;
      // The binding's layer name and the event's name are the same string, so one lookup key
      // serves for both.
      EXPECT_EQ(dataOf<folio::ButtonLayer>(number, c.event).object, c.object) << number;
      // The sequence is the sprite's own tap sequence.
      const auto& s = dataOf<folio::SpriteLayer>(number, std::string(c.object) + "_spritesheet_");
      // Exactly two sequences: the idle one at 0 and the tap's at 1, which the next line reads.
      ASSERT_EQ(s.sequences.size(), 2u) << number;
      EXPECT_EQ(s.sequences[1].name, c.sequence) << number;
    }
  }
}

TEST(FrenchCatalanFamilyPages, SpritesIdleOnFrameOneAndStopShortOfTheLastFrame) {
  // Tap sequences: frame count, time, loops, bounce. Only the pandeiro runs its whole sheet.
  const struct {
    int page;
    const char* object;
    int count;
    double ms;
    int loops;
    bool bounce;
    // How often the idle sequence runs: 0 for n_flauto_tr and n_trumpet, 1 for the other
    // instruments.
    int idleLoops;
  } cases[] = {
      {47, "n_recorder", 8, 2000, 1, false, 1},     {47, "n_flauto_tr", 7, 2000, 1, false, 0},
      {47, "n_bassoon", 7, 2000, 2, false, 1},      {47, "n_trumpet", 7, 2000, 1, false, 0},
      {47, "n_sax", 6, 3000, 1, false, 1},          {47, "n_horn", 7, 2000, 1, false, 1},
      {47, "n_tuba", 3, 1000, 2, true, 1},          {47, "n_trombone", 5, 2000, 1, false, 1},
      {48, "n_guitarsblues", 7, 2000, 2, false, 1}, {48, "n_violin", 6, 2000, 1, false, 1},
      {48, "n_viola", 8, 2000, 1, false, 1},        {48, "n_cello", 8, 3000, 1, false, 1},
      {48, "n_contrabass", 6, 2000, 1, false, 1},   {48, "n_BANJO", 6, 2000, 1, false, 1},
      {48, "n_piano", 6, 3000, 1, false, 1},        {48, "n_harpsichord", 7, 3000, 1, false, 1},
      {49, "n_drums", 4, 2000, 1, false, 1},        {49, "n_clave", 6, 2000, 1, false, 1},
      {49, "n_udu", 6, 2000, 1, false, 1},          {49, "n_clash", 4, 1500, 2, false, 1},
      {49, "n_kettledrums", 6, 2000, 1, false, 1},  {49, "n_pandeiro", 8, 3000, 1, false, 1},
      {49, "n_Triangle", 6, 2000, 1, false, 1},     {49, "n_maracas", 6, 2000, 1, false, 1},
  };
  for (const auto& c : cases) {
    // Each Catalan page is the French page of the same family plus 6, so one row for page 47 also
    // checks page 53.
    for (int number : {c.page, c.page + 6}) {
      const auto& s = dataOf<folio::SpriteLayer>(number, std::string(c.object) + "_spritesheet_");
      // The idle sequence must come first in the list and hold just frame 1.
      const auto& idle = s.sequences.at(0);
      EXPECT_EQ(idle.name, "default") << c.object;
      EXPECT_EQ(idle.start, 1) << c.object;
      EXPECT_EQ(idle.count, 1) << c.object;
      EXPECT_EQ(idle.time, 1000) << c.object;
      EXPECT_EQ(idle.loopCount, c.idleLoops) << c.object;
      // Only the recorder's idle sequence bounces, so the expected value is worked out from the
      // name and needs no column.
      EXPECT_EQ(idle.bounce, std::string(c.object) == "n_recorder") << c.object;
      const auto& t = s.sequences.at(1);
      EXPECT_EQ(t.start, 1) << c.object;
      EXPECT_EQ(t.count, c.count) << c.object;
      EXPECT_EQ(t.time, c.ms) << c.object;
      EXPECT_EQ(t.loopCount, c.loops) << c.object;
      EXPECT_EQ(t.bounce, c.bounce) << c.object;
      // Cast to int so that the comparison with the sequence's count does not mix signed and
      // unsigned.
      const int frames = static_cast<int>(s.frames.size());
      if (std::string(c.object) == "n_pandeiro") {
        EXPECT_EQ(t.count, frames);
      } else {
        // Strictly less: the last frame of the sheet stays out of the tap sequence. The count
        // starts at frame 1, so a count of 6 plays frames 1 to 6.
        EXPECT_LT(t.count, frames) << c.object;
      }
      EXPECT_EQ(s.alpha, 1) << c.object;
    }
  }
  // The tuba stands 3 px off its place elsewhere; the piano shows cells 1 2 3 4 1 2 5.
  const auto& tuba = dataOf<folio::SpriteLayer>(53, "n_tuba_spritesheet_");
  EXPECT_EQ(tuba.x, 431);
  EXPECT_EQ(tuba.y, 208);
  const auto& piano = dataOf<folio::SpriteLayer>(54, "n_piano_spritesheet_");
  std::vector<int> cellTops;
  // The cells lie 687 px apart, so the tops tell which cell a frame shows: 1 is the first and 2749
  // the fifth. Seven frames use five cells, and the tap's count of 6 ends on the second showing of
  // cell 2, before cell 5.
  for (const auto& f : piano.frames) cellTops.push_back(f.y);
  EXPECT_EQ(cellTops, (std::vector<int>{1, 688, 1375, 2062, 1, 688, 2749}));
}

TEST(FrenchCatalanFamilyPages, SoundsLoadAsTheirFamilyLoadsThemAndStartNone) {
  // Only the streamed sounds are listed, in the order of the page's layers, since the names are
  // gathered in that order and compared as a list. A sound that is streamed but not listed fails
  // just like one that is listed but not streamed.
  const struct {
    int page;
    Names streamed;
  } cases[] = {
      {47, {"page_audio_fagot"}},
      {48, {"page_audio_piano", "page_audio_contrabass07"}},
      {49, {"page_audio_Pandeiro", "page_audio_maracas", "page_audio_fagot"}},
  };
  for (const auto& c : cases) {
    for (int number : {c.page, c.page + 6}) {
      // Starts empty for each page, so names from the French page do not carry over to the Catalan
      // one.
      Names streamed;
      for (const auto& l : page(number).layers) {
        const auto* s = std::get_if<folio::SoundLayer>(&l.data);
        if (!s) continue;
        if (s->stream) streamed.push_back(l.name);
        // No sound starts with the page; on these pages sound comes from the taps.
        EXPECT_EQ(s->start, folio::SoundLayer::Start::None) << number << " " << l.name;
        EXPECT_EQ(s->release, folio::SoundLayer::Release::Always) << number << " " << l.name;
      }
      EXPECT_EQ(streamed, c.streamed) << number;
    }
  }
  // No tap of the percussion pages plays the bassoon's sound, which they load all the same.
  for (const auto& e : page(49).events)
    for (const auto& a : e.actions)
      if (const auto* play = std::get_if<folio::PlayAudio>(&a)) {
        // Together with the layer list, which contains page_audio_fagot, this shows that the sound
        // is loaded here without an event that plays it.
        EXPECT_NE(play->sound, "fagot");
      }
  // The same channel as on the wind pages, where the bassoon's tap plays it on 3.
  EXPECT_EQ(dataOf<folio::SoundLayer>(55, "page_audio_fagot").stopChannel, 3);
}

TEST(FrenchCatalanFamilyPages, OnlyTheWindAndStringsPagesHaveAWhiteBackground) {
  for (int number : {47, 48, 53, 54}) {
    // Layer 0 is built first, so whatever stands there lies beneath the rest of the page.
    const auto& first = page(number).layers.at(0);
    EXPECT_EQ(first.name, "backwhite_vector_") << number;
    const auto& r = std::get<folio::RectLayer>(first.data);
    // Larger than the content area of 2048 by 1536, so the white reaches past its edges.
    EXPECT_EQ(r.width, 2229) << number;
    EXPECT_EQ(r.height, 1713) << number;
  }
  // The percussion painting alone covers the content area.
  for (int number : {49, 55}) {
    const auto& first = page(number).layers.at(0);
    // Ends the test before the layer is read as a picture, so a different first layer is reported
    // by its name and not as a wrong variant.
    ASSERT_EQ(first.name, "sinpercuss_image_") << number;
    const auto& img = std::get<folio::ImageLayer>(first.data);
    // x and y give the centre, so half the size is taken off or added to find each edge. A picture
    // centred at x 1024 would need a width of at least 2048 to pass both horizontal checks.
    EXPECT_LE(img.x - img.width / 2, 0) << number;
    EXPECT_GE(img.x + img.width / 2, 2048) << number;
    EXPECT_LE(img.y - img.height / 2, 0) << number;
    EXPECT_GE(img.y + img.height / 2, 1536) << number;
    EXPECT_EQ(img.file, "sinpercuss.jpg") << number;
  }
}

}  // namespace
