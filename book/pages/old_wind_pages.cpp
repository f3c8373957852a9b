// The old edition's wind pages 6 (ES) and 10 (EN): nine wind instruments on the family picture,
// which takes no taps on either page. The twins differ in the spoken names' language, the
// trombone's channel, five sprites' centre, scale or sequences, and the page furniture.
#include <string>
#include <vector>

#include "book/build.h"
#include "book/pages/pages.h"
#include "book/parts/old_family_page.h"
#include "book/parts/sheets.h"

namespace book {

namespace {

using engine::FrameRect;
using engine::Sequence;
using F = OldFamily;

using Sheet = SheetFile;

// Each row gives a sprite's name and two figures, one for each language's page. Both pages call
// this function, so a change to a sheet or its frame list reaches both. A sequence's start and
// count are positions in the frame list, not cells of the sheet, so reordering a list changes what
// every sequence on that sheet shows.
std::vector<OldSprite> sprites() {
  // Five cells become seven frames, with cells 1 and 2 shown twice. The cells stand two pixels
  // apart: 1 + 462 + 2 puts the second column at 465, and 465 + 462 + 2 puts the third at 929.
  const Sheet sax{"05_saxn.png", 1392, 978,
                  framesOf(sameSize(462, 487, {{1, 1}, {1, 490}, {465, 1}, {465, 490}, {929, 1}}),
                           {1, 2, 3, 4, 1, 2, 5})};
  // The tap sequence has seven frames, more than the five cells, because it counts in this
  // nine-entry list. It runs over positions 2 to 8 in one figure and 1 to 7 in the other.
  const Sheet recorder{
      "01_recorderf.png", 1456, 2967,
      framesOf(sameSize(726, 987, {{1, 1}, {729, 1}, {1, 990}, {729, 990}, {1, 1979}}),
               {1, 2, 3, 4, 2, 3, 4, 3, 5})};
  // The tap takes positions 1 to 4 of this list, which are cells 1, 2, 3 and 1, so it ends on the
  // cell it began with.
  const Sheet horn{"06_horn.png", 1688, 462,
                   framesOf(sameSize(420, 460, {{1, 1}, {423, 1}, {845, 1}, {1267, 1}}),
                            {1, 2, 3, 1, 2, 3, 2, 3, 4})};
  // The cells differ in size, so each rectangle is written out. They stand in playing order, not
  // in sheet order: frame 1 lies at x 320 and frame 4 at x 2. Sorting them by position would
  // scramble the animation.
  const Sheet apito{
      "apito.png",
      1487,
      916,
      {{320, 2, 370, 911}, {1072, 2, 413, 894}, {692, 2, 378, 896}, {2, 2, 316, 912}}};
  // There is no frame list here, so the cells play as listed: down the first column, then down the
  // second and the third.
  const Sheet trombone{
      "08_trombone.png", 1506, 1724,
      sameSize(500, 860, {{1, 1}, {1, 863}, {503, 1}, {503, 863}, {1005, 1}, {1005, 863}})};
  const Sheet tuba{
      "07_tuba.png", 1604, 1904,
      framesOf(sameSize(800, 950, {{1, 1}, {1, 953}, {803, 1}, {803, 953}}), {1, 2, 3, 2, 4})};
  // Two cells alternate before the third closes the list. The tap starts at 2 and counts 5, so it
  // shows cells 2, 1, 2, 1, 2.
  const Sheet trumpet{
      "04_trumpet.png", 444, 1947,
      framesOf(sameSize(442, 647, {{1, 1}, {1, 650}, {1, 1299}}), {1, 2, 1, 2, 1, 2, 1, 2, 3})};
  // These rectangles too are in playing order: frame 1 is the rightmost at x 1476, and frame 3 the
  // leftmost at x 2.
  const Sheet trumpet2{
      "trumpet02.png",
      1966,
      607,
      {{1476, 2, 488, 602}, {492, 2, 490, 602}, {2, 2, 488, 603}, {984, 2, 490, 602}}};
  // The tap sequence starts at position 2 and counts 4, which gives cells 2 to 5. The resting
  // sequence holds cells 1 and 2.
  const Sheet flute{
      "02_flute-50.png", 2100, 1496,
      framesOf(sameSize(698, 746, {{1, 1}, {1, 749}, {701, 1}, {701, 749}, {1401, 1}, {1401, 749}}),
               {1, 2, 3, 4, 5, 2, 3, 4, 6})};

  // This figure and the three below stand in both language slots of their rows, so moving or
  // retiming one changes both pages. To make the pages differ, the row needs two separate figures,
  // as the sax has.
  const auto hornBoth = figure(horn, 1378, 616, 0.4, forward("default", 1, 2, 8000, 0),
                               forward("HORN", 1, 4, 2000, 1));
  const auto tromboneBoth = figure(trombone, 1524, 678, 0.4, forward("default", 1, 2, 6000, 3),
                                   forward("TROMB", 1, 4, 1100, 1));
  const auto trumpet2Both = figure(trumpet2, 1924, 333, 0.4, forward("default", 1, 2, 13000, 0),
                                   forward("TRUM02", 1, 4, 1000, 1));
  const auto fluteBoth = figure(flute, 1725, 233, 0.35, bounce("default", 1, 2, 10000, 0),
                                bounce("flute t", 2, 4, 2000, 1));
  // The names must stay those kTaps uses, since oldFigures gets both lists. The rows do not follow
  // the order of kTaps: the sax is first here and fifth there.
  return {
      {"bsax",
       figure(sax, 1393, 282, 0.35, bounce("default", 1, 2, 7000, 0), bounce("SAX", 1, 2, 2000, 1)),
       figure(sax, 1393, 318, 0.35, bounce("default", 1, 2, 7000, 0),
              bounce("SAX", 1, 2, 2000, 1))},
      {"b_flute",
       figure(recorder, 1252, 1123, 0.35, forward("default", 1, 2, 5000, 3),
              forward("FLUTE", 2, 7, 2000, 1)),
       figure(recorder, 1275, 1123, 0.4, forward("default", 1, 2, 5000, 3),
              forward("FLUTE", 1, 7, 2000, 1))},
      {"bhorn", hornBoth, hornBoth},
      {"bapito",
       figure(apito, 1075, 182, 0.4, bounce("default", 1, 2, 14000, 0),
              bounce("APITO", 1, 2, 1000, 1)),
       figure(apito, 1075, 182, 0.4, bounce("default", 1, 3, 8000, 0),
              bounce("APITO", 1, 2, 1000, 1))},
      {"trombone", tromboneBoth, tromboneBoth},
      {"btuba",
       figure(tuba, 396, 187, 0.4, bounce("default", 1, 2, 11000, 0),
              bounce("TUBA", 1, 2, 2000, 1)),
       figure(tuba, 401, 187, 0.4, forward("default", 1, 2, 12000, 0),
              forward("TUBA", 1, 2, 2000, 1))},
      {"btrumpet01",
       figure(trumpet, 484, 749, 0.4, bounce("default", 1, 2, 9000, 0),
              bounce("TRUM01", 2, 5, 2000, 1)),
       figure(trumpet, 465, 744, 0.4, forward("default", 1, 2, 9000, 0),
              forward("TRUM01", 2, 5, 2000, 1))},
      {"btrumpet02", trumpet2Both, trumpet2Both},
      {"b_flauto_tr", fluteBoth, fluteBoth},
  };
}

// What a tap on each instrument plays, on both pages; in the bindings' order.
// clang-format off
const std::vector<OldTap> kTaps = {
    {"bapito", "but_APITO", "apitom", 7, twinNames("31"), 13, nameDelays("707", "549")},
    {"b_flute", "but_flute", "flute", 26, twinNames("01"), 10, nameDelays("222", "112")},
    {"b_flauto_tr", "but_Ftravesera", "flauta_traveser",
     25, {"a_02_es_01_t", "b_02_en_01_t"}, 17, nameDelays("798", "755")},
    {"bhorn", "but_horn", "horn10", 2, twinNames("34"), 14, nameDelays("374", "399")},
    {"bsax", "but_sax", "saxm", 23, twinNames("09"), 11, nameDelays("890", "958")},
    {"trombone", "but_trombone", "trombone10",
     {3, 1}, twinNames("37"), 16, nameDelays("466", "606")},
    {"btrumpet01", "but_trump01", "trumpet017", 22, twinNames("11"), 12, nameDelays("981", "169")},
    {"btrumpet02", "but_trump2", "trumpet027", 21, twinNames("11"), 12, nameDelays("558", "816")},
    {"btuba", "but_tuba", "tuba10", 9, twinNames("36"), 15, nameDelays("084", "466")},
};
// clang-format on

// The page's tab events, the nine taps in the bindings' order, and the back button.
std::vector<std::string> eventOrder(std::vector<std::string> tabs) {
  // The tabs parameter is the function's own copy, so the taps are appended to it directly. With
  // four tab events, nine taps and the back button the list holds 14 names.
  for (auto& event : oldTapEvents(kTaps, oldTapObjects(kTaps))) tabs.push_back(std::move(event));
  tabs.push_back("plkb_back_button_but_gotodos");
  return tabs;
}

// The instruments' sounds that both pages load first, on the same channels.
std::vector<folio::Layer> firstSounds() {
  // The trombone is left out because its channel differs between the pages. The apito and the tuba
  // keep channels 7 and 9 on both, but the Spanish page loads the trombone before them, so each
  // page lists them itself. The channels must agree with those in kTaps.
  return {wholeSound("trumpet017", "trumpet01-7.mp3", 22),
          wholeSound("trumpet027", "trumpet02-7.mp3", 21),
          wholeSound("flauta_traveser", "flauta_travesera.mp3", 25),
          wholeSound("flute", "flute.mp3", 26),
          wholeSound("saxm", "sax-m.mp3", 23),
          wholeSound("horn10", "horn10.mp3", 2)};
}

// Keeps the order of both lists, with all of a before b. The first list is taken by value, so a
// temporary is extended without touching any other list.
std::vector<folio::Layer> joined(std::vector<folio::Layer> a, const std::vector<folio::Layer>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Shared by both pages. With x and y as the centre, the picture spans x from -6 to 2068 and y from
// -13 to 1547.
folio::Layer picture() {
  return image("plktodosviento",
               {.file = "plktodosviento.jpg", .width = 2074, .height = 1560, .x = 1031, .y = 767});
}

folio::PageData spanishPage() {
  using Tab = OldEditionBarData::Tab;
  // Builds key and file name from one number: "09" gives a02_es_09 and A02_ES_09.mp3. The channels
  // passed below repeat the name channels of kTaps. Both trumpets use name 11 on channel 12, so it
  // is loaded once.
  const auto es = [](const std::string& n, int channel) {
    return wholeSound("a02_es_" + n, "A02_ES_" + n + ".mp3", channel);
  };
  // The wind tab has an empty action because this is the wind page, and it has no entry in the
  // event order. The other tabs' actions and the language action return as the endings of the
  // event names, so a renamed action must change in both places. The narration takes channel 1,
  // which leaves channel 3 to the trombone.
  return oldFamilyPage({
      .number = 6,
      .bar = {.language = OldLanguage::Spanish,
              .family = F::Wind,
              .languageAction = "but_EN_viento",
              .tabs = {Tab{F::Wind, ""}, Tab{F::Voices, "but_voces"}, Tab{F::Strings, "but_cuerda"},
                       Tab{F::Percussion, "but_perc"}}},
      .picture = picture(),
      .boomChannel = std::nullopt,
      .backRightAfterPicture = false,
      .figures = oldFigures(sprites(), kTaps, OldLanguage::Spanish),
      .bindingOrder = oldTapObjects(kTaps),
      .sounds = joined(
          firstSounds(),
          {wholeSound("trombone10", "trombone10.mp3", 3), wholeSound("apitom", "Apito-m.mp3", 7),
           wholeSound("tuba10", "tuba10.mp3", 9), es("01", 10), es("09", 11), es("11", 12),
           es("31", 13), es("34", 14), es("36", 15), es("37", 16),
           wholeSound("a_02_es_01_t", "A_02_ES_01_T.mp3", 17), wholeSound("boom", "boom.mp3", 18),
           wholeSound("sound01", "sound01.mp3", 19), wholeSound("sound03", "sound03.mp3", 18),
           introNarration("esp_cards_0408", "ESP_cards_0408.mp3", 1)}),
      .introKey = "esp_cards_0408",
      .introChannel = 1,
      .eventOrder =
          eventOrder({"plkb_PERCU_button_but_perc", "plkb_CUERDA_button_but_cuerda",
                      "plkb_VOCES_button_but_voces", "plkB_ENG_large_button_but_EN_viento"}),
  });
}

// Built like the Spanish page, but with its own order of tabs, sounds and events. Here the
// narration has channel 3 and the trombone channel 1, the reverse of the Spanish page, which is
// why the trombone's row in kTaps holds the pair 3 and 1.
folio::PageData englishPage() {
  using Tab = OldEditionBarData::Tab;
  // The English names use the prefix b02_eng_, while the transverse flute's key b_02_en_01_t
  // follows another pattern and is therefore written out in the list.
  const auto en = [](const std::string& n, int channel) {
    return wholeSound("b02_eng_" + n, "B02_ENG_" + n + ".mp3", channel);
  };
  return oldFamilyPage({
      .number = 10,
      .bar = {.language = OldLanguage::English,
              .family = F::Wind,
              .languageAction = "but_ESp_viento",
              .tabs = {Tab{F::Voices, "but_voices"}, Tab{F::Strings, "but_string"},
                       Tab{F::Wind, ""}, Tab{F::Percussion, "but_percuss"}}},
      .picture = picture(),
      .boomChannel = std::nullopt,
      .backRightAfterPicture = false,
      .figures = oldFigures(sprites(), kTaps, OldLanguage::English),
      .bindingOrder = oldTapObjects(kTaps),
      .sounds =
          joined(firstSounds(),
                 {wholeSound("apitom", "Apito-m.mp3", 7), wholeSound("tuba10", "tuba10.mp3", 9),
                  en("01", 10), en("34", 14), en("09", 11), en("11", 12), en("31", 13),
                  en("36", 15), en("37", 16), wholeSound("b_02_en_01_t", "B_02_EN_01_T.mp3", 17),
                  wholeSound("sound03", "sound03.mp3", 18), wholeSound("boom", "boom.mp3", 19),
                  wholeSound("sound01", "sound01.mp3", 4),
                  introNarration("eng_cards_0408", "ENG_cards_0408.mp3", 3),
                  wholeSound("trombone10", "trombone10.mp3", 1)}),
      .introKey = "eng_cards_0408",
      .introChannel = 3,
      .eventOrder =
          eventOrder({"plkPERCUSSION_button_but_percuss", "plkSTRING_button_but_string",
                      "plkB_ESP_large__button_but_ESp_viento", "plkVOICES_button_but_voices"}),
  });
}

}  // namespace

// Builds both pages anew on each call, Spanish page 6 first, then English page 10.
std::vector<folio::PageData> oldWindPages() {
  return {spanishPage(), englishPage()};
}

}  // namespace book
