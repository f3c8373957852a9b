// The old edition's strings pages 4 (ES) and 9 (EN): eleven instruments on the family picture.
// The twins play the same sounds on the same channels; they differ in the spoken names'
// language, the timers, nine sprites' idle sequences, centres or scales, and the page furniture.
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

// Sheets come first and placed figures after them, because the twins share every sheet while a
// position, scale or sequence may differ. Each entry returned is the object name, the Spanish
// layer, then the English layer.
std::vector<OldSprite> sprites() {
  // Three cells make seven frames. Cell 3 is the middle one of the sheet, at x 566, and appears
  // only as frame 7. One cell is a pixel shorter than the others, so the rectangles are written in
  // full.
  const Sheet violin{
      "10_violin.png", 1695, 723,
      framesOf({{1, 1, 563, 721}, {1131, 1, 563, 720}, {566, 1, 563, 721}}, {1, 2, 1, 2, 1, 2, 3})};
  // One column of equal cells with a two-pixel gap: each y grows by 780 + 2 = 782, and the last
  // cell ends at 3130 + 780 = 3910, inside the sheet's 3912.
  const Sheet flam01{"spanguitar01n.png", 693, 3912,
                     sameSize(689, 780, {{2, 2}, {2, 784}, {2, 1566}, {2, 2348}, {2, 3130}})};
  // The frames are not in sheet order. The idle pair is the cells at y 711 and y 2837, and the
  // topmost cell, the only one 707 wide, is frame 5. Sorting the list would change both sequences.
  const Sheet flam02{"spanguitar02.png",
                     711,
                     3544,
                     {{2, 711, 698, 707},
                      {2, 2837, 698, 705},
                      {2, 1420, 698, 707},
                      {2, 2129, 698, 706},
                      {2, 2, 707, 707}}};
  const Sheet flam03{"spanguitar03n.png",
                     665,
                     3657,
                     {{2, 2, 661, 729},
                      {2, 733, 660, 729},
                      {2, 1464, 660, 729},
                      {2, 2195, 659, 729},
                      {2, 2926, 659, 729}}};
  // Frame 1 is the top cell of the middle column and frame 2 the top left one. Putting them in
  // reading order would reverse the idle pair.
  const Sheet blues01{"b-guitar01.png",
                      1799,
                      1482,
                      {{601, 2, 597, 738},
                       {2, 2, 597, 740},
                       {601, 742, 597, 738},
                       {1200, 2, 597, 738},
                       {1200, 742, 597, 738}}};
  // The corners go down the left column, then down the right one. The tap's three frames are
  // therefore the whole left column and the top right cell.
  const Sheet blues02{"blues-g02.png", 1118, 1416,
                      sameSize(556, 705, {{2, 2}, {2, 709}, {560, 2}, {560, 709}})};
  // Nine frames from five cells: cells 1 to 4 twice, then cell 5. The tap's frames 1 to 4 show
  // each of the first four cells once. Frame numbers in a sequence refer to this expanded list.
  const Sheet cello{
      "12_cello.png", 1848, 1616,
      framesOf(sameSize(614, 806, {{1, 1}, {1, 809}, {617, 1}, {1233, 1}, {617, 809}}),
               {1, 2, 3, 4, 1, 2, 3, 4, 5})};
  // The list alternates two cells, so the tap's frames 1 to 4 show cells 1, 2, 1, 2. Cell 3 comes
  // only at frame 7.
  const Sheet doubleBass{
      "13_doublebass.png", 1386, 1022,
      framesOf(sameSize(460, 1020, {{1, 1}, {463, 1}, {925, 1}}), {1, 2, 1, 2, 1, 2, 3})};
  const Sheet viola{
      "11_viola.png", 504, 1884,
      framesOf(sameSize(502, 626, {{1, 1}, {1, 629}, {1, 1257}}), {1, 2, 1, 2, 1, 2, 1, 2, 3})};
  // The second round ends in cell 5 where the first ends in cell 4. The cells are numbered along
  // the top row and then along the lower one.
  const Sheet harpsichord{
      "16_harpshichord.png", 1887, 1298,
      framesOf(sameSize(627, 647, {{1, 1}, {630, 1}, {1259, 1}, {1, 650}, {630, 650}}),
               {1, 2, 3, 4, 1, 2, 3, 5})};
  // The order is irregular: the tap's frames 1 to 4 show cells 1, 2, 1, 3. The idle pair is cells
  // 1 and 2.
  const Sheet piano{
      "15_piano.png", 764, 3435,
      framesOf(sameSize(762, 685, {{1, 1}, {1, 688}, {1, 1375}, {1, 2062}, {1, 2749}}),
               {1, 2, 1, 3, 4, 2, 5})};

  // This figure and the next are the same on both pages, so one layer fills both slots of the
  // entry and an edit reaches both twins.
  const auto flam02Both = figure(flam02, 1298, 753, 0.4, bounce("default", 1, 2, 4000, 3),
                                 bounce("FLAM02", 1, 4, 500, 2));
  const auto blues02Both = figure(blues02, 135, 1109, 0.4, bounce("default", 1, 2, 6000, 3),
                                  bounce("BLUE02", 1, 3, 1000, 1));
  // In most entries only the idle timing or loop count differs. Gflam01 moves its centre from
  // 1273, 429 to 1275, 432, and Gflam03, clavicembalo and bpiano go from scale 0.35 to 0.36.
  // bpiano is the one entry whose tap differs too: it bounces in Spanish and runs forward in
  // English.
  return {
      {"bviolin",
       figure(violin, 304, 1181, 0.4, forward("default", 1, 2, 9000, 0),
              forward("VIOLIN", 2, 3, 400, 2)),
       figure(violin, 304, 1181, 0.4, forward("default", 1, 2, 8000, 0),
              forward("VIOLIN", 2, 3, 400, 2))},
      {"Gflam01",
       figure(flam01, 1273, 429, 0.35, bounce("default", 1, 2, 13000, 0),
              bounce("FLAM01", 1, 3, 1500, 1)),
       figure(flam01, 1275, 432, 0.35, bounce("default", 1, 2, 13000, 0),
              bounce("FLAM01", 1, 3, 1500, 1))},
      {"Gflam02", flam02Both, flam02Both},
      {"Gflam03",
       figure(flam03, 122, 434, 0.35, forward("default", 1, 2, 14000, 0),
              forward("FLAM03", 1, 2, 1000, 1)),
       figure(flam03, 122, 434, 0.36, forward("default", 1, 2, 12000, 0),
              forward("FLAM03", 1, 2, 1000, 1))},
      {"Gblues01",
       figure(blues01, 1555, 397, 0.35, bounce("default", 1, 2, 12000, 0),
              bounce("BLUES01", 1, 3, 1000, 1)),
       figure(blues01, 1555, 397, 0.35, bounce("default", 1, 2, 13000, 0),
              bounce("BLUES01", 1, 3, 1000, 1))},
      {"Gblues02", blues02Both, blues02Both},
      {"bcello",
       figure(cello, 1922, 623, 0.4, forward("default", 1, 2, 5000, 3),
              forward("CELLO", 1, 4, 2000, 2)),
       figure(cello, 1922, 623, 0.4, forward("default", 1, 2, 10000, 0),
              forward("CELLO", 1, 4, 2000, 2))},
      {"contrabass",
       figure(doubleBass, 692, 1115, 0.4, bounce("default", 1, 2, 11000, 0),
              bounce("CONTRAB", 1, 4, 1300, 1)),
       figure(doubleBass, 692, 1115, 0.4, bounce("default", 1, 2, 9000, 0),
              bounce("CONTRAB", 1, 4, 1300, 1))},
      {"bviola",
       figure(viola, 940, 1195, 0.4, forward("default", 1, 2, 8000, 0),
              forward("VIOLA", 1, 4, 2000, 1)),
       figure(viola, 940, 1195, 0.4, forward("default", 1, 2, 14000, 0),
              forward("VIOLA", 1, 4, 2000, 1))},
      {"clavicembalo",
       figure(harpsichord, 1057, 518, 0.35, forward("default", 1, 2, 7000, 3),
              forward("CLAVICEMBAL", 1, 4, 1000, 1)),
       figure(harpsichord, 1057, 518, 0.36, forward("default", 1, 2, 7000, 0),
              forward("CLAVICEMBAL", 1, 4, 1000, 1))},
      {"bpiano",
       figure(piano, 145, 144, 0.35, bounce("default", 1, 2, 10000, 0),
              bounce("PIANO", 1, 4, 1800, 1)),
       figure(piano, 145, 144, 0.36, forward("default", 1, 2, 5000, 3),
              forward("PIANO", 1, 4, 1800, 1))},
  };
}

