// The old edition's voices pages 5 (ES) and 11 (EN): eight singers and six beatboxers on the
// family picture. The twins differ in the spoken names' language, two beatboxers' channels,
// six sprites' idle or tap sequences, the intro narration's channel and the page furniture.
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

// A sheet together with its place on the page. The place can live here because both twins put
// every figure at the same x and y. Entries are filled by position, so the field order matters.
struct Sheet {
  std::string file;
  // Size of the whole sheet in pixels, not of one cell: chor01 is 475 wide while its cells are 471
  // and 463.
  int width, height;
  // Frame numbers are positions in this list, counted from 1, whatever the cells' order in the
  // sheet.
  std::vector<FrameRect> frames;
  double x, y;
};

// Combines a sheet with its idle and tap sequences, in that order. The sheet is only read, since
// each one is used for two layers. The scale is 0.35 for every figure, so a figure of another size
// would need a new parameter.
folio::SpriteLayer figure(const Sheet& sheet, Sequence idle, Sequence tap) {
  return {.sheet = sheet.file,
          .frames = sheet.frames,
          .sheetWidth = sheet.width,
          .sheetHeight = sheet.height,
          .sequences = {std::move(idle), std::move(tap)},
          .x = sheet.x,
          .y = sheet.y,
          .alpha = 1,
          .scale = 0.35};
}

// Singers run both sequences over their two frames.
OldSprite singer(const std::string& object, const Sheet& sheet, Sequence esIdle, Sequence enIdle,
                 Sequence esTap, Sequence enTap) {
  // The Spanish layer comes first, then the English. The parameters are grouped the other way,
  // both idles before both taps, and all four have one type, so a mix-up would compile without
  // complaint.
  return {object, figure(sheet, std::move(esIdle), std::move(esTap)),
          figure(sheet, std::move(enIdle), std::move(enTap))};
}

// For figures that match on both pages. The sequences are copied into each layer and not moved: a
// move into the first would leave the second with emptied ones.
OldSprite alike(const std::string& object, const Sheet& sheet, Sequence idle, Sequence tap) {
  return {object, figure(sheet, idle, tap), figure(sheet, idle, tap)};
}

