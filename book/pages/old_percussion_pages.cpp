// The old edition's percussion pages 3 (ES) and 8 (EN): fourteen instruments on the family
// picture. The twins differ in the spoken names' language, a few channels, four sprites' idle
// sequence or scale, and the order of their sound layers and bindings.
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

// Builds one sprite layer from raw sheet numbers. The lists and sequences arrive by value, so a
// named list such as ganzaFrames can be passed to two calls: each call moves from its own copy.
folio::SpriteLayer figure(std::string sheet, int w, int h, std::vector<FrameRect> frames, double x,
                          double y, double scale, Sequence idle, Sequence tap) {
  // The idle sequence goes first and the tap sequence second. They share a type, so swapped
  // arguments would still compile.
  return {.sheet = std::move(sheet),
          .frames = std::move(frames),
          .sheetWidth = w,
          .sheetHeight = h,
          .sequences = {std::move(idle), std::move(tap)},
          .x = x,
          .y = y,
          .alpha = 1,
          .scale = scale};
}

// Stretches four equal cells into a longer frame list by repeating them. Cells are numbered from 1
// in the order of their corners. For clave, {1, 2, 3, 2, 3, 2, 3, 4} makes frame 4 the cell at x
// 403 again and frame 8 the cell at x 1207.
std::vector<FrameRect> eightOf(int w, int h, std::vector<Corner> four, std::vector<int> list) {
  return framesOf(sameSize(w, h, four), list);
}