// What a tap on each instrument plays: the same channels on both pages. In the bindings'
// order, which is also the order of the page events.
// clang-format off
const std::vector<OldTap> kTaps = {
    {"Gblues01", "but_BLUES01", "blguitar01", 10, twinNames("02"), 12, nameDelays("857", "701")},
    {"Gblues02", "but_blues02", "blguitar02", 11, twinNames("02"), 12, nameDelays("421", "316")},
    {"bcello", "but_cello", "cello", 31, twinNames("03"), 14, nameDelays("925", "863")},
    {"clavicembalo", "but_clavicembal", "harpshichord",
     30, twinNames("05"), 15, nameDelays("485", "480")},
    {"contrabass", "but_contrabajo", "doublebass",
     23, twinNames("10"), 17, nameDelays("000", "025")},
    {"Gflam01", "but_FLAM01", "spguitar01", 2, twinNames("06"), 16, nameDelays("564", "659")},
    {"Gflam02", "but_Flam02", "spguitar02", 6, twinNames("06"), 16, nameDelays("072", "204")},
    {"Gflam03", "but_flam03", "spguitar03", 7, twinNames("06"), 16, nameDelays("636", "823")},
    {"bpiano", "but_PIANO", "piano", 8, twinNames("12"), 18, nameDelays("201", "442")},
    {"bviola", "but_viola", "viola10", 5, twinNames("35"), 19, nameDelays("707", "988")},
    {"bviolin", "but_violin", "violin", 29, twinNames("04"), 13, nameDelays("272", "611")},
};
// clang-format on