// In the sprites' order: the singers, then the beatboxers.
std::vector<OldSprite> sprites() {
  // Shorthand for a sequence over frames 1 and 2, with milliseconds and loop count left to the
  // caller. It covers all the idles and the singers' taps. Taps over other frames call forward
  // directly.
  const auto f = [](const char* n, double ms, int loops) { return forward(n, 1, 2, ms, loops); };
  // The same two frames, bouncing. Used by chor04 in Spanish and chor08 in English.
  const auto b = [](const char* n, double ms, int loops) { return bounce(n, 1, 2, ms, loops); };
  const Sheet chor01{"chor01.png", 475, 1124, {{2, 2, 471, 571}, {2, 575, 463, 547}}, 291, 896};
  const Sheet chor02{"chor02.png", 458, 1455, {{2, 2, 454, 733}, {2, 737, 454, 716}}, 1400, 975};
  const Sheet chor03{"chor03.png", 1102, 814, {{2, 2, 595, 810}, {599, 2, 501, 806}}, 1075, 1029};
  // Frame 1 is the right-hand cell, at x 567, and frame 2 the left one. Sorting them would swap
  // the figure's two poses.
  const Sheet chor04{"chor04.png", 1132, 550, {{567, 2, 563, 541}, {2, 2, 563, 546}}, 1932, 907};
  const Sheet chor05{"chor05-n.png", 1136, 669, {{2, 2, 565, 665}, {569, 2, 565, 665}}, 839, 144};
  const Sheet chor06{"chor06.png", 444, 1464, {{2, 2, 440, 729}, {2, 733, 440, 729}}, 1662, 1167};
  const Sheet chor07{"chor07-n.png", 474, 1456, {{2, 2, 470, 725}, {2, 729, 470, 725}}, 1721, 562};
  const Sheet chor08{"chor08.png", 1174, 728, {{2, 2, 648, 724}, {652, 2, 520, 718}}, 815, 637};
  // Four cells in a row, the first one a pixel wider. The tap starts at frame 2, so it leaves out
  // frame 1, which the idle sequence shows.
  const Sheet beat01{"beatbox01.png",
                     767,
                     175,
                     {{2, 2, 190, 171}, {194, 2, 189, 171}, {385, 2, 189, 171}, {576, 2, 189, 171}},
                     253,
                     332};
  const Sheet beat02{"beatbox02.png",
                     1544,
                     493,
                     {{2, 2, 512, 489}, {516, 2, 512, 489}, {1030, 2, 512, 489}},
                     1556,
                     928};
  // A two by two grid read along the rows. The idle pair is the upper row and the tap starts at
  // frame 3, the lower left cell, so the two sequences use separate rows.
  const Sheet beat03{
      "beatbox03.png",
      1156,
      1046,
      {{2, 2, 575, 520}, {579, 2, 575, 520}, {2, 524, 575, 520}, {579, 524, 575, 520}},
      1298,
      103};
  const Sheet beat04{"beatbox04.png",
                     1526,
                     464,
                     {{2, 2, 506, 460}, {510, 2, 506, 460}, {1018, 2, 506, 460}},
                     607,
                     485};
  // Frame 1 is the sheet's middle cell, frame 2 the left one.
  const Sheet beat05{"beatbox05-n.png",
                     1422,
                     436,
                     {{480, 2, 469, 432}, {2, 2, 476, 432}, {951, 2, 469, 432}},
                     517,
                     962};
  // The one beatboxer with just two cells, so its tap runs over the same frames as its idle.
  const Sheet beat06{
      "beatbox06.png", 1208, 536, {{2, 2, 601, 532}, {605, 2, 601, 532}}, 1448, 1219};
  // Six entries differ between the twins: chor02, chor03, chor04, chor05, chor08 and beat05. For
  // chor04 and chor08 the direction changes in the tap as well as the idle. For beat05 only the
  // idle time does, 15000 against 14000. The object names must match those in kTaps and in both
  // binding lists.
  return {
      alike("chor01", chor01, f("default", 7000, 0), f("CHOR01", 1000, 1)),
      singer("chor02", chor02, f("default", 6000, 1), f("default", 4000, 0), f("CHOR02", 1000, 1),
             f("CHOR02", 1000, 1)),
      singer("chor03", chor03, f("default", 13000, 0), f("default", 6000, 1), f("CHOR03", 1000, 1),
             f("CHOR03", 1000, 1)),
      singer("chor04", chor04, b("default", 3000, 1), f("default", 9000, 0), b("CHOR04", 1000, 1),
             f("CHOR04", 1000, 1)),
      singer("chor05", chor05, f("default", 9000, 0), f("default", 3000, 1), f("CHOR05", 1000, 1),
             f("CHOR05", 1000, 1)),
      alike("chor06", chor06, f("default", 7000, 1), f("CHOR06", 2000, 1)),
      alike("chor07", chor07, f("default", 11000, 0), f("CHOR07", 1000, 1)),
      singer("chor08", chor08, f("default", 2000, 1), b("default", 2000, 1), f("CHOR08", 1000, 1),
             b("CHOR08", 1000, 1)),
      alike("beat01", beat01, f("default", 5000, 0), forward("BEAT01", 2, 4, 200, 2)),
      alike("beat02", beat02, f("default", 10000, 0), forward("beat02", 1, 3, 1000, 1)),
      alike("beat03", beat03, f("default", 8000, 0), forward("beat03", 3, 4, 400, 2)),
      alike("beat04", beat04, f("default", 12000, 0), forward("BEAT04", 1, 3, 1000, 1)),
      {"beat05", figure(beat05, f("default", 15000, 0), forward("BEAT05", 1, 3, 500, 1)),
       figure(beat05, f("default", 14000, 0), forward("BEAT05", 1, 3, 500, 1))},
      alike("beat06", beat06, f("default", 10000, 0), forward("BEAT06", 1, 2, 1000, 1)),
  };
}

// What a tap on each figure plays, on both pages. The Spanish page asks for every spoken name
// before the tap sequence, the English one for the beatboxers' only.
const Twin<bool> kSpanishFirst{true, false};