// The sprites of page 3, in its order; page 8 changes four of them.
std::vector<OldSprite> sprites() {
  // Each rectangle is x, y, width, height: the third cell ends at 677 + 668 = 1345, just inside
  // the sheet's 1347. The list's order sets the frame numbers, so moving a rectangle changes what
  // the sequences show.
  const auto agogo =
      figure("agogo-n.png", 1347, 1494,
             {{2, 2, 673, 727}, {719, 711, 551, 781}, {677, 2, 668, 707}, {2, 731, 715, 695}}, 1901,
             1175, 0.35, forward("default", 1, 2, 10000, 0), forward("AGOGO", 1, 4, 500, 1));
  // Sequences count frames of the expanded list, not cells of the sheet, so the tap's frames 1 to
  // 4 are cells 1, 2, 3, 2. A sequence's last two numbers are its milliseconds and loop count.
  const auto clave =
      figure("18_clave.png", 1608, 602,
             eightOf(400, 600, {{1, 1}, {403, 1}, {805, 1}, {1207, 1}}, {1, 2, 3, 2, 3, 2, 3, 4}),
             817, 399, 0.35, forward("default", 1, 2, 9000, 0), forward("CLAVE", 1, 4, 1000, 1));
  // The cells differ in size, so they are spelled out instead of going through eightOf. Cell 4
  // lies second from the left, at x 407. Tap frames 1 to 4 come out as cells 1, 2, 3, 1.
  const auto cymbals = figure(
      "20_cymbals.png", 1586, 430,
      framesOf({{1, 1, 404, 428}, {813, 1, 385, 413}, {1200, 1, 385, 413}, {407, 1, 404, 428}},
               {1, 2, 3, 1, 3, 3, 4}),
      90, 875, 0.35, bounce("default", 1, 2, 8000, 0), bounce("CLASH", 1, 4, 700, 1));
  // Frame 3 is the rightmost cell, at x 1018, and frame 4 the one before it, at 680. Sorting the
  // rectangles by position would swap the end of the tap.
  const auto caixa =
      figure("caixa.png", 1355, 615,
             {{2, 2, 335, 611}, {339, 2, 339, 609}, {1018, 2, 335, 608}, {680, 2, 336, 608}}, 496,
             1181, 0.4, bounce("default", 1, 2, 5000, 3), bounce("CAIXA", 1, 4, 800, 1));
  const auto cajon =
      figure("cajon.png", 1814, 1540,
             {{2, 2, 602, 768},
              {2, 772, 602, 766},
              {606, 772, 602, 766},
              {1210, 2, 602, 766},
              {606, 2, 602, 768}},
             1523, 141, 0.3, forward("default", 1, 2, 7000, 0), forward("cajon", 1, 3, 300, 2));
  const auto cuica =
      figure("cuica.png", 1114, 1247,
             {{558, 2, 554, 623}, {2, 2, 554, 626}, {2, 630, 554, 605}, {558, 627, 554, 618}}, 1742,
             878, 0.35, bounce("default", 1, 2, 6000, 0), bounce("CUICA", 1, 4, 1000, 1));
  // The corners run down each column before moving right, so the tap's four frames are the two
  // left columns. Listing them row by row would bring the cell at x 406 into the idle pair.
  const auto drums =
      figure("17_drums.png", 1215, 824,
             sameSize(403, 410, {{1, 1}, {1, 413}, {406, 1}, {406, 413}, {811, 1}, {811, 413}}),
             165, 671, 0.65, forward("default", 1, 2, 4000, 3), forward("DRUMS", 1, 4, 2000, 1));
  // Both layers of bganza use these cells. They differ only in the idle sequence, which bounces in
  // Spanish and runs forward in English.
  const std::vector<FrameRect> ganzaFrames = {{2, 652, 589, 667},
                                              {2, 2012, 576, 689},
                                              {2, 2, 631, 648},
                                              {2, 1321, 586, 689},
                                              {2, 2703, 568, 541}};
  const auto pandeiro =
      figure("22_pandeiro-50.png", 1764, 471,
             eightOf(439, 469, {{1, 1}, {442, 1}, {883, 1}, {1324, 1}}, {1, 2, 3, 2, 3, 2, 3, 4}),
             678, 89, 0.35, bounce("default", 1, 2, 12000, 0), bounce("PANDEIRO", 1, 4, 800, 1));
  const auto repenique =
      figure("repenique.png", 466, 2446,
             {{2, 1203, 453, 621}, {2, 2, 462, 578}, {2, 1826, 452, 618}, {2, 582, 456, 619}}, 1034,
             767, 0.35, forward("default", 1, 2, 13000, 0), forward("REPENIQUE", 1, 4, 800, 1));
  const auto surdo =
      figure("surdo.png", 525, 3826,
             {{2, 2870, 520, 954}, {2, 2, 521, 954}, {2, 958, 521, 954}, {2, 1914, 521, 954}}, 594,
             234, 0.35, bounce("default", 1, 2, 14000, 0), bounce("SURDO", 1, 4, 700, 1));
  const auto timpaniFrames =
      eightOf(555, 613, {{1, 1}, {558, 1}, {1, 616}, {558, 616}}, {1, 2, 3, 2, 3, 2, 3, 4});
  // Unlike the other eight-frame lists, this one puts cell 2 in both frames 4 and 5. The tap
  // covers frames 1 to 3, which are cells 1, 2 and 3.
  const auto uduFrames =
      eightOf(425, 485, {{1, 1}, {428, 1}, {855, 1}, {1282, 1}}, {1, 2, 3, 2, 2, 3, 2, 4});
  // One column with a two-pixel gap: each y is the last one plus 937 + 2, and the final cell ends
  // at 2819 + 937 = 3756, inside the sheet's 3758.
  const auto tambourineFrames = sameSize(420, 937, {{2, 2}, {2, 941}, {2, 1880}, {2, 2819}});

  // An entry holds the object name, the Spanish layer, then the English one. kTaps and the two
  // binding lists use the same fourteen names, so a rename touches all of them. To change a shared
  // figure on one page only, write its entry out twice, as for btimpani, whose scale is 0.38 in
  // Spanish and 0.4 in English.
  return {
      {"bagogo", agogo, agogo},
      {"bclave", clave, clave},
      {"bclash", cymbals, cymbals},
      {"bcaixa", caixa, caixa},
      {"bcajon", cajon, cajon},
      {"bcuica", cuica, cuica},
      {"bdrums", drums, drums},
      {"bganza",
       figure("ganza.png", 635, 3246, ganzaFrames, 850, 914, 0.35,
              bounce("default", 1, 2, 11000, 0), forward("GANZA", 1, 4, 500, 1)),
       figure("ganza.png", 635, 3246, ganzaFrames, 850, 914, 0.35,
              forward("default", 1, 2, 11000, 0), forward("GANZA", 1, 4, 500, 1))},
      {"bpandeiro", pandeiro, pandeiro},
      {"brepenique", repenique, repenique},
      {"bsurdo", surdo, surdo},
      {"btimpani",
       figure("21_kettledrums.png", 1114, 1230, timpaniFrames, 380, 501, 0.38,
              forward("default", 1, 2, 3000, 1), forward("TIMPANI", 1, 4, 500, 2)),
       figure("21_kettledrums.png", 1114, 1230, timpaniFrames, 380, 501, 0.4,
              forward("default", 1, 2, 3000, 1), forward("TIMPANI", 1, 4, 500, 2))},
      {"budu",
       figure("19_udu-50.png", 1708, 487, uduFrames, 973, 289, 0.3,
              bounce("default", 1, 2, 16000, 1), bounce("UDU", 1, 3, 1000, 1)),
       figure("19_udu-50.png", 1708, 487, uduFrames, 973, 289, 0.3,
              bounce("default", 1, 2, 16000, 0), bounce("UDU", 1, 3, 1000, 1))},
      {"btamborine",
       figure("tamborin.png", 424, 3758, tambourineFrames, 646, 718, 0.38,
              bounce("default", 1, 2, 15000, 0), forward("TAMBORINE", 1, 4, 200, 2)),
       figure("tamborin.png", 424, 3758, tambourineFrames, 646, 718, 0.35,
              forward("default", 1, 2, 15000, 0), forward("TAMBORINE", 1, 4, 200, 2))},
  };
}