std::vector<std::string> around(std::vector<std::string> before,
                                const std::vector<std::string>& after) {
  // The objects are taken from kTaps itself, and both pages use the same call for bindingOrder.
  // Reordering kTaps thus moves bindings and events together, with no second list to maintain.
  const auto taps = oldTapEvents(kTaps, oldTapObjects(kTaps));
  // Taps go between the two lists, since the English page has tab events on both sides of them.
  // before is a copy owned by this function, so it can grow in place.
  before.insert(before.end(), taps.begin(), taps.end());
  before.insert(before.end(), after.begin(), after.end());
  return before;
}

// The eleven instruments' own sounds, first on both pages.
std::vector<folio::Layer> instrumentSounds() {
  // Channels must equal those in kTaps, for example viola10 on 5. blguitar01 is not in this list:
  // each page adds it on channel 10, after the spoken name 02 in Spanish and before it in English.
  // Adding it here as well would declare it twice.
  return {wholeSound("piano", "piano.mp3", 8),
          wholeSound("violin", "violin.mp3", 29),
          wholeSound("harpshichord", "harpshichord.mp3", 30),
          wholeSound("cello", "cello.mp3", 31),
          wholeSound("doublebass", "doublebass.mp3", 23),
          wholeSound("viola10", "viola10.mp3", 5),
          wholeSound("spguitar01", "spguitar01.mp3", 2),
          wholeSound("spguitar02", "spguitar02.mp3", 6),
          wholeSound("spguitar03", "spguitar03.mp3", 7),
          wholeSound("blguitar02", "blguitar02.mp3", 11)};
}

// One picture for both pages, so size and place stay equal. The Spanish page wraps it in a button
// and the English one in a plain image.
const folio::ImageLayer kPicture{
    .file = "plktodoscuerda.jpg", .width = 2072, .height = 1586, .x = 1012, .y = 758};

