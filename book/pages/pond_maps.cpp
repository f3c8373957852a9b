/*
 * Builds the data of the two pond maps from one function and a language table. The table supplies
 * page numbers, names, sounds, jump targets and two order lists; the small helpers above the
 * builder make the layers that are the same on both maps. The builder first adds layers from
 * bottom to top, then the taps and tweens that refer to them, and last the events, which reuse the
 * names of layers it has kept. Nothing is played or moved here: the result is a description of the
 * page.
 */
#include "book/pages/pond_maps.h"

#include <stdexcept>
#include <utility>

#include "book/build.h"
#include "book/pages/pages.h"
#include "book/parts/old_edition_bar.h"
#include "book/parts/pond_scenery.h"

namespace book {

namespace {

using folio::GotoPage;
using folio::SoundLayer;
using folio::TweenLayer;
using T = MapTween;
using E = MapEvent;

// Sign, hand, orange button, close button and tab all get their page change here, so they share a
// zero delay and time and differ only in target and effect.
GotoPage go(int page, std::string effect = "") {
  return {.page = page, .effect = std::move(effect), .delayMs = 0, .timeMs = 0};
}

// A stream of the map that stops its channel when the page hides and goes with the page.
folio::Layer stream(const std::string& key, const std::string& file, int channel,
                    SoundLayer::Start start = SoundLayer::Start::None, int loops = 0) {
  // The channel given here is the one stopped on hiding, so it has to match the channel the sound
  // plays on. With the default start, a sound stays silent until an event plays it.
  return sound(key, {.file = file,
                     .stream = true,
                     .stopChannel = channel,
                     .start = start,
                     .volume = 1,
                     .loops = loops,
                     .release = SoundLayer::Release::Always});
}

constexpr auto kAtShow = SoundLayer::Start::AtShow;

// Both maps' box: the text reaches past every edge of the content area.
PondBoxData box(std::string text, std::string textAction, std::string file,
                std::string orangeAction, const std::string& tweenStem) {
  // The text is 2070 by 1562 around (1021, 773), so it spans -14 to 2056 across and -8 to 1554
  // down, past a 2048 by 1536 page on each side. The stem yields the four tween names: "padres"
  // gives padres_app, padres_disapp, padres_napp and padres_ndisapp.
  return {.text = std::move(text),
          .textAction = std::move(textAction),
          .textFile = std::move(file),
          .textSize = {2070, 1562},
          .textCentre = {1021, 773},
          .orangeAction = std::move(orangeAction),
          .textIn = tweenStem + "_app",
          .textOut = tweenStem + "_disapp",
          .orangeIn = tweenStem + "_napp",
          .orangeOut = tweenStem + "_ndisapp"};
}

// The tabs point at each other's page, 12 to 13 and back. The sound named by fluteNarration must
// be in the same entry's sounds and use channel 3, because the flute event plays on that fixed
// channel. Each order list names every value of its enum once: a value left out loses its layer or
// event, and a repeated one adds it twice.
std::vector<MapLanguage> table() {
  return {
      {.page = 12,
       .tab = oldLanguageTab(OldLanguage::Spanish, "but_goENG"),
       .tabTarget = 13,
       .box = box("text_adultos", "exit_padres", "text_adultos.png", "go_creditos", "padres"),
       .boxShowAction = "box_padres",
       .sounds = {stream("songmap", "songmap.mp3", 1, kAtShow),
                  stream("a01_es_01", "A01_ES_01.mp3", 2, kAtShow),
                  stream("a01_es_04", "A01_ES_04.mp3", 3),
                  stream("es_cards_10", "ES_cards_10.mp3", 4)},
       .fluteNarration = "a01_es_04",
       .sign = go(14, "crossFade"),
       .hand = go(14, "crossFade"),
       // The parents' double tap leads to the promotion page for parents of the language.
       .orange = go(20),
       .close = 20,
       .tweenOrder = {T::Sign, T::Lily, T::Clouds, T::HandBob, T::HandAppear},
       .eventOrder = {E::Sign, E::Hand, E::BoxHide, E::BoxShow, E::Close, E::Orange, E::Flute,
                      E::Tab}},
      {.page = 13,
       .tab = oldLanguageTab(OldLanguage::English, "but_goSP"),
       .tabTarget = 12,
       .box = box("text_Father", "exit_father", "text_father.png", "go_credits", "father"),
       .boxShowAction = "box_father",
       .sounds = {stream("b01_eng_01", "B01_ENG_01.mp3", 4, kAtShow),
                  stream("songmap", "songmap.mp3", 1, kAtShow, -1),
                  stream("en_cards_10", "EN_cards_10.mp3", 5),
                  stream("b01_eng_04", "B01_ENG_04.mp3", 3)},
       .fluteNarration = "b01_eng_04",
       .sign = go(17),
       .hand = go(17, "crossFade"),
       .orange = go(21),
       .close = 21,
       .tweenOrder = {T::Lily, T::Clouds, T::HandAppear, T::Sign, T::HandBob},
       .eventOrder = {E::Sign, E::Hand, E::BoxHide, E::BoxShow, E::Close, E::Flute, E::Orange,
                      E::Tab}},
  };
}

// Each entry is x, y, width, height in the sheet. The sequences address frames by their place in
// this list, not by sheet position, so reordering it changes the animation. The furthest edges are
// 706 + 702 = 1408 and 1978 + 984 = 2962, just inside the 1410 by 2964 sheet.
std::vector<engine::FrameRect> fluteFrames() {
  return {{2, 992, 702, 984},    {706, 2, 702, 985}, {706, 989, 702, 985},
          {706, 1976, 702, 984}, {2, 2, 702, 988},   {2, 1978, 702, 984}};
}

// ---- The controls, curtains and flute character, the same on both maps -------------------

folio::Layer movingSign() {
  return button(
      "plkbut_03", "but_03",
      {.image = {.file = "plkbut_03.png", .width = 576, .height = 188, .x = 962, .y = 1433},
       .taps = 1});
}

// Built transparent: it takes no taps until it starts to appear.
folio::Layer pointerHand() {
  return button(
      "plktouch", "but_manina",
      {.image =
           {.file = "plktouch.png", .width = 369, .height = 343, .x = 1137, .y = 1270, .alpha = 0},
       .taps = 1});
}

folio::Layer closeButton() {
  return button(
      "plkb_close", "but_promo",
      {.image = {.file = "plkb_close.png", .width = 182, .height = 154, .x = 1942, .y = 106},
       .taps = 1});
}

// Ties the tap to the object that flute() builds, so both must keep the name "flute"; the tap
// event also starts its "elige" sequence under that name.
folio::Layer fluteTap() {
  return binding("flute", "but_eligeunN");
}

folio::Layer flute() {
  return sprite("flute", {.sheet = "flute.png",
                          .frames = fluteFrames(),
                          .sheetWidth = 1410,
                          .sheetHeight = 2964,
                          // Both pass the last frame: they run frames 4-6 and 5-6.
                          .sequences = {{.name = "default",
                                         .start = 4,
                                         .count = 6,
                                         .time = 8000,
                                         .loopCount = 1,
                                         .bounce = false},
                                        {.name = "elige",
                                         .start = 5,
                                         .count = 6,
                                         .time = 6000,
                                         .loopCount = 1,
                                         .bounce = false}},
                          .x = 298,
                          .y = 1025,
                          .alpha = 1,
                          .scale = 0.6});
}

// Together the closed curtains cover the content area; they open to just outside it.
std::vector<folio::Layer> curtains() {
  // Closed, the left curtain spans -5 to 1045 and the right one 1035 to 2055, so they overlap by
  // 10 in the middle and leave no gap.
  return {image("plksinistra",
                {.file = "plksinistra.png", .width = 1050, .height = 1550, .x = 520, .y = 768}),
          image("plkdestra",
                {.file = "plkdestra.png", .width = 1020, .height = 1554, .x = 1545, .y = 770})};
}

// A single run without a way back, ending fully opaque; the scale applies to both axes.
TweenLayer once(double x, double y, double seconds, double delay, double scale = 1) {
  return {.x = x,
          .y = y,
          .alpha = 1,
          .rotation = 0,
          .xScale = scale,
          .yScale = scale,
          .duration = seconds,
          .delay = delay,
          .repeat = 1,
          .reflect = false};
}

std::vector<folio::Layer> curtainTweens() {
  // Opened, the left curtain's right edge is at -542 + 525 = -17 and the right curtain's left edge
  // at 2577 - 510 = 2067. Both finish 3.1 seconds in, just after the hand begins to appear at 3
  // seconds.
  return {tween("plksinistra", "cortina_SX", once(-542, 768, 3, 0.1)),
          tween("plkdestra", "cortinaDX", once(2577, 770, 3, 0.1))};
}

folio::Layer tweenOf(MapTween t) {
  switch (t) {
    // Slides 145 to the right, from 962 to 1107, in 30 seconds, then back, without end; the height
    // stays at 1433.
    case T::Sign:
      return tween("plkbut_03", "linear_tres",
                   {.x = 1107,
                    .y = 1433,
                    .alpha = 1,
                    .rotation = 0,
                    .xScale = 1,
                    .yScale = 1,
                    .duration = 30,
                    .delay = 0.1,
                    .repeat = TweenLayer::kEndless,
                    .reflect = true});
    // The two drifts are shared scenery, but they are listed here because their place among the
    // other tweens differs by language.
    case T::Lily:
      return lilyDrift();
    case T::Clouds:
      return cloudsDrift();
    // Only the height is a target, so the position across, opacity and scale stay as the
    // appearance left them. The hand moves 10 down and back, half a second each way. The 4 second
    // delay is the appearance's 3 second delay plus its 1 second run, so change them together.
    case T::HandBob:
      // Its delay ends as the appearance ends, so it bobs from where that leaves the hand.
      return tween("plktouch", "wBounce_manina",
                   {.y = 1280.5,
                    .duration = 0.5,
                    .delay = 4,
                    .repeat = TweenLayer::kEndless,
                    .reflect = true});
    // Raises the hand's opacity from 0 to 1, which is what makes it tappable, and settles it at
    // 0.8 scale.
    case T::HandAppear:
      return tween("plktouch", "manina_appear", once(1137.5, 1270.5, 1, 3, 0.8));
  }
  // Reached only by a value outside the enum, since every named case returns.
  throw std::logic_error("unknown pond map tween");
}

}  // namespace

const std::vector<MapLanguage>& mapLanguages() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // and later calls get the same table.
  static const std::vector<MapLanguage> languages = table();
  return languages;
}