// clang-format off
const std::vector<OldTap> kTaps = {
    {"chor01", "but_soprano", "fem04",
     15, twinNames("24"), 24, nameDelays("511", "406"), kSpanishFirst},
    {"chor02", "but_sopranoM", "fem03",
     14, twinNames("24"), 24, nameDelays("961", "901"), kSpanishFirst},
    {"chor03", "but_baritono", "masc02",
     17, twinNames("18"), 25, nameDelays("498", "621"), kSpanishFirst},
    {"chor04", "but_bajo", "masc01",
     16, twinNames("17"), 21, nameDelays("051", "127"), kSpanishFirst},
    {"chor05", "but_tenor", "masc04",
     19, twinNames("19"), 27, nameDelays("395", "391"), kSpanishFirst},
    {"chor06", "but_contratenor", "masc03",
     18, twinNames("20"), 26, nameDelays("615", "450"), kSpanishFirst},
    {"chor07", "but_mezzosopran", "fem02",
     13, twinNames("22"), 23, nameDelays("073", "944"), kSpanishFirst},
    {"chor08", "but_contralto", "fem01",
     12, twinNames("21"), 22, nameDelays("159", "988"), kSpanishFirst},
    {"beat01", "but_beat01", "beatbox01",
     {8, 4}, twinNames("13"), 20, nameDelays("623", "092"), true},
    {"beat02", "but_beat02", "beatbox02",
     {1, 28}, twinNames("13"), 20, nameDelays("928", "584"), true},
    {"beat03", "but_beat03", "beatbox03", 2, twinNames("13"), 20, nameDelays("377", "047"), true},
    {"beat04", "but_beat04", "beatbox04", 5, twinNames("13"), 20, nameDelays("829", "540"), true},
    {"beat05", "but_beat05", "beatbox05", 6, twinNames("13"), 20, nameDelays("261", "033"), true},
    {"beat06", "but_beat06", "beatbox06", 7, twinNames("13"), 20, nameDelays("726", "493"), true},
};
// clang-format on

std::vector<std::string> eventOrder(std::vector<std::string> first,
                                    const std::vector<std::string>& bindings) {
  // The tap events follow the order of the bindings passed in, so a page has to hand over the same
  // list it gives as bindingOrder. The strings are moved because the returned list is not used
  // again.
  for (auto& event : oldTapEvents(kTaps, bindings)) first.push_back(std::move(event));
  // The back button closes the list on both pages, so callers pass only the events that come
  // before the taps.
  first.push_back("plkb_back_button_but_gotodos");
  return first;
}

// Every voice on the same channel on both pages.
std::vector<folio::Layer> voices() {
  // The eight voices take channels 12 to 19, which must equal those in kTaps. Voice numbers do not
  // follow the figures: chor01 sings fem04 and chor08 fem01. masc04 on 19 stands before masc03 on
  // 18, so the list is not in channel order.
  return {wholeSound("fem01", "fem01.mp3", 12),   wholeSound("fem02", "fem02.mp3", 13),
          wholeSound("fem03", "fem03.mp3", 14),   wholeSound("fem04", "fem04.mp3", 15),
          wholeSound("masc01", "masc01.mp3", 16), wholeSound("masc02", "masc02.mp3", 17),
          wholeSound("masc04", "masc04.mp3", 19), wholeSound("masc03", "masc03.mp3", 18)};
}

