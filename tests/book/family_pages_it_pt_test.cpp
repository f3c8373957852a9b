// The family pages without narration, 35, 36, 37 (IT) and 41, 42, 43 (PT), as data.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "book/book.h"

namespace {

using Names = std::vector<std::string>;

// Pages are found by position, not by their own number field: page(35) reads element 34. The
// returned reference stays valid for the whole test run because the vector behind it is static,
// and layer() and event() rely on this when they hand out references into a page.
const folio::PageData& page(int number) {
  // book::pages() runs once, on the first call; later calls from any of the tests reuse the same
  // vector. It is const, so one test cannot change what another one sees.
  static const std::vector<folio::PageData> all = book::pages();
  // at() checks the range. With number 0 the subtraction gives -1, which the cast turns into a
  // huge index, so it throws std::out_of_range instead of reading before the first element.
  return all.at(static_cast<std::size_t>(number - 1));
}

// Glues runs of names together in the order given, so an expected list can mix the shared
// constants with runs special to one page. Each element of the argument is a whole run, which is
// why a single name still needs its own braces, as in {"backwhite_vector_"}. Empty runs add
// nothing and repeated names are kept.
Names join(std::initializer_list<Names> runs) {
  Names all;
  for (const auto& run : runs) all.insert(all.end(), run.begin(), run.end());
  return all;
}

// Finds a layer by exact, case-sensitive name and returns the first match. The reference points
// into p, so p has to outlive it; pages from page() do.
const folio::Layer& layer(const folio::PageData& p, const std::string& name) {
  for (const auto& l : p.layers)
    if (l.name == name) return l;
  // A missing name throws instead of returning something the caller would have to test. GoogleTest
  // turns the uncaught exception into a failure of the running test, and the message names the
  // page and the layer, as in "page 35 has no layer n_sax".
  throw std::out_of_range("page " + std::to_string(p.number) + " has no layer " + name);
}

// The same lookup for events. A button layer and its event carry the same name, such as
// "n_sax_button_but_05sax", but they sit in separate vectors, so finding one says nothing about
// the other.
const folio::EventCommand& event(const folio::PageData& p, const std::string& name) {
  for (const auto& e : p.events)
    if (e.name == name) return e;
  throw std::out_of_range("page " + std::to_string(p.number) + " has no event " + name);
}

// What the pages of a family share before and after the language's bar.
const Names kWindHead = {
    "backwhite_vector_",           "sinviento_image_",           "n_recorder_spritesheet_",
    "n_flauto_tr_spritesheet_",    "n_bassoon_spritesheet_",     "n_trumpet_spritesheet_",
    "n_sax_spritesheet_",          "n_horn_spritesheet_",        "n_trombone_spritesheet_",
    "n_tuba_spritesheet_",         "plkb_close_button_but_home", "barramenuazul_image_",
    "plkb_back_button_but_gotodos"};
// Eight sound layers, then the eight instrument buttons. The buttons stand in the order of
// kWindTaps, so a renamed or moved button has to be changed in both lists. The sounds follow an
// order of their own and do not pair up with the buttons by position.
const Names kWindTail = {"page_audio_fagot",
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
const Names kStringsHead = {
    "backwhite_vector_",           "sincuerda_image_",           "n_guitarsblues_spritesheet_",
    "n_violin_spritesheet_",       "n_viola_spritesheet_",       "n_cello_spritesheet_",
    "n_contrabass_spritesheet_",   "n_BANJO_spritesheet_",       "n_piano_spritesheet_",
    "n_harpsichord_spritesheet_",  "plkb_close_button_but_home", "barramenuazul_image_",
    "plkb_back_button_but_gotodos"};
// Same shape as the wind tail: eight sounds, then the eight buttons of kStringsTaps in the same
// order.
const Names kStringsTail = {"page_audio_banjo",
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
// Twelve names where the wind and strings heads have thirteen: "backwhite_vector_" is left out
// because only page 43 has it, and that page's case puts it in front. The close button ends in
// "gohome" here and in "home" in the other two heads, so the names cannot be swapped between
// families.
const Names kPercussionHead = {"sinpercuss_image_",       "n_drums_spritesheet_",
                               "n_clave_spritesheet_",    "n_udu_spritesheet_",
                               "n_clash_spritesheet_",    "n_kettledrums_spritesheet_",
                               "n_pandeiro_spritesheet_", "n_Triangle_spritesheet_",
                               "n_maracas_spritesheet_",  "plkb_close_button_but_gohome",
                               "barramenuazul_image_",    "plkb_back_button_but_gotodos"};
// The last two buttons are 24maracas and then 23triangle. The lists are compared in order, so
// sorting them by number would make the layer test fail.
const Names kPercussionTail = {"page_audio_Pandeiro",
                               "page_audio_clave",
                               "page_audio_clashcymbals",
                               "page_audio_maracas",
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

// The instrument part of a page's event list. It is kept apart from the tail because events do not
// include the sound layers, and because the navigation events stand before it on some pages and on
// both sides of it on others.
const Names kWindTaps = {"n_recorder_button_but_01recorder", "n_flauto_tr_button_but_02flute_tr",
                         "n_bassoon_button_but_03bassoon",   "n_trumpet_button_but_04trumpet",
                         "n_sax_button_but_05sax",           "n_horn_button_but_06horn",
                         "n_tuba_button_but_07tuba",         "n_trombone_button_but_08trombone"};
const Names kStringsTaps = {"n_guitarsblues_button_but_09guitarsblues",
                            "n_violin_button_but_10violin",
                            "n_viola_button_but_11viola",
                            "n_cello_button_but_12cello",
                            "n_contrabass_button_but_13dbass",
                            "n_BANJO_button_but_14_banjo",
                            "n_piano_button_but_15piano",
                            "n_harpsichord_button_but_16harpsi"};
// Keeps maracas before triangle, as kPercussionTail does.
const Names kPercussionTaps = {"n_drums_button_but_17drums",
                               "n_clave_button_but_18clave",
                               "n_udu_button_but_19udu",
                               "n_clash_button_but_20cymbals",
                               "n_kettledrums_button_but_21kettled",
                               "n_pandeiro_button_but_22pandeiro",
                               "n_maracas_button_but_24maracas",
                               "n_Triangle_button_but_23triangle"};

// Reduces layers to their names in page order, without sorting or dropping duplicates, so that a
// plain vector comparison also catches a layer that is moved, missing, added or doubled.
Names names(const std::vector<folio::Layer>& layers) {
  Names all;
  for (const auto& l : layers) all.push_back(l.name);
  return all;
}

// Overload for events; the element type of the vector picks between the two.
Names names(const std::vector<folio::EventCommand>& events) {
  Names all;
  for (const auto& e : events) all.push_back(e.name);
  return all;
}

// Each expected list is head, six names of the language's bar, tail. For page 35 that is 13 + 6 +
// 16 = 35 names; page 37 has 12 + 6 + 16 = 34, having no white rectangle. In the bar the page's
// own family is an image and the other two are buttons: page 35 has FIATO_IT_copia_image_, while
// 36 and 37 have FIATO_IT_copia_button_but_gofiato. The order inside the bar differs from page to
// page, so it is spelled out in each case.
TEST(ItalianPortugueseFamilyPages, LayerListsInThePagesOwnOrder) {
  const struct {
    int page;
    // Compared against the page's layers from the very first one, so an entry for page_common in
    // that vector would fail the test.
    Names layers;  // after page_common
  } cases[] = {
      {35, join({kWindHead,
                 {"GIOCA_BINGO_button_but_gobingo", "FIATO_IT_copia_image_", "bingo_on_image_",
                  "CORDA_IT_button_but_gocorda", "PERCUSS_IT_button_but_gopercuss",
                  "STRUMENTI_IT_image_"},
                 kWindTail})},
      {41, join({kWindHead,
                 {"PERCUSS_PT_button_but_gopercuss", "CORDA_ITCAPT_button_but_gocuerda",
                  "vent_PTCA_image_", "bingo_on_image_", "joga_PT_button_but_gobingo",
                  "STRUMENTIpt_image_"},
                 kWindTail})},
      {36, join({kStringsHead,
                 {"GIOCA_BINGO_button_but_gobingo", "FIATO_IT_copia_button_but_gofiato",
                  "CORDA_IT_image_", "bingo_on_image_", "PERCUSS_IT_button_but_gopercuss",
                  "STRUMENTI_IT_image_"},
                 kStringsTail})},
      {42, join({kStringsHead,
                 {"PERCUSS_PT_button_but_gopercuss", "CORDA_ITCAPT_image_",
                  "vent_PTCA_button_but_govento", "bingo_on_image_", "joga_PT_button_but_gobingo",
                  "STRUMENTIpt_image_"},
                 kStringsTail})},
      // No white rectangle under the Italian percussion painting.
      {37, join({kPercussionHead,
                 {"GIOCA_BINGO_button_but_gobingo", "FIATO_IT_copia_button_but_gofiato",
                  "CORDA_IT_button_but_gocorda", "PERCUSS_IT_image_", "STRUMENTI_IT_image_",
                  "bingo_on_image_"},
                 kPercussionTail})},
      {43, join({{"backwhite_vector_"},
                 kPercussionHead,
                 {"PERCUSS_PT_image_", "CORDA_ITCAPT_button_but_gocorda",
                  "vent_PTCA_button_but_govento", "bingo_on_image_", "joga_PT_button_but_gobingo",
                  "STRUMENTIpt_image_"},
                 kPercussionTail})},
  };
  // EXPECT_EQ lets the loop go on after a mismatch, so one run reports each page that differs; the
  // page number at the end tells them apart.
  for (const auto& c : cases) EXPECT_EQ(names(page(c.page).layers), c.layers) << c.page;
}

// Thirteen is five navigation events plus eight instrument taps. The Portuguese targets are the
// Italian ones plus six: families 35 to 37 become 41 to 43, 38 becomes 44 and 39 becomes 45, while
// the close button leads to page 1 in both languages. A page has no event for its own family,
// since that name is only a picture there.
TEST(ItalianPortugueseFamilyPages, ThirteenEventsEachLeadingToItsPage) {
  const struct {
    int page;
    // The full event order. Pages 42 and 43 put the close button first, then the taps, then the
    // other four links; the other pages list the five links before the taps.
    Names order;
    // Holds only the five links; what the eight taps do is checked in the next test. Names must
    // match the page exactly: the link to page 42 ends in "gocuerda" on page 41 but in "gocorda"
    // on page 43.
    std::map<std::string, int> targets;
  } cases[] = {
      {35,
       join({{"plkb_close_button_but_home", "plkb_back_button_but_gotodos",
              "CORDA_IT_button_but_gocorda", "PERCUSS_IT_button_but_gopercuss",
              "GIOCA_BINGO_button_but_gobingo"},
             kWindTaps}),
       {{"plkb_close_button_but_home", 1},
        {"plkb_back_button_but_gotodos", 39},
        {"CORDA_IT_button_but_gocorda", 36},
        {"PERCUSS_IT_button_but_gopercuss", 37},
        {"GIOCA_BINGO_button_but_gobingo", 38}}},
      {41,
       join({{"plkb_close_button_but_home", "plkb_back_button_but_gotodos",
              "CORDA_ITCAPT_button_but_gocuerda", "PERCUSS_PT_button_but_gopercuss",
              "joga_PT_button_but_gobingo"},
             kWindTaps}),
       {{"plkb_close_button_but_home", 1},
        {"plkb_back_button_but_gotodos", 45},
        {"CORDA_ITCAPT_button_but_gocuerda", 42},
        {"PERCUSS_PT_button_but_gopercuss", 43},
        {"joga_PT_button_but_gobingo", 44}}},
      {36,
       join({{"plkb_close_button_but_home", "plkb_back_button_but_gotodos",
              "FIATO_IT_copia_button_but_gofiato", "PERCUSS_IT_button_but_gopercuss",
              "GIOCA_BINGO_button_but_gobingo"},
             kStringsTaps}),
       {{"plkb_close_button_but_home", 1},
        {"plkb_back_button_but_gotodos", 39},
        {"FIATO_IT_copia_button_but_gofiato", 35},
        {"PERCUSS_IT_button_but_gopercuss", 37},
        {"GIOCA_BINGO_button_but_gobingo", 38}}},
      {42,
       join({{"plkb_close_button_but_home"},
             kStringsTaps,
             {"plkb_back_button_but_gotodos", "joga_PT_button_but_gobingo",
              "vent_PTCA_button_but_govento", "PERCUSS_PT_button_but_gopercuss"}}),
       {{"plkb_close_button_but_home", 1},
        {"plkb_back_button_but_gotodos", 45},
        {"vent_PTCA_button_but_govento", 41},
        {"PERCUSS_PT_button_but_gopercuss", 43},
        {"joga_PT_button_but_gobingo", 44}}},
      {37,
       join({{"plkb_close_button_but_gohome", "plkb_back_button_but_gotodos",
              "FIATO_IT_copia_button_but_gofiato", "CORDA_IT_button_but_gocorda",
              "GIOCA_BINGO_button_but_gobingo"},
             kPercussionTaps}),
       {{"plkb_close_button_but_gohome", 1},
        {"plkb_back_button_but_gotodos", 39},
        {"FIATO_IT_copia_button_but_gofiato", 35},
        {"CORDA_IT_button_but_gocorda", 36},
        {"GIOCA_BINGO_button_but_gobingo", 38}}},
      {43,
       join({{"plkb_close_button_but_gohome"},
             kPercussionTaps,
             {"plkb_back_button_but_gotodos", "CORDA_ITCAPT_button_but_gocorda",
              "vent_PTCA_button_but_govento", "joga_PT_button_but_gobingo"}}),
       {{"plkb_close_button_but_gohome", 1},
        {"plkb_back_button_but_gotodos", 45},
        {"vent_PTCA_button_but_govento", 41},
        {"CORDA_ITCAPT_button_but_gocorda", 42},
        {"joga_PT_button_but_gobingo", 44}}},
  };
  for (const auto& c : cases) {
    const auto& p = page(c.page);
    EXPECT_EQ(names(p.events), c.order) << c.page;
    // The map yields its entries sorted by name, not in page order. That does no harm, because
    // each event is looked up by name and the order was already compared above.
    for (const auto& [name, target] : c.targets) {
      const auto& e = event(p, name);
      // ASSERT rather than EXPECT, because actions[0] is read next and an empty vector must not be
      // indexed. It also rejects a link that does anything besides the jump. A failure here ends
      // the whole test, so later pages go unchecked in that run.
      ASSERT_EQ(e.actions.size(), 1u) << c.page << " " << name;
      const auto* go = std::get_if<folio::GotoPage>(&e.actions[0]);
      // get_if gives a null pointer when the action is of another kind, so this has to stop the
      // test before go is dereferenced.
      ASSERT_NE(go, nullptr) << c.page << " " << name;
      EXPECT_EQ(go->page, target) << c.page << " " << name;
      EXPECT_EQ(go->effect, "") << c.page << " " << name;
      EXPECT_EQ(go->delayMs, 0) << c.page << " " << name;
      EXPECT_EQ(go->timeMs, 0) << c.page << " " << name;
    }
  }
}

// Twenty-four instruments, each checked on its Italian and its Portuguese page, which makes 48
// passes. An event is followed to the layers it depends on, so a sound, channel or sequence
// renamed on one side only is caught.
TEST(ItalianPortugueseFamilyPages, AnInstrumentTapPlaysItsSoundAndSequenceAndNothingElse) {
  const struct {
    const char* event;
    // The Italian page and its Portuguese twin, six pages apart. Both must agree with the one row,
    // so a change to an instrument on a single page needs a row of its own.
    int pages[2];
    const char* sound;
    // Channels run from 1 to 24 without repeats, but do not always follow the number in the
    // button's name: 07tuba uses 8 and 08trombone 7, 20cymbals uses 22 and 22pandeiro 20. Copy the
    // channel from the page data rather than deriving it from the name.
    int channel, loops;
    double volume;
    const char* object;
    const char* sequence;
    // Which of the two actions comes first in the event. It is true for the eight winds and the
    // banjo and false for the rest, so the order cannot be derived from the family alone.
    bool soundFirst;
  } cases[] = {
      {"n_recorder_button_but_01recorder",
       {35, 41},
       "flute",
       1,
       0,
       0.8,
       "n_recorder",
       "recoder",
       true},
      {"n_flauto_tr_button_but_02flute_tr",
       {35, 41},
       "flauta_traveser",
       2,
       0,
       0.8,
       "n_flauto_tr",
       "flute",
       true},
      {"n_bassoon_button_but_03bassoon", {35, 41}, "fagot", 3, 0, 0.8, "n_bassoon", "fagot", true},
      {"n_trumpet_button_but_04trumpet",
       {35, 41},
       "trumpet017",
       4,
       0,
       0.8,
       "n_trumpet",
       "trumpet",
       true},
      {"n_sax_button_but_05sax", {35, 41}, "saxm", 5, 0, 0.8, "n_sax", "sax", true},
      {"n_horn_button_but_06horn", {35, 41}, "horn10", 6, 0, 0.8, "n_horn", "horn", true},
      {"n_tuba_button_but_07tuba", {35, 41}, "tuba10", 8, 1, 0.8, "n_tuba", "tuba", true},
      {"n_trombone_button_but_08trombone",
       {35, 41},
       "trombone10",
       7,
       0,
       0.8,
       "n_trombone",
       "trombone",
       true},
      {"n_guitarsblues_button_but_09guitarsblues",
       {36, 42},
       "blues_guitars",
       9,
       0,
       0.8,
       "n_guitarsblues",
       "guitarsblues",
       false},
      {"n_violin_button_but_10violin", {36, 42}, "violin", 10, 0, 0.8, "n_violin", "violin", false},
      {"n_viola_button_but_11viola", {36, 42}, "viola10", 11, 0, 0.8, "n_viola", "viola", false},
      {"n_cello_button_but_12cello", {36, 42}, "cello", 12, 0, 0.8, "n_cello", "cello", false},
      {"n_contrabass_button_but_13dbass",
       {36, 42},
       "contrabass07",
       13,
       0,
       1,
       "n_contrabass",
       "dbass",
       false},
      {"n_BANJO_button_but_14_banjo", {36, 42}, "banjo", 14, 0, 0.8, "n_BANJO", "banjo", true},
      {"n_piano_button_but_15piano", {36, 42}, "piano", 15, 0, 0.8, "n_piano", "piano", false},
      {"n_harpsichord_button_but_16harpsi",
       {36, 42},
       "harpshichord",
       16,
       1,
       0.8,
       "n_harpsichord",
       "harpsi",
       false},
      {"n_drums_button_but_17drums", {37, 43}, "drums", 17, 0, 0.8, "n_drums", "drums", false},
      {"n_clave_button_but_18clave", {37, 43}, "clave", 18, 1, 0.8, "n_clave", "clave", false},
      {"n_udu_button_but_19udu", {37, 43}, "udu", 19, 0, 0.8, "n_udu", "udu", false},
      {"n_clash_button_but_20cymbals",
       {37, 43},
       "clashcymbals",
       22,
       1,
       0.8,
       "n_clash",
       "cymbals",
       false},
      {"n_kettledrums_button_but_21kettled",
       {37, 43},
       "timpani10",
       21,
       0,
       0.8,
       "n_kettledrums",
       "kettledr",
       false},
      {"n_pandeiro_button_but_22pandeiro",
       {37, 43},
       "Pandeiro",
       20,
       1,
       0.8,
       "n_pandeiro",
       "pandeiro",
       false},
      {"n_Triangle_button_but_23triangle",
       {37, 43},
       "triangulo",
       23,
       0,
       0.8,
       "n_Triangle",
       "triangle",
       false},
      {"n_maracas_button_but_24maracas",
       {37, 43},
       "maracas",
       24,
       0,
       0.8,
       "n_maracas",
       "maracas",
       false},
  };
  for (const auto& c : cases) {
    for (int n : c.pages) {
      const auto& p = page(n);
      const auto& e = event(p, c.event);
      // Exactly two actions: this is the "nothing else" of the test's name, and it keeps the
      // indexes 0 and 1 below in range.
      ASSERT_EQ(e.actions.size(), 2u) << n << " " << c.event;
      // The flag picks the slot. For the recorder it is true, so the sound is read from 0 and the
      // sprite from 1; for the violin it is false and the two swap. If the page has them the other
      // way round, get_if returns null and the assertions below stop the test.
      const auto* audio = std::get_if<folio::PlayAudio>(&e.actions[c.soundFirst ? 0 : 1]);
      const auto* sprite = std::get_if<folio::PlaySprite>(&e.actions[c.soundFirst ? 1 : 0]);
      ASSERT_NE(audio, nullptr) << n << " " << c.event;
      ASSERT_NE(sprite, nullptr) << n << " " << c.event;
      EXPECT_EQ(audio->sound, c.sound) << n << " " << c.event;
      EXPECT_EQ(audio->channel, c.channel) << n << " " << c.event;
      EXPECT_EQ(audio->loops, c.loops) << n << " " << c.event;
      // An exact comparison of doubles without tolerance. It holds because the page is expected to
      // carry the literal value, 0.8, or 1 for the double bass; a computed volume could miss by a
      // rounding error.
      EXPECT_EQ(audio->volume, c.volume) << n << " " << c.event;
      EXPECT_EQ(audio->delayMs, 0) << n << " " << c.event;
      EXPECT_FALSE(audio->keepChannel) << n << " " << c.event;
      EXPECT_EQ(sprite->object, c.object) << n << " " << c.event;
      EXPECT_EQ(sprite->sequence, c.sequence) << n << " " << c.event;
      // The sound is the one a layer of the page loads and stops on hide; the sprite plays
      // the sequence it has.
      const auto& sound = std::get<folio::SoundLayer>(layer(p, "page_audio_" + audio->sound).data);
      // The layer must stop the very channel the tap plays on. For the recorder, the sound "flute"
      // leads to the layer "page_audio_flute", whose stopChannel must be 1; with another number,
      // hiding the page would stop the wrong channel.
      EXPECT_EQ(sound.stopChannel, c.channel) << n << " " << c.event;
      // The sprite's layer name is built from the object: "n_recorder" gives
      // "n_recorder_spritesheet_". std::get throws if that layer is not a sprite, which also fails
      // the test.
      const auto& sheet =
          std::get<folio::SpriteLayer>(layer(p, std::string(c.object) + "_spritesheet_").data);
      ASSERT_EQ(sheet.sequences.size(), 2u) << n << " " << c.event;
      // Index 1 is the sequence for the tap; index 0 is the idle one, "default". The text must be
      // the same in the action and in the sheet, down to the spelling "recoder".
      EXPECT_EQ(sheet.sequences[1].name, c.sequence) << n << " " << c.event;
    }
  }
}

// Goes through the layers by kind instead of by name, so a sound layer added to one of the six
// pages is covered without touching this test. A page without sounds would pass the loop; that the
// sounds are there is pinned by the layer lists.
TEST(ItalianPortugueseFamilyPages, NoSoundStartsByItself) {
  for (int n : {35, 36, 37, 41, 42, 43}) {
    for (const auto& l : page(n).layers)
      if (const auto* s = std::get_if<folio::SoundLayer>(&l.data)) {
        // Sounds on these pages are started by the tap events, so a layer with a start of its own
        // would play when nobody has touched an instrument.
        EXPECT_EQ(s->start, folio::SoundLayer::Start::None) << n << " " << l.name;
        EXPECT_EQ(s->release, folio::SoundLayer::Release::Always) << n << " " << l.name;
      }
  }
  // Streamed here: the bassoon, the piano, the double bass (whole in the library), the pandeiro
  // and the maracas.
  for (int n : {35, 41})
    EXPECT_TRUE(std::get<folio::SoundLayer>(layer(page(n), "page_audio_fagot").data).stream);
  for (int n : {36, 42}) {
    EXPECT_TRUE(std::get<folio::SoundLayer>(layer(page(n), "page_audio_contrabass07").data).stream);
    EXPECT_TRUE(std::get<folio::SoundLayer>(layer(page(n), "page_audio_piano").data).stream);
    // The counterpart to the checks above: the violin must not be streamed, so setting the flag on
    // each sound would fail. The flag of the sounds not named in this test is left unchecked.
    EXPECT_FALSE(std::get<folio::SoundLayer>(layer(page(n), "page_audio_violin").data).stream);
  }
  for (int n : {37, 43}) {
    EXPECT_TRUE(std::get<folio::SoundLayer>(layer(page(n), "page_audio_Pandeiro").data).stream);
    EXPECT_TRUE(std::get<folio::SoundLayer>(layer(page(n), "page_audio_maracas").data).stream);
  }
}

// A sample of positions and sizes, not the full set. It includes values that differ between pages
// that otherwise look alike, such as the bar's width: 2341 on page 35, 2339 on 41, 2315 on 42 and
// 2335 on 43.
TEST(ItalianPortugueseFamilyPages, PicturesWhereThePagesPutThem) {
  const struct {
    int page;
    const char* layer;
    const char* file;
    double width, height, x, y;
  } cases[] = {
      {35, "sinviento_image_", "sinviento.jpg", 2310, 1794, 1026, 769},
      {36, "sincuerda_image_", "sincuerda.jpg", 2280, 1764, 1026, 769},
      {37, "sinpercuss_image_", "sinpercuss.jpg", 2286, 1774, 1026, 769},
      {35, "barramenuazul_image_", "barramenuazul.png", 2341, 276, 1011, 1421},
      {41, "barramenuazul_image_", "barramenuazul.png", 2339, 276, 1011, 1421},
      {42, "barramenuazul_image_", "barramenuazul.png", 2315, 276, 1011, 1421},
      {43, "barramenuazul_image_", "barramenuazul.png", 2335, 276, 1011, 1421},
      {35, "bingo_on_image_", "bingo_on.png", 48, 48, 589, 1394},
      {42, "bingo_on_image_", "bingo_on.png", 48, 48, 925, 1394},
      {37, "bingo_on_image_", "bingo_on.png", 48, 48, 1259, 1394},
      {43, "bingo_on_image_", "bingo_on.png", 48, 48, 1269, 1394},
      {35, "FIATO_IT_copia_image_", "fiato_it_copia.png", 298, 176, 586, 1435},
      {36, "CORDA_IT_image_", "corda_it.png", 298, 176, 920, 1435},
      {37, "PERCUSS_IT_image_", "percuss_it.png", 298, 176, 1259, 1435},
      {41, "vent_PTCA_image_", "vent_ptca.png", 298, 176, 591, 1436},
      {42, "CORDA_ITCAPT_image_", "corda_itcapt.png", 298, 176, 925, 1436},
      {43, "PERCUSS_PT_image_", "percuss_pt.png", 298, 176, 1264, 1436},
      {36, "STRUMENTI_IT_image_", "strumenti_it.png", 1006, 152, 933, 1348},
      {43, "STRUMENTIpt_image_", "strumentipt.png", 1118, 176, 930, 1339},
  };
  for (const auto& c : cases) {
    // Works only for layers that are plain pictures. The same artwork used as a button is a
    // ButtonLayer, on which this std::get would throw, so such rows belong in the second table.
    const auto& i = std::get<folio::ImageLayer>(layer(page(c.page), c.layer).data);
    EXPECT_EQ(i.file, c.file) << c.page << " " << c.layer;
    EXPECT_EQ(i.width, c.width) << c.page << " " << c.layer;
    EXPECT_EQ(i.height, c.height) << c.page << " " << c.layer;
    // The x of bingo_on follows the page's own family in the bar: 589 on page 35, where the family
    // picture is at 586, and 925 on page 42, where it is at 925 too. When a family picture moves,
    // the marker's row is likely to need the same move.
    EXPECT_EQ(i.x, c.x) << c.page << " " << c.layer;
    EXPECT_EQ(i.y, c.y) << c.page << " " << c.layer;
  }
  // Buttons keep their picture one level down, in image, and have a variant and a tap count as
  // well, hence a separate table. A family name has the same file, size and place whether it is a
  // picture or a button: corda_it.png is 298 by 176 at 920, 1435 on page 36 as an image and on
  // page 35 as a button.
  const struct {
    int page;
    const char* layer;
    const char* file;
    double width, height, x, y;
  } buttons[] = {
      {35, "plkb_close_button_but_home", "plkb_close.png", 182, 154, 1942, 106},
      {43, "plkb_close_button_but_gohome", "plkb_close.png", 182, 154, 1942, 106},
      {42, "plkb_back_button_but_gotodos", "plkb_back.png", 196, 150, 153, 1425},
      {37, "GIOCA_BINGO_button_but_gobingo", "gioca_bingo.png", 454, 234, 1768, 1406},
      {41, "joga_PT_button_but_gobingo", "joga_pt.png", 454, 234, 1765, 1407},
      {37, "FIATO_IT_copia_button_but_gofiato", "fiato_it_copia.png", 298, 176, 586, 1435},
      {35, "CORDA_IT_button_but_gocorda", "corda_it.png", 298, 176, 920, 1435},
      {36, "PERCUSS_IT_button_but_gopercuss", "percuss_it.png", 298, 176, 1259, 1435},
      {43, "vent_PTCA_button_but_govento", "vent_ptca.png", 298, 176, 591, 1436},
      {41, "CORDA_ITCAPT_button_but_gocuerda", "corda_itcapt.png", 298, 176, 925, 1436},
      {43, "CORDA_ITCAPT_button_but_gocorda", "corda_itcapt.png", 298, 176, 925, 1436},
      {42, "PERCUSS_PT_button_but_gopercuss", "percuss_pt.png", 298, 176, 1264, 1436},
  };
  for (const auto& c : buttons) {
    const auto& b = std::get<folio::ButtonLayer>(layer(page(c.page), c.layer).data);
    // The variant is checked along with image because these buttons are expected to be drawn from
    // that picture.
    EXPECT_EQ(b.variant, folio::ButtonLayer::Variant::Image) << c.page << " " << c.layer;
    EXPECT_EQ(b.taps, 1) << c.page << " " << c.layer;
    EXPECT_EQ(b.image.file, c.file) << c.page << " " << c.layer;
    EXPECT_EQ(b.image.width, c.width) << c.page << " " << c.layer;
    EXPECT_EQ(b.image.height, c.height) << c.page << " " << c.layer;
    EXPECT_EQ(b.image.x, c.x) << c.page << " " << c.layer;
    EXPECT_EQ(b.image.y, c.y) << c.page << " " << c.layer;
  }
}

// Fifteen sprites, each on one of its two pages. The failure messages give only the layer name,
// which is enough while no layer occurs twice in the table; a second row for the same layer would
// need the page in the message too.
TEST(ItalianPortugueseFamilyPages, SpritesOfTheFamilyPages) {
  const struct {
    int page;
    const char* layer;
    double x, y;
    int idleLoops;
    bool idleBounce;
    // The number of frames the tap sequence plays, which may be less than the sheet holds: the
    // tuba plays 3 of 5, the recorder 8 of 9, the pandeiro 8 of 8. Since the sequence starts at 1,
    // this must not exceed the frames column.
    int tapCount;
    double tapMs;
    int tapLoops;
    bool tapBounce;
    std::size_t frames;
  } cases[] = {
      {35, "n_recorder_spritesheet_", 1312, 1055, 1, true, 8, 2000, 1, false, 9},
      {41, "n_flauto_tr_spritesheet_", 1683, 195, 0, false, 7, 2000, 1, false, 9},
      {35, "n_bassoon_spritesheet_", 710, 490, 1, false, 7, 2000, 2, false, 9},
      {41, "n_trumpet_spritesheet_", 1024, 1112, 0, false, 7, 2000, 1, false, 9},
      {35, "n_sax_spritesheet_", 752, 178, 1, false, 6, 3000, 1, false, 7},
      {41, "n_tuba_spritesheet_", 431, 208, 1, false, 3, 1000, 2, true, 5},
      {35, "n_trombone_spritesheet_", 1399, 228, 1, false, 5, 2000, 1, false, 6},
      {36, "n_guitarsblues_spritesheet_", 1037, 625, 1, false, 7, 2000, 2, false, 9},
      {42, "n_cello_spritesheet_", 1463, 675, 1, false, 8, 3000, 1, false, 9},
      {36, "n_piano_spritesheet_", 177, 1139, 1, false, 6, 3000, 1, false, 7},
      {42, "n_harpsichord_spritesheet_", 1864, 1112, 1, false, 7, 3000, 1, false, 8},
      {37, "n_drums_spritesheet_", 1096, 214, 1, false, 4, 2000, 1, false, 6},
      {43, "n_clash_spritesheet_", 168, 444, 1, false, 4, 1500, 2, false, 7},
      {37, "n_pandeiro_spritesheet_", 1257, 552, 1, false, 8, 3000, 1, false, 8},
      {43, "n_maracas_spritesheet_", 1672, 644, 1, false, 6, 2000, 1, false, 7},
  };
  for (const auto& c : cases) {
    const auto& s = std::get<folio::SpriteLayer>(layer(page(c.page), c.layer).data);
    EXPECT_EQ(s.x, c.x) << c.layer;
    EXPECT_EQ(s.y, c.y) << c.layer;
    EXPECT_EQ(s.frames.size(), c.frames) << c.layer;
    // Guards the indexes 0 and 1 used below and fixes the layout that the tap test relies on too:
    // idle first, tap second.
    ASSERT_EQ(s.sequences.size(), 2u) << c.layer;
    const auto& idle = s.sequences[0];
    EXPECT_EQ(idle.name, "default") << c.layer;
    EXPECT_EQ(idle.start, 1) << c.layer;
    // The idle sequence is one frame long, so the instrument stands still until it is tapped,
    // whatever its loop count and bounce are.
    EXPECT_EQ(idle.count, 1) << c.layer;
    EXPECT_EQ(idle.time, 1000) << c.layer;
    EXPECT_EQ(idle.loopCount, c.idleLoops) << c.layer;
    EXPECT_EQ(idle.bounce, c.idleBounce) << c.layer;
    // The name of this sequence is not compared here; the instrument tap test matches it with the
    // action that plays it.
    const auto& tap = s.sequences[1];
    EXPECT_EQ(tap.start, 1) << c.layer;
    EXPECT_EQ(tap.count, c.tapCount) << c.layer;
    EXPECT_EQ(tap.time, c.tapMs) << c.layer;
    EXPECT_EQ(tap.loopCount, c.tapLoops) << c.layer;
    EXPECT_EQ(tap.bounce, c.tapBounce) << c.layer;
  }
  // The family pages' piano runs its cells 1, 2, 3, 4, 1, 2, 5 down the sheet.
  const auto& piano = std::get<folio::SpriteLayer>(layer(page(42), "n_piano_spritesheet_").data);
  // Collects the top edge of each frame in order. The cells are 687 apart, so cell n starts at 1 +
  // (n - 1) * 687: cell 2 at 688, cell 5 at 2749.
  std::vector<int> ys;
  for (const auto& f : piano.frames) ys.push_back(f.y);
  // Seven frames over five different cells, as the fifth and sixth frames go back to cells 1 and
  // 2. Frames must therefore not be sorted or made unique, or the animation would lose its repeat
  // and the counts in the table would no longer fit.
  EXPECT_EQ(ys, (std::vector<int>{1, 688, 1375, 2062, 1, 688, 2749}));
}

}  // namespace
