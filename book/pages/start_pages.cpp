// The start pages of the new edition (24 ES, 28 EN, 34 IT, 40 PT, 46 FR, 52 CA): a background
// with two pictures, the new-edition button, on ES and EN the old-edition button, the get-cards
// button that opens the parents' box, the close button and the background music.
#include "book/pages/start_pages.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "book/build.h"
#include "book/pages/pages.h"

namespace book {

namespace {

using R = StartRole;
using folio::GotoPage;
using folio::PlayAudio;
using folio::SoundLayer;
using folio::TweenLayer;

// The pages in Italian, Portuguese, French and Catalan follow the English page; they have no
// old-edition button and build the box fade-in before the box hide.
const std::vector<StartRole> kOrderWithoutOldEdition = {
    R::Background, R::Picture1,  R::Picture2, R::NewEdition,   R::GetCards, R::Close,
    R::AdultsText, R::Orange,    R::Music,    R::Click,        R::BoxGroup, R::HideTimer,
    R::Swing,      R::BoxFadeIn, R::BoxHide,  R::GetCardsPulse};

// Where the pages without the old-edition button put their get-cards button: the corner that
// the old-edition button takes on the Spanish and English pages.
constexpr folio::Point kGetCardsTopLeft{354, 352};
// Their adults' text reaches past every edge of the content area.
folio::ImageLayer wideText(std::string file) {
  // x and y are a centre: 1021 less half of 2070 is -14 and plus it is 2056, while 773 with half
  // of 1562 gives -8 to 1554. The Spanish and English texts cover 0 to 2048 by 0 to 1536, so this
  // one goes beyond that frame on all four sides. The four pages share these numbers and differ
  // only in the file.
  return {.file = std::move(file), .width = 2070, .height = 1562, .x = 1021, .y = 773};
}
// The same x and y as in wideText, written a second time for the centre of the box. Change both
// together, or the centre of these four boxes no longer matches their text image.
constexpr folio::Point kWideTextCentre{1021, 773};
// Their swing takes the English page's time.
constexpr double kSwingWithoutOldEdition = 1;

// The rows stand in the order in which startPages returns the pages. A row's order list and its
// oldEdition have to agree: listing R::OldEdition without the data makes layerOf throw, and giving
// the data without the role yields a click event with no button layer beside it. C++ wants
// designated initialisers in the order of the declaration, so a field added to StartLanguage has
// to take the same place here.
std::vector<StartLanguage> table() {
  return {
      {.code = "ES",
       .page = 24,
       .overview = 25,
       .newEditionClick = "newTimer_434",
       .oldEdition = StartLanguage::OldEdition{.page = 2, .click = "newTimer_775"},
       .background = "fondo_nueva",
       .backgroundFile = "p24/fondo_nueva.png",
       .getCards = "but_comprarcart",
       .getCardsAction = "but_appcontrolp",
       .getCardsFile = "but_comprarcart.png",
       .getCardsCentre = {1816, 615},
       .getCardsPulse = "zoom_comprarcar",
       .swingDuration = 0.5,
       .box = {.text = "text_adultos",
               .textAction = "but_cerrar_box",
               .textImage =
                   {.file = "text_adultos.png", .width = 2048, .height = 1536, .x = 1024, .y = 768},
               .orangeAction = "but_gocreditos",
               .hideTimer = "timer_disapp",
               .fadeInTween = "app_controlapp",
               .hideTween = "disapp_controla",
               .centre = {1014, 754},  // 10 left of and 14 above where the box is built
               .closeFadeKey = "newTransition_389"},
       .order = {R::Background, R::Close, R::Picture1, R::Picture2, R::NewEdition, R::OldEdition,
                 R::GetCards, R::AdultsText, R::Orange, R::Music, R::Click, R::BoxGroup,
                 R::HideTimer, R::BoxFadeIn, R::Swing, R::BoxHide, R::GetCardsPulse}},
      {.code = "EN",
       .page = 28,
       .overview = 29,
       .newEditionClick = "newTimer_921",
       .oldEdition = StartLanguage::OldEdition{.page = 7, .click = "newTimer_390"},
       .background = "fondo_nueva_en",
       .backgroundFile = "p28/fondo_nueva_en.png",
       .getCards = "but_comprar",
       .getCardsAction = "but_appbox",
       .getCardsFile = "p28/but_comprar.png",
       .getCardsCentre = {1816, 615},
       .getCardsPulse = "zoom_comprar",
       .swingDuration = 1,
       .box = {.text = "text_Father",
               .textAction = "but_cerrarbox",
               .textImage =
                   {.file = "text_father.png", .width = 2048, .height = 1536, .x = 1024, .y = 768},
               .orangeAction = "but_gocredits",
               .hideTimer = "timer_disappcontrl",
               .fadeInTween = "app_padres",
               .hideTween = "disapp_padres",
               .centre = {1024, 768},
               .closeFadeKey = "newTransition_771"},
       .order = {R::Background, R::Picture1, R::Picture2, R::NewEdition, R::OldEdition, R::GetCards,
                 R::Close, R::AdultsText, R::Orange, R::Music, R::Click, R::BoxGroup, R::HideTimer,
                 R::Swing, R::BoxHide, R::BoxFadeIn, R::GetCardsPulse}},
      {.code = "IT",
       .page = 34,
       .overview = 39,
       .newEditionClick = "newTimer_425",
       .oldEdition = std::nullopt,
       .background = "fondo_italiano",
       .backgroundFile = "p34/fondo_italiano.png",
       .getCards = "conseguir_IT",
       .getCardsAction = "but_openbox",
       .getCardsFile = "p34/conseguir_it.png",
       .getCardsCentre = kGetCardsTopLeft,
       .getCardsPulse = "zoom_conseguir",
       .swingDuration = kSwingWithoutOldEdition,
       .box = {.text = "text_contr_IT",
               .textAction = "but_cerrarbox",
               .textImage = wideText("p34/text_contr_it.png"),
               .orangeAction = "but_gocredits",
               .hideTimer = "timer_disappcontrl",
               .fadeInTween = "app_controlp",
               .hideTween = "disapp_controlp",
               .centre = kWideTextCentre,
               .closeFadeKey = "newTransition_837"},
       .order = kOrderWithoutOldEdition},
      {.code = "PT",
       .page = 40,
       .overview = 45,
       .newEditionClick = "newTimer_388",
       .oldEdition = std::nullopt,
       .background = "fondo_PT",
       .backgroundFile = "p40/fondo_pt.png",
       .getCards = "conseguir_PT",
       .getCardsAction = "but_openbox",
       .getCardsFile = "p40/conseguir_pt.png",
       .getCardsCentre = kGetCardsTopLeft,
       .getCardsPulse = "zoom_consigue",
       .swingDuration = kSwingWithoutOldEdition,
       .box = {.text = "text_contr_PT",
               .textAction = "but_cerrarbox",
               .textImage = wideText("p40/text_contr_pt.png"),
               .orangeAction = "but_gocredits",
               .hideTimer = "timer_disappcontrl",
               .fadeInTween = "app_controlp",
               .hideTween = "disapp_controlp",
               .centre = kWideTextCentre,
               .closeFadeKey = "newTransition_829"},
       .order = kOrderWithoutOldEdition},
      {.code = "FR",
       .page = 46,
       .overview = 51,
       .newEditionClick = "newTimer_766",
       .oldEdition = std::nullopt,
       .background = "fondo_FR",
       .backgroundFile = "p46/fondo_fr.png",
       .getCards = "consigue_FR",
       .getCardsAction = "but_openbox",
       .getCardsFile = "p46/consigue_fr.png",
       .getCardsCentre = kGetCardsTopLeft,
       .getCardsPulse = "zoom_consigue",
       .swingDuration = kSwingWithoutOldEdition,
       .box = {.text = "text_contr_FR",
               .textAction = "but_cerrarbox",
               .textImage = wideText("p46/text_contr_fr.png"),
               .orangeAction = "but_gocredits",
               .hideTimer = "timer_disappcontrl",
               .fadeInTween = "app_controlp",
               .hideTween = "disapp_controlp",
               .centre = kWideTextCentre,
               .closeFadeKey = "newTransition_484"},
       .order = kOrderWithoutOldEdition},
      {.code = "CA",
       .page = 52,
       .overview = 57,
       .newEditionClick = "newTimer_737",
       .oldEdition = std::nullopt,
       .background = "FONDO_CAT",
       .backgroundFile = "p52/fondo_cat.png",
       .getCards = "CONSIGUE_CA",
       .getCardsAction = "but_OPENBOX",
       .getCardsFile = "p52/consigue_ca.png",
       .getCardsCentre = kGetCardsTopLeft,
       .getCardsPulse = "ZOOM_CONSIGUE",
       .swingDuration = kSwingWithoutOldEdition,
       .box = {.text = "text_contr_CA",
               .textAction = "but_CERRAR_BOX",
               .textImage = wideText("p52/text_contr_ca.png"),
               .orangeAction = "but_gocredits",
               .hideTimer = "timer_disappcontrl",
               .fadeInTween = "app_controlp",
               .hideTween = "disapp_controlp",
               .centre = kWideTextCentre,
               .closeFadeKey = "newTransition_961"},
       .order = kOrderWithoutOldEdition},
  };
}

// The click of the edition buttons: the start page's own sound, played as the page is left.
PlayAudio click(const std::string& timerName) {
  // The sound key and channel 2 repeat those of the R::Click layer, which names the file, so a
  // change to either belongs in both places. Only the timer name varies: each edition button of
  // each language has its own, such as newTimer_434 and newTimer_775 on the Spanish page.
  return {.sound = "sound01",
          .channel = 2,
          .keepChannel = false,
          .delayMs = 0,
          .loops = 0,
          .volume = 1,
          .timerName = timerName};
}

// Shared by both edition buttons and the close button, so they leave the page with the same
// settings, without delay, and differ only in the target.
GotoPage go(int page) {
  return {.page = page, .effect = "", .delayMs = 0, .timeMs = 0};
}

// Turns one role into one layer and changes neither the row nor the box, so startPage can call it
// again just to read a name. The roles of the parents' box return parts already made in box; the
// others are built here from fixed numbers and the language's row.
folio::Layer layerOf(StartRole role, const StartLanguage& lang, const ParentsBox& box) {
  // There is no default branch, so a compiler can warn when a role is added to StartRole but not
  // handled here.
  switch (role) {
    // Reaches past the 2048 by 1536 frame on every side: x runs from 1022 - 1036 = -14 to 2058,
    // and y from 780 - 792 = -12 to 1572.
    case R::Background:
      return image(
          lang.background,
          {.file = lang.backgroundFile, .width = 2072, .height = 1584, .x = 1022, .y = 780});
    // The Spanish page builds this button right after the background, below the pictures; the
    // other five build it after the get-cards button. Both words return in the event name that
    // startPage spells out for the move to page 1.
    case R::Close:
      return button(
          "plkb_close", "but_gohome",
          {.image = {.file = "plkb_close.png", .width = 182, .height = 154, .x = 1942, .y = 106},
           .taps = 1});
    case R::Picture1:
      return image("Capa_1",
                   {.file = "capa_1.png", .width = 1046, .height = 756, .x = 1195, .y = 618});
    // Overlaps the first picture between x 672 and 1186 and y 792 and 996. Each order list names
    // R::Picture1 before R::Picture2, so this one lies on top there.
    case R::Picture2:
      return image("Capa_2",
                   {.file = "capa_2.png", .width = 1064, .height = 744, .x = 654, .y = 1164});
    // The centre 1710, 1288 is the rest position of the swing. R::Swing has its end point as a
    // number of its own, so moving the button here alone changes the length and direction of the
    // swing.
    case R::NewEdition:
      return button(
          "start_new_ed", "but_nueva_ed",
          {.image = {.file = "start_new_ed.png", .width = 480, .height = 356, .x = 1710, .y = 1288},
           .taps = 1});
    // Reached only when an order list names the role. The check comes before any building because
    // startPage adds the click event only for a row with old-edition data; without it, a row whose
    // list and data disagree would get a button that has no event.
    case R::OldEdition:
      if (!lang.oldEdition)
        throw std::logic_error("start page " + std::to_string(lang.page) +
                               " places an old-edition button it has no data for");
      return button(
          "go_vieja_ed", "but_vieja_ed",
          {.image = {.file = "go_vieja_ed.png", .width = 578, .height = 346, .x = 317, .y = 280},
           .taps = 1});
    // The size is the same on all six pages; words, file and centre come from the row.
    // R::GetCardsPulse reads the same centre, which is why the button stays in place while it
    // grows.
    case R::GetCards:
      return button(lang.getCards, lang.getCardsAction,
                    {.image = {.file = lang.getCardsFile,
                               .width = 342,
                               .height = 448,
                               .x = lang.getCardsCentre.x,
                               .y = lang.getCardsCentre.y},
                     .taps = 1});
    // The box's parts are handed over as parentsBox made them. Being separate roles, they can be
    // placed differently in each list: Spanish has the fade-in before the swing, English has it
    // after the hide.
    case R::AdultsText:
      return box.text;
    case R::Orange:
      return box.orange;
    // Needs no event, since Start::AtShow begins it with the page. Its channel 5 is apart from
    // channel 2 of the clicks, so the two do not compete for one channel.
    case R::Music:
      return sound("fondo_musica", {.file = "fondo_musica.mp3",
                                    .stream = true,
                                    .stopChannel = 5,
                                    .start = SoundLayer::Start::AtShow,
                                    .volume = 0.5,
                                    .loops = -1,
                                    .release = SoundLayer::Release::Always});
    // Start::None, because this sound waits for an edition button: click() plays it by this key
    // and on the channel given here as stopChannel.
    case R::Click:
      return sound("sound01", {.file = "sound01.mp3",
                               .stream = false,
                               .stopChannel = 2,
                               .start = SoundLayer::Start::None,
                               .release = SoundLayer::Release::Always});
    // In each order list the group comes after the adults' text and the orange button, and before
    // the timer and both box tweens.
    case R::BoxGroup:
      return box.group;
    case R::HideTimer:
      return box.hideTimer;
    case R::BoxFadeIn:
      return box.fadeIn;
    // x and y are the end point of the move, not an offset. The button is built at 1710, 1288, so
    // only x changes. The tween names its button by the object word, and each order list builds
    // R::NewEdition before it.
    case R::Swing:
      // 68 to the right and back, without end.
      return tween("start_new_ed", "linear_start",
                   {.x = 1778,
                    .y = 1288,
                    .alpha = 1,
                    .rotation = 0,
                    .xScale = 1,
                    .yScale = 1,
                    .duration = lang.swingDuration,
                    .delay = 0.1,
                    .repeat = TweenLayer::kEndless,
                    .reflect = true});
    case R::BoxHide:
      return box.hide;
    // Ends at the centre on which the button is built, so only the size changes: 342 by 448 grows
    // to about 359 by 470 and goes back. It is the last role in each order list, well after the
    // button it refers to.
    case R::GetCardsPulse:
      return tween(lang.getCards, lang.getCardsPulse,
                   {.x = lang.getCardsCentre.x,
                    .y = lang.getCardsCentre.y,
                    .alpha = 1,
                    .rotation = 0,
                    .xScale = 1.05,
                    .yScale = 1.05,
                    .duration = 0.5,
                    .delay = 0.1,
                    .repeat = TweenLayer::kEndless,
                    .reflect = true});
  }
  // Every enumerator returns above, so only a value cast from outside the enum gets here. Without
  // the throw such a value would run off the end of a function that has to return a layer.
  throw std::logic_error("unknown start page role");
}

}  // namespace

// The table is built at the first call and kept until the program ends, so references to its rows
// stay valid and later calls do no work. C++ initialises a local static once, even when several
// threads make the first call together.
const std::vector<StartLanguage>& startLanguages() {
  static const std::vector<StartLanguage> languages = table();
  return languages;
}

// Builds the box once and takes both layers and events from it, so the two come from the same
// data. The layers follow the row's order list, whereas the events have one fixed sequence for all
// languages.
folio::PageData startPage(const StartLanguage& lang) {
  const ParentsBox box = parentsBox(lang.box);
  folio::PageData page{.number = lang.page, .layers = {}, .events = {}};
  // Gives 17 layers for Spanish and English and 16 for the other four. The list alone decides: a
  // role named twice is built twice, and one left out is not built.
  for (StartRole role : lang.order) page.layers.push_back(layerOf(role, lang, box));

  // Six events follow, or seven with the old-edition button, before the relays are added.
  page.events.push_back(box.hideEvent);
  // The name joins the button's object and action words with _button_, so a change to either word
  // in layerOf has to be made here too. On the Spanish page the actions are the move to page 25
  // and the click under newTimer_434.
  page.events.push_back({.name = "start_new_ed_button_but_nueva_ed",
                         .actions = {go(lang.overview), click(lang.newEditionClick)}});
  // The data is tested before it is read, as four of the six rows have none. Spanish leads to page
  // 2 and English to page 7, the same numbers as in oldOverviewPage.
  if (lang.oldEdition)
    page.events.push_back({.name = "go_vieja_ed_button_but_vieja_ed",
                           .actions = {go(lang.oldEdition->page), click(lang.oldEdition->click)}});
  // The object and action words of this button differ by language, so its name is read from a
  // second build of the layer, which is then dropped. That keeps event and button in step when a
  // row changes.
  page.events.push_back({.name = layerOf(R::GetCards, lang, box).name, .actions = {box.open}});
  page.events.push_back(box.closeEvent);
  page.events.push_back(box.creditsEvent);
  page.events.push_back({.name = "plkb_close_button_but_gohome", .actions = {go(1)}});
  // Receives the page with all the layers and events above in place. One added below this call
  // would not be seen by it.
  addTweenRelays(page);
  return page;
}

// Makes new pages at each call, in table order: 24, 28, 34, 40, 46, 52. If one row throws, the
// whole call ends and no partial list comes back.
std::vector<folio::PageData> startPages() {
  std::vector<folio::PageData> pages;
  for (const auto& lang : startLanguages()) pages.push_back(startPage(lang));
  return pages;
}

}  // namespace book