// What a tap on each instrument plays, on both pages.
// clang-format off
const std::vector<OldTap> kTaps = {
    {"bagogo", "but_agogo", "agogo", 6, twinNames("27"), 17, nameDelays("871", "213")},
    {"bcaixa", "but_caixa", "caixa", 8, twinNames("30"), 20, nameDelays("340", "787")},
    {"bcajon", "but_cajon", "cajon", {13, 1}, twinNames("07"), 26, nameDelays("845", "451")},
    {"bclash", "but_clash", "clashcymbals",
     {1, 14}, twinNames("39"), {28, 31}, nameDelays("313", "127")},
    {"bclave", "but_clave", "clave", 22, twinNames("14"), 27, nameDelays("822", "723")},
    {"bcuica", "but_cuica", "cuicam", 9, twinNames("28"), 18, nameDelays("288", "385")},
    {"bdrums", "but_drums", "drums", {30, 32}, twinNames("08"), 25, nameDelays("790", "959")},
    {"bganza", "but_ganza", "ganza", 10, twinNames("25"), 15, nameDelays("266", "622")},
    {"bpandeiro", "but_PANDEIRO", "pandeiro",
     {14, 11}, twinNames("33"), 23, nameDelays("235", "195")},
    {"brepenique", "but_repenique", "repenique", 5, twinNames("29"), 19, nameDelays("771", "858")},
    {"bsurdo", "but_SURDO", "surdo", 12, twinNames("26"), 16, nameDelays("277", "523")},
    {"btamborine", "but_tamborine", "tamborin",
     {3, 13}, twinNames("32"), 21, nameDelays("745", "095")},
    {"btimpani", "but_timpani", "timpani10",
     {11, 28}, twinNames("38"), 2, nameDelays("250", "758")},
    {"budu", "but_udu", "udu", 24, twinNames("15"), 29, nameDelays("731", "332")},
};
// clang-format on