// Returns a followed by b. a is a copy, so calls can be nested to chain three lists, as the
// Spanish page does.
std::vector<folio::Layer> joined(std::vector<folio::Layer> a, const std::vector<folio::Layer>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Derives key and file from one number: 3 gives beatbox03 and beatbox03.mp3. The zero is fixed
// text, so n must be a single digit; 10 would give beatbox010.
folio::Layer beatbox(int n, int channel) {
  const std::string key = "beatbox0" + std::to_string(n);
  return wholeSound(key, key + ".mp3", channel);
}

// Shared by both pages, as a button in Spanish and a plain image in English.
const folio::ImageLayer kPicture{
    .file = "plktodosvoces.jpg", .width = 2070, .height = 1554, .x = 1031, .y = 767};

// Page 5. No two of its sounds share a channel. The spoken name 13 on channel 20 serves all six
// beatboxers, and 24 on channel 24 serves both chor01 and chor02, so eight names cover fourteen
// figures.
folio::PageData spanishPage() {
  using Tab = OldEditionBarData::Tab;
  const auto es = [](const std::string& n, int channel) {
    return wholeSound("a02_es_" + n, "A02_ES_" + n + ".mp3", channel);
  };
  // beat01 leads here, while the English page has it after chor03; the rest of the order is the
  // same. The list sets the order of bindings and tap events alike.
  const std::vector<std::string> bindings = {"beat01", "chor04", "chor03", "beat02", "beat03",
                                             "beat04", "beat05", "beat06", "chor08", "chor06",
                                             "chor07", "chor01", "chor02", "chor05"};
  // Four beatboxers open the sounds, the voices follow, and beatboxers 1 and 2 come near the end.
  // Those two are the ones whose channel depends on the page: 8 and 1 here, the first values of
  // their pairs in kTaps. The narration's key and channel 28 are repeated in the intro fields, and
  // boom's 32 in boomChannel.
  return oldFamilyPage({
      .number = 5,
      .bar = {.language = OldLanguage::Spanish,
              .family = F::Voices,
              .languageAction = "but_EN_voces",
              .tabs = {Tab{F::Wind, "but_viento"}, Tab{F::Voices, ""},
                       Tab{F::Strings, "but_cuerda"}, Tab{F::Percussion, "but_perc"}}},
      .picture = button("plktodosvoces", "but_todos", {.image = kPicture, .taps = 1}),
      .boomChannel = 32,
      .backRightAfterPicture = true,
      .figures = oldFigures(sprites(), kTaps, OldLanguage::Spanish),
      .bindingOrder = bindings,
      .sounds =
          joined(joined({beatbox(3, 2), beatbox(4, 5), beatbox(5, 6), beatbox(6, 7)}, voices()),
                 {es("13", 20), es("17", 21), es("21", 22), es("22", 23), es("24", 24),
                  es("18", 25), es("20", 26), es("19", 27), wholeSound("boom", "boom.mp3", 32),
                  wholeSound("sound01", "sound01.mp3", 30),
                  wholeSound("sound03", "sound03.mp3", 11), beatbox(1, 8), beatbox(2, 1),
                  introNarration("esp_cards_0708", "ESP_cards_0708.mp3", 28)}),
      .introKey = "esp_cards_0708",
      .introChannel = 28,
      .eventOrder =
          eventOrder({"plkb_PERCU_button_but_perc", "plkb_CUERDA_button_but_cuerda",
                      "plkb_VIENTO_button_but_viento", "plkB_ENG_large_button_but_EN_voces",
                      "plktodosvoces_button_but_todos"},
                     bindings),
  });
}

// Page 11. The narration and beatbox 2 trade channels with page 5: the narration is on 1 and
// beatbox 2 on 28 here. Moving just one of them would put both on the same channel.
folio::PageData englishPage() {
  using Tab = OldEditionBarData::Tab;
  const auto en = [](const std::string& n, int channel) {
    return wholeSound("b02_eng_" + n, "B02_ENG_" + n + ".mp3", channel);
  };
  const std::vector<std::string> bindings = {"chor04", "chor03", "beat01", "beat02", "beat03",
                                             "beat04", "beat05", "beat06", "chor08", "chor06",
                                             "chor07", "chor01", "chor02", "chor05"};
  // The language event comes last before the taps, after the three tabs. The page's own family has
  // a tab with an empty action and so no event. Name numbers and channels are easy to confuse: 21
  // is on channel 22 and 22 on channel 23, as in kTaps.
  return oldFamilyPage({
      .number = 11,
      .bar = {.language = OldLanguage::English,
              .family = F::Voices,
              .languageAction = "but_ESP_voces",
              .tabs = {Tab{F::Voices, ""}, Tab{F::Strings, "but_string"}, Tab{F::Wind, "but_wind"},
                       Tab{F::Percussion, "but_percuss"}}},
      .picture = image("plktodosvoces", kPicture),
      .boomChannel = std::nullopt,
      .backRightAfterPicture = false,
      .figures = oldFigures(sprites(), kTaps, OldLanguage::English),
      .bindingOrder = bindings,
      .sounds = joined(
          voices(),
          {en("13", 20), en("17", 21), en("18", 25), en("19", 27), en("20", 26), en("21", 22),
           en("22", 23), en("24", 24), wholeSound("sound03", "sound03.mp3", 11),
           wholeSound("sound01", "sound01.mp3", 10), wholeSound("boom", "boom.mp3", 9),
           introNarration("eng_cards_0708", "ENG_cards_0708.mp3", 1), beatbox(1, 4), beatbox(2, 28),
           beatbox(3, 2), beatbox(4, 5), beatbox(6, 7), beatbox(5, 6)}),
      .introKey = "eng_cards_0708",
      .introChannel = 1,
      .eventOrder =
          eventOrder({"plkWIND_button_but_wind", "plkSTRING_button_but_string",
                      "plkPERCUSSION_button_but_percuss", "plkB_ESP_large__button_but_ESP_voces"},
                     bindings),
  });
}

}  // namespace

// The numbers are 5 and 11, six apart, so one twin's number cannot be worked out from the other by
// the step of five that the percussion and strings pages have.
std::vector<folio::PageData> oldVoicesPages() {
  return {spanishPage(), englishPage()};
}

}  // namespace book
