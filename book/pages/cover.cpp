// Page 1, the cover: title picture, logo sprite, the sound timeline, six language flags, the
// map button, and the opening animation that assembles the picture.
#include <cctype>
#include <stdexcept>
#include <string>
#include <utility>

#include "book/build.h"
#include "book/pages/pages.h"

namespace book {

namespace {

using folio::GotoPage;
using folio::SoundLayer;
using folio::TweenLayer;

// Repeat value shared by the app picture's float and the six flag pulses. Each of those tweens
// also sets reflect, so the motion runs out and back instead of starting over from its first
// position.
constexpr int kEndless = TweenLayer::kEndless;

// The logo's frames are cells of a grid of 602 x 602 frames with 2 units between them.
engine::FrameRect logoCell(int column, int row) {
  // The 2 units also stand before the first cell, hence the offset of 2 and the step of 604.
  // Column 5, row 0 gives x = 3022 and y = 2; its right edge at 3624 plus a last gap makes the
  // sheet width of 3626. Three rows give 2 + 604 * 3 = 1814, the sheet height. Column and row
  // count from 0.
  return {.x = 2 + 604 * column, .y = 2 + 604 * row, .width = 602, .height = 602};
}

// Lists the logo's frames in playing order, repeats included, so that its one sequence can step
// straight through them from 1 to 31. The count in LOGO_ZX's "start" sequence must match the
// entries here: a larger one would run past the list, a smaller one would cut off the ending.
std::vector<engine::FrameRect> logoFrames() {
  // Pairs are column first, then row. Cells may come back: {0, 0} and {0, 1} alternate three times
  // at the start, while {5, 0} and {4, 1} stand twice in a row and so hold the picture for two
  // frames. The array size is fixed at 31: one more pair needs it raised, and with fewer pairs the
  // rest would silently become {0, 0}.
  const int cells[31][2] = {{0, 0}, {0, 1}, {0, 0}, {0, 1}, {0, 0}, {0, 1}, {0, 2}, {1, 0},
                            {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}, {2, 1}, {2, 0}, {1, 2},
                            {2, 0}, {2, 1}, {2, 2}, {2, 1}, {2, 0}, {1, 2}, {3, 0}, {3, 1},
                            {3, 2}, {4, 0}, {5, 0}, {5, 0}, {4, 1}, {4, 1}, {4, 2}};
  std::vector<engine::FrameRect> frames;
  for (const auto& c : cells) frames.push_back(logoCell(c[0], c[1]));
  return frames;
}

// The language flags along the bottom, left to right.
struct Flag {
  // Kept in lower case, as object and file names use it; upper() makes the form needed by the
  // action and tween names.
  std::string code;  // "en": the object "id_en", its action "but_goEN", its tween "zoom_EN"
  double x;
};
// The centres lie 169 to 171 apart and a flag is 140 wide, which leaves about 30 between
// neighbours. A flag added here gets its button from the loop in coverLayers, but its pulse and
// its page event come from separate lists that must be extended too.
const std::vector<Flag> kFlags = {{"en", 1100}, {"es", 1270}, {"ca", 1440},
                                  {"pt", 1609}, {"fr", 1780}, {"it", 1949}};
// Used for the button and for the target of its pulse, so the pulse cannot shift a flag up or
// down.
constexpr double kFlagY = 1429;

// Finds a flag by its lower-case code, so that a pulse can aim at the flag's own x and change
// nothing but its size. An unknown code throws instead of giving a default place. The reference
// points into kFlags and stays valid as long as that table does.
const Flag& flag(const std::string& code) {
  for (const Flag& f : kFlags)
    if (f.code == code) return f;
  throw std::logic_error("no flag " + code);
}

std::string upper(std::string code) {
  // The cast to unsigned char matters: toupper is undefined for negative values, which a plain
  // char may hold.
  for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return code;
}

// Builds the cover's layers in their final order: pictures, flags, more pictures, sounds, the
// opening tweens, the flag pulses and last the hand's tween. A tween finds its object by name, so
// renaming an object here means renaming it in its tweens as well.
std::vector<folio::Layer> coverLayers() {
  // Some places here are parking places outside the page, from which the opening animation fetches
  // the picture. The tablet, 1538 wide and centred on x = 2859, begins at 2090, right of the white
  // backcover, which ends at 2051.5. The app picture's top edge is at 1779 - 229 = 1550, below the
  // backcover's lower edge at 1536.5.
  std::vector<folio::Layer> layers = {
      rect("backcover", {.x = 1023,
                         .y = 766,
                         .width = 2057,
                         .height = 1541,
                         .fill = {.r = 1, .g = 1, .b = 1, .a = 1},
                         .alpha = 1}),
      image("fondo_agua",
            {.file = "p1/fondo_agua.png", .width = 1084, .height = 1592, .x = 1538, .y = 768}),
      image("The_Bramblo_Band",
            {.file = "p1/the_bramblo_band.png", .width = 136, .height = 936, .x = 872, .y = 503}),
      image("plktablet",
            {.file = "plktablet.png", .width = 1538, .height = 1274, .x = 2859, .y = 513}),
      button(
          "plkApp_LITE", "but_MAPA",
          {.image = {.file = "plkapp_lite.png", .width = 340, .height = 458, .x = 835, .y = 1779},
           .taps = 1}),
      image("plkc_RETRO_ESP",
            {.file = "plkc_retro_esp.png", .width = 442, .height = 572, .x = 251, .y = 301}),
      image("plkc_RETRO_EN",
            {.file = "plkc_retro_en.png", .width = 484, .height = 594, .x = 367, .y = 300}),
  };
  // The flags go in between plkc_RETRO_EN and plkc_01_ESP, which is why the layers are written as
  // two lists. For "en" this gives object "id_en", action "but_goEN" and file "id_en.png";
  // coverPage answers the tap under the name "id_en_button_but_goEN".
  for (const Flag& f : kFlags)
    layers.push_back(button(
        "id_" + f.code, "but_go" + upper(f.code),
        {.image =
             {.file = "id_" + f.code + ".png", .width = 140, .height = 140, .x = f.x, .y = kFlagY},
         .taps = 1}));
  // The tweens are not listed in order of time; their delays set it: tablet 0.1, award 1, app
  // picture 1.8, then the cards at 3, 4.5 and 5.5, and the target at 7. The app picture has two
  // tweens: the first brings it to y = 1363 and the second, from 10 on, floats it to 1353 and
  // back. Shifting the first target therefore means shifting the second with it. Sound delays are
  // given in milliseconds, so 2500 and 3000 are not on the tweens' scale.
  const std::vector<folio::Layer> more = {
      image("plkc_01_ESP",
            {.file = "plkc_01_esp.png", .width = 466, .height = 594, .x = 543, .y = 484}),
      image("plkc_02_EN",
            {.file = "plkc_02_en.png", .width = 442, .height = 574, .x = 419, .y = 795}),
      image("plkc_09_EN",
            {.file = "plkc_09_en.png", .width = 430, .height = 570, .x = 550, .y = 460}),
      image("plkcTARGETob",
            {.file = "plkctargetob.png", .width = 430, .height = 564, .x = 309, .y = 758}),
      image("logo_premio", {.file = "p1/logo_premio.png",
                            .width = 424,
                            .height = 424,
                            .x = 1242,
                            .y = 1082,
                            .scale = 0.01}),
      image("texto_award",
            {.file = "p1/texto_award.png", .width = 609, .height = 105, .x = 1643, .y = 1254}),
      sprite("LOGO_ZX", {.sheet = "zxlogo.png",
                         .frames = logoFrames(),
                         .sheetWidth = 3626,
                         .sheetHeight = 1814,
                         .sequences = {{.name = "start",
                                        .start = 1,
                                        .count = 31,
                                        .time = 7600,
                                        .loopCount = 1,
                                        .bounce = false}},
                         .x = 284,
                         .y = 1263,
                         .alpha = 1,
                         .scale = 0.75}),
      image("mano_nueva",
            {.file = "p1/mano_nueva.png", .width = 858, .height = 1136, .x = 2514, .y = 907}),

      sound("musicalogo", {.file = "musicalogo.mp3",
                           .stream = true,
                           .stopChannel = 1,
                           .start = SoundLayer::Start::AtShow,
                           .volume = 0.7,
                           .loops = 0,
                           .release = SoundLayer::Release::Always}),
      sound("sound01", {.file = "sound01.mp3",
                        .stream = false,
                        .stopChannel = 2,
                        .start = SoundLayer::Start::AfterDelay,
                        .delayMs = 1000,
                        .timerName = "newTimer_026",
                        .volume = 1,
                        .loops = 0,
                        .release = SoundLayer::Release::Always}),
      sound("cards2", {.file = "cards2.mp3",
                       .stream = false,
                       .stopChannel = 4,
                       .start = SoundLayer::Start::AfterDelay,
                       .delayMs = 2500,
                       .timerName = "newTimer_045",
                       .volume = 1,
                       .loops = 1,
                       .release = SoundLayer::Release::IfStarted}),
      sound("cards1", {.file = "cards1.mp3",
                       .stream = false,
                       .stopChannel = 3,
                       .start = SoundLayer::Start::AfterDelay,
                       .delayMs = 3000,
                       .timerName = "newTimer_075",
                       .volume = 1,
                       .loops = 4,
                       .release = SoundLayer::Release::IfStarted}),
      sound("fondo_musica", {.file = "fondo_musica.mp3",
                             .stream = true,
                             .stopChannel = 5,
                             .start = SoundLayer::Start::AfterDelay,
                             .delayMs = 10000,
                             .timerName = "newTimer_108",
                             .volume = 0.5,
                             .loops = -1,
                             .release = SoundLayer::Release::Always}),
      // Loaded and released with the cover, never played.
      sound("espcards_9", {.file = "ESPcards_9.mp3",
                           .stream = true,
                           .stopChannel = 6,
                           .start = SoundLayer::Start::None,
                           .release = SoundLayer::Release::Always}),

      // The opening animation; every target is a centre.
      tween("plkApp_LITE", "linear_lite",
            {.x = 833,
             .y = 1363,
             .alpha = 1,
             .rotation = 0,
             .xScale = 1,
             .yScale = 1,
             .duration = 0.5,
             .delay = 1.8,
             .repeat = 1,
             .reflect = false}),
      tween("plkApp_LITE", "linear_lite_pic",
            {.x = 833,
             .y = 1353,
             .alpha = 1,
             .rotation = 0,
             .xScale = 1,
             .yScale = 1,
             .duration = 0.5,
             .delay = 10,
             .repeat = kEndless,
             .reflect = true}),
      tween("plkc_09_EN", "carta_09",
            {.x = 203,
             .y = 324,
             .alpha = 1,
             .rotation = 0,
             .xScale = 1,
             .yScale = 1,
             .duration = 0.5,
             .delay = 3,
             .repeat = 1,
             .reflect = false}),
      tween("plkcTARGETob", "wRotation_T1",
            {.rotation = 540, .duration = 1, .delay = 0.1, .repeat = 1, .reflect = false}),
      tween("plkc_RETRO_ESP", "linear_cardSP",
            {.x = 532,
             .y = 296,
             .alpha = 1,
             .rotation = 0,
             .xScale = 1,
             .yScale = 1,
             .duration = 0.5,
             .delay = 5.5,
             .repeat = 1,
             .reflect = false}),
      tween("plkcTARGETob", "linear_target",
            {.x = 244,
             .y = 775,
             .alpha = 1,
             .rotation = 0,
             .xScale = 1,
             .yScale = 1,
             .duration = 0.5,
             .delay = 7,
             .repeat = 1,
             .reflect = false}),
      tween("plkcTARGETob", "wRotation_174",
            {.rotation = 540, .duration = 1, .delay = 1, .repeat = 1, .reflect = false}),
      tween("plkc_01_ESP", "wRotation_carta",
            {.rotation = 30, .duration = 0.5, .delay = 0.1, .repeat = 1, .reflect = false}),
      tween("plkc_02_EN", "carta_02",
            {.x = 596,
             .y = 331,
             .alpha = 1,
             .rotation = 0,
             .xScale = 1,
             .yScale = 1,
             .duration = 0.5,
             .delay = 4.5,
             .repeat = 1,
             .reflect = false}),
      tween("plktablet", "tablet",
            {.x = 1693,
             .y = 539,
             .alpha = 1,
             .rotation = 0,
             .xScale = 1,
             .yScale = 1,
             .duration = 0.5,
             .delay = 0.1,
             .repeat = 1,
             .reflect = false}),
      tween("logo_premio", "zoom_award",
            {.x = 1242,
             .y = 1082,
             .alpha = 1,
             .rotation = 0,
             .xScale = 1,
             .yScale = 1,
             .duration = 0.5,
             .delay = 1,
             .repeat = 1,
             .reflect = false}),
  };
  // Joined on after the flags and before the pulses, so that each tween comes later in the list
  // than the layer of the object it moves.
  layers.insert(layers.end(), more.begin(), more.end());
  // Each flag pulses on its own, listed in this order.
  for (const std::string code : {"en", "ca", "it", "es", "fr", "pt"})
    layers.push_back(tween("id_" + code, "zoom_" + upper(code),
                           {.x = flag(code).x,
                            .y = kFlagY,
                            .alpha = 1,
                            .rotation = 0,
                            .xScale = 1.05,
                            .yScale = 1.05,
                            .duration = 0.5,
                            .delay = 0.1,
                            .repeat = kEndless,
                            .reflect = true}));
  // The hand waits with its left edge at 2514 - 429 = 2085, outside the page, and slides 547 to
  // the left at the same height. At rest it spans 1538 to 2396, so its right part stays beyond the
  // page edge.
  layers.push_back(tween("mano_nueva", "linear_mano_n",
                         {.x = 1967,
                          .y = 907,
                          .alpha = 1,
                          .rotation = 0,
                          .xScale = 1,
                          .yScale = 1,
                          .duration = 0.5,
                          .delay = 0.1,
                          .repeat = 1,
                          .reflect = false}));
  return layers;
}

// Makes the command that answers one button by turning to a page at once. The event has to be the
// button's object, "_button_" and its action, letter for letter, or the tap finds no command.
// Without an effect argument the page turns with an empty effect name.
folio::EventCommand go(std::string event, int page, std::string effect = "") {
  return {
      .name = std::move(event),
      .actions = {GotoPage{.page = page, .effect = std::move(effect), .delayMs = 0, .timeMs = 0}}};
}

}  // namespace

// Puts the layers and the tap commands together into page 1. It reads kFlags, which is filled
// during program start, so it must not be called from another file's static initializer.
folio::PageData coverPage() {
  folio::PageData page{.number = 1, .layers = coverLayers(), .events = {}};
  // These names are written out by hand and not derived from kFlags, so a changed code must be
  // changed here too. The map button is the one that names an effect.
  page.events = {
      go("id_en_button_but_goEN", 28),
      go("id_es_button_but_goES", 24),
      go("id_ca_button_but_goCA", 52),
      go("id_pt_button_but_goPT", 40),
      go("id_fr_button_but_goFR", 46),
      go("id_it_button_but_goIT", 34),
      go("plkApp_LITE_button_but_MAPA", 13, "fromBottom"),
  };
  // Runs last because it works on the page as it stands: layers or events added after this call
  // would not be seen by it.
  addTweenRelays(page);
  return page;
}

}  // namespace book