folio::PageData pondMap(const MapLanguage& lang) {
  const PondBox box = pondBox(lang.box);
  // Kept as locals because each is used twice: as a layer, and for the name of the event its tap
  // raises.
  const folio::Layer sign = movingSign(), hand = pointerHand(), close = closeButton(),
                     fluteBinding = fluteTap(), showBox = pageTap(lang.boxShowAction);
  folio::PageData page{.number = lang.page, .layers = {}, .events = {}};
  auto add = [&page](const std::vector<folio::Layer>& layers) {
    page.layers.insert(page.layers.end(), layers.begin(), layers.end());
  };
  // The sign goes between the two halves of the scenery, so it slides behind the second half.
  add(sceneryUnderSign());
  add({sign});
  add(sceneryOverSign());
  add({flute(), hand, close, lang.tab});
  // Added after the scenery, flute and buttons so that the closed curtains cover them; the box
  // comes later still and lies above the curtains.
  add(curtains());
  add({box.text, box.orange});
  add(lang.sounds);
  add({showBox, fluteBinding});
  add(curtainTweens());
  add(sceneryDrifts());
  // These follow the drifts that both maps share and come before the box tweens; only this stretch
  // varies by language.
  for (MapTween t : lang.tweenOrder) add({tweenOf(t)});
  add({box.textIn, box.textOut, box.orangeIn, box.orangeOut});

  for (MapEvent e : lang.eventOrder) {
    switch (e) {
      case E::Sign:
        page.events.push_back({.name = sign.name, .actions = {lang.sign}});
        break;
      case E::Hand:
        page.events.push_back({.name = hand.name, .actions = {lang.hand}});
        break;
      case E::BoxHide:
        page.events.push_back(box.hideEvent);
        break;
      case E::BoxShow:
        // The page-wide tap runs the reveal actions that pondBox prepared; the hide event above
        // comes from the same box, so the two stay matched.
        page.events.push_back({.name = showBox.name, .actions = box.reveal});
        break;
      case E::Close:
        page.events.push_back({.name = close.name, .actions = {go(lang.close)}});
        break;
      case E::Orange:
        page.events.push_back({.name = box.orangeEvent, .actions = {lang.orange}});
        break;
      case E::Flute:
        // One tap starts both the narration and the "elige" animation.
        page.events.push_back({.name = fluteBinding.name,
                               .actions = {folio::PlayAudio{.sound = lang.fluteNarration,
                                                            .channel = 3,
                                                            .keepChannel = false,
                                                            .delayMs = 0,
                                                            .loops = 0,
                                                            .volume = 1},
                                           folio::PlaySprite{"flute", "elige"}}});
        break;
      case E::Tab:
        page.events.push_back({.name = lang.tab.name, .actions = {go(lang.tabTarget)}});
        break;
    }
  }
  // Runs once all tween layers and events are in the page.
  addTweenRelays(page);
  return page;
}

// The pages come out in table order, 12 and then 13.
std::vector<folio::PageData> pondMapPages() {
  std::vector<folio::PageData> pages;
  for (const auto& lang : mapLanguages()) pages.push_back(pondMap(lang));
  return pages;
}

}  // namespace book