std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Makes the layer of one spoken name. Key and file name differ in case: "27" on the Spanish page
// gives key a02_es_27 and file A02_ES_27.mp3. The number stays a string because a leading zero
// counts, as in "08".
folio::Layer spoken(const std::string& prefix, const std::string& filePrefix,
                    const std::string& number, int channel) {
  return wholeSound(prefix + number, filePrefix + number + ".mp3", channel);
}

// Page 3. Its sounds fill channels 1 to 32 once each, so one more sound would have to share a
// channel. Where kTaps gives two channels in braces, the first is this page's: {13, 1} for cajon
// matches channel 13 in the sounds below, and the two have to change together.
folio::PageData spanishPage() {
  using Tab = OldEditionBarData::Tab;
  const auto es = [](const std::string& n, int channel) {
    return spoken("a02_es_", "A02_ES_", n, channel);
  };
  // bpandeiro comes last here, but right after bganza on the English page. This one list orders
  // both the bindings and the tap events, which keeps them in step.
  const std::vector<std::string> bindings = {
      "bagogo", "bcaixa",     "bcajon", "bclash",     "bclave",   "bcuica", "bdrums",
      "bganza", "brepenique", "bsurdo", "btamborine", "btimpani", "budu",   "bpandeiro"};
  // The event list opens with tabs, language button and picture, goes through the taps and ends
  // with the back button. An event name joins object and action, so plktodospercuss and but_todos
  // give plktodospercuss_button_but_todos, and a renamed action must be renamed there too.
  // introKey, introChannel and boomChannel repeat values from the sounds list and must agree with
  // it.
  return oldFamilyPage({
      .number = 3,
      .bar = {.language = OldLanguage::Spanish,
              .family = F::Percussion,
              .languageAction = "but_EN_percuss",
              .tabs = {Tab{F::Wind, "but_viento"}, Tab{F::Voices, "but_voces"},
                       Tab{F::Strings, "but_cuerda"}, Tab{F::Percussion, ""}}},
      .picture = button(
          "plktodospercuss", "but_todos",
          {.image =
               {.file = "plktodospercuss.jpg", .width = 2070, .height = 1554, .x = 1031, .y = 767},
           .taps = 1}),
      .boomChannel = 32,
      .backRightAfterPicture = false,
      .figures = oldFigures(sprites(), kTaps, OldLanguage::Spanish),
      .bindingOrder = bindings,
      .sounds = {wholeSound("timpani10", "timpani10.mp3", 11), wholeSound("udu", "udu.mp3", 24),
                 wholeSound("clashcymbals", "clashcymbals.mp3", 1),
                 wholeSound("agogo", "Agogo.mp3", 6), wholeSound("caixa", "Caixa.mp3", 8),
                 wholeSound("cuicam", "Cuica-m.mp3", 9), wholeSound("ganza", "Ganza.mp3", 10),
                 wholeSound("surdo", "Surdo.mp3", 12), wholeSound("repenique", "Repenique.mp3", 5),
                 es("25", 15), es("26", 16), es("27", 17), es("28", 18), es("29", 19), es("30", 20),
                 es("32", 21), wholeSound("clave", "clave.mp3", 22), es("33", 23), es("08", 25),
                 es("07", 26), es("39", 28), es("14", 27), es("15", 29), es("38", 2),
                 wholeSound("tamborin", "Tamborin.mp3", 3),
                 wholeSound("sound01", "sound01.mp3", 31), streamedSound("boom", "boom.mp3", 32),
                 // Channel 4 is the one that no other sound of the page names.
                 wholeSound("sound03", "sound03.mp3", 4),
                 introNarration("esp_cards_0608", "ESP_cards_0608.mp3", 7),
                 wholeSound("drums", "drums.mp3", 30), wholeSound("cajon", "cajon.mp3", 13),
                 wholeSound("pandeiro", "Pandeiro.mp3", 14)},
      .introKey = "esp_cards_0608",
      .introChannel = 7,
      .eventOrder =
          concat(concat({"plkb_CUERDA_button_but_cuerda", "plkb_VIENTO_button_but_viento",
                         "plkb_VOCES_button_but_voces", "plkB_ENG_large_button_but_EN_percuss",
                         "plktodospercuss_button_but_todos"},
                        oldTapEvents(kTaps, bindings)),
                 {"plkb_back_button_but_gotodos"}),
  });
}