// Page 4. Eight spoken names serve eleven instruments: both Gblues figures share 02 on channel 12,
// and the three Gflam figures share 06 on channel 16. Changing such a channel means changing each
// row of kTaps that names it.
folio::PageData spanishPage() {
  using Tab = OldEditionBarData::Tab;
  // The key is in lower case and the file name in upper case: "02" gives a02_es_02 and
  // A02_ES_02.mp3.
  const auto es = [](const std::string& n, int channel) {
    return wholeSound("a02_es_" + n, "A02_ES_" + n + ".mp3", channel);
  };
  auto sounds = instrumentSounds();
  // The loop keeps the temporary list alive until it ends, and push_back copies each layer out of
  // it. The layers land after the instruments in the order written.
  for (auto& l : std::vector<folio::Layer>{
           es("02", 12),
           wholeSound("blguitar01", "blguitar01.mp3", 10),
           es("04", 13),
           es("03", 14),
           es("06", 16),
           es("10", 17),
           es("12", 18),
           es("05", 15),
           es("35", 19),
           wholeSound("sound03", "sound03.mp3", 22),
           // Never plays; channel 4 carries no other sound of the page.
           wholeSound("sound01", "sound01.mp3", 4),
           streamedSound("boom", "boom.mp3", 5),
           introNarration("esp_cards_0508", "ESP_cards_0508.mp3", 20),
       })
    sounds.push_back(l);
  // The narration's key and channel 20 stand both in the sounds and in the intro fields and have
  // to agree, as does boom's channel 5 with boomChannel. The picture is a button here, so its
  // event closes the group before the taps.
  return oldFamilyPage({
      .number = 4,
      .bar = {.language = OldLanguage::Spanish,
              .family = F::Strings,
              .languageAction = "but_EN_cuerda",
              .tabs = {Tab{F::Wind, "but_viento"}, Tab{F::Voices, "but_voces"}, Tab{F::Strings, ""},
                       Tab{F::Percussion, "but_perc"}}},
      .picture = button("plktodoscuerda", "but_todos", {.image = kPicture, .taps = 1}),
      .boomChannel = 5,
      .backRightAfterPicture = true,
      .figures = oldFigures(sprites(), kTaps, OldLanguage::Spanish),
      .bindingOrder = oldTapObjects(kTaps),
      .sounds = sounds,
      .introKey = "esp_cards_0508",
      .introChannel = 20,
      .eventOrder = around({"plkb_PERCU_button_but_perc", "plkb_VIENTO_button_but_viento",
                            "plkb_VOCES_button_but_voces", "plkB_ENG_large_button_but_EN_cuerda",
                            "plktodoscuerda_button_but_todos"},
                           {"plkb_back_button_but_gotodos"}),
  });
}

// Page 9. kTaps gives single channels, so instruments and names sit where they do on page 4. The
// remaining sounds move: sound03 goes from 22 to 20, which on page 4 is the narration's channel,
// and the narration is on 3.
folio::PageData englishPage() {
  using Tab = OldEditionBarData::Tab;
  const auto en = [](const std::string& n, int channel) {
    return wholeSound("b02_eng_" + n, "B02_ENG_" + n + ".mp3", channel);
  };
  auto sounds = instrumentSounds();
  for (auto& l : std::vector<folio::Layer>{
           wholeSound("blguitar01", "blguitar01.mp3", 10),
           en("02", 12),
           en("03", 14),
           en("04", 13),
           en("05", 15),
           en("06", 16),
           en("10", 17),
           en("12", 18),
           en("35", 19),
           wholeSound("sound03", "sound03.mp3", 20),
           wholeSound("sound01", "sound01.mp3", 21),
           wholeSound("boom", "boom.mp3", 22),
           introNarration("eng_cards_0508", "ENG_cards_0508.mp3", 3),
       })
    sounds.push_back(l);
  // The tabs' events are split: language and percussion come before the taps, voices and wind
  // after them, then the back button. The picture is no button here and adds no event.
  return oldFamilyPage({
      .number = 9,
      .bar = {.language = OldLanguage::English,
              .family = F::Strings,
              .languageAction = "but_ESP_string",
              .tabs = {Tab{F::Voices, "but_voices"}, Tab{F::Strings, ""}, Tab{F::Wind, "but_wind"},
                       Tab{F::Percussion, "but_percuss"}}},
      .picture = image("plktodoscuerda", kPicture),
      .boomChannel = std::nullopt,
      .backRightAfterPicture = false,
      .figures = oldFigures(sprites(), kTaps, OldLanguage::English),
      .bindingOrder = oldTapObjects(kTaps),
      .sounds = sounds,
      .introKey = "eng_cards_0508",
      .introChannel = 3,
      .eventOrder =
          around({"plkB_ESP_large__button_but_ESP_string", "plkPERCUSSION_button_but_percuss"},
                 {"plkVOICES_button_but_voices", "plkWIND_button_but_wind",
                  "plkb_back_button_but_gotodos"}),
  });
}

}  // namespace

// Spanish page first, then English. Both are built anew on each call, so a caller may change its
// copy without affecting a later one.
std::vector<folio::PageData> oldStringsPages() {
  return {spanishPage(), englishPage()};
}

}  // namespace book