// Page 8. It also uses channels 1 to 32 once each, in another arrangement: drums has 32 and boom
// 30 here, the reverse of page 3. The second value of a pair in kTaps applies.
folio::PageData englishPage() {
  using Tab = OldEditionBarData::Tab;
  const auto en = [](const std::string& n, int channel) {
    return spoken("b02_eng_", "B02_ENG_", n, channel);
  };
  const std::vector<std::string> bindings = {
      "bagogo", "bcaixa",    "bcajon",     "bclash", "bclave",     "bcuica",   "bdrums",
      "bganza", "bpandeiro", "brepenique", "bsurdo", "btamborine", "btimpani", "budu"};
  // The picture is a plain image here, so the event list has no entry for it and no boom channel
  // is given. The language event has two underscores before "button", unlike the Spanish one.
  return oldFamilyPage({
      .number = 8,
      .bar = {.language = OldLanguage::English,
              .family = F::Percussion,
              .languageAction = "but_ESP_percuss",
              .tabs = {Tab{F::Voices, "but_voices"}, Tab{F::Strings, "but_string"},
                       Tab{F::Wind, "but_wind"}, Tab{F::Percussion, ""}}},
      .picture = image(
          "plktodospercuss",
          {.file = "plktodospercuss.jpg", .width = 2070, .height = 1554, .x = 1031, .y = 767}),
      .boomChannel = std::nullopt,
      .backRightAfterPicture = false,
      .figures = oldFigures(sprites(), kTaps, OldLanguage::English),
      .bindingOrder = bindings,
      .sounds = {wholeSound("cajon", "cajon.mp3", 1), wholeSound("udu", "udu.mp3", 24),
                 wholeSound("drums", "drums.mp3", 32), wholeSound("agogo", "Agogo.mp3", 6),
                 wholeSound("caixa", "Caixa.mp3", 8), wholeSound("cuicam", "Cuica-m.mp3", 9),
                 wholeSound("ganza", "Ganza.mp3", 10), wholeSound("pandeiro", "Pandeiro.mp3", 11),
                 wholeSound("surdo", "Surdo.mp3", 12), wholeSound("repenique", "Repenique.mp3", 5),
                 wholeSound("clave", "clave.mp3", 22), en("07", 26), en("08", 25), en("14", 27),
                 en("15", 29), en("25", 15), en("26", 16), en("27", 17), en("28", 18), en("29", 19),
                 en("30", 20), en("32", 21), en("33", 23), en("38", 2),
                 // Channel 4 is the one that no other sound of the page names.
                 wholeSound("sound03", "sound03.mp3", 4), wholeSound("sound01", "sound01.mp3", 7),
                 wholeSound("boom", "boom.mp3", 30),
                 introNarration("eng_cards_0608", "ENG_cards_0608.mp3", 3),
                 wholeSound("tamborin", "Tamborin.mp3", 13),
                 wholeSound("clashcymbals", "clashcymbals.mp3", 14),
                 wholeSound("timpani10", "timpani10.mp3", 28), en("39", 31)},
      .introKey = "eng_cards_0608",
      .introChannel = 3,
      .eventOrder =
          concat(concat({"plkVOICES_button_but_voices", "plkSTRING_button_but_string",
                         "plkWIND_button_but_wind", "plkB_ESP_large__button_but_ESP_percuss"},
                        oldTapEvents(kTaps, bindings)),
                 {"plkb_back_button_but_gotodos"}),
  });
}

}  // namespace

// The builders read kTaps, which is constructed during start-up. A static initialiser in another
// source file could run before that, so the pages should be asked for only once main has begun.
std::vector<folio::PageData> oldPercussionPages() {
  return {spanishPage(), englishPage()};
}

}  // namespace book
