// The bingo pages 22 (ES), 33 (EN), 38 (IT), 44 (PT), 50 (FR) and 56 (CA): white background, the 24
// instrument sprites, the 24 cards, the bar with its buttons, the rules popup's pieces, the 24
// sounds, the opening sound, the popup's group, the 24 tap bindings, the 24 card flights and the
// popup's two fades, in that order.
#include "book/pages/bingo_pages.h"

#include <map>
#include <stdexcept>
#include <utility>

#include "book/build.h"
#include "book/library/cards.h"
#include "book/library/furniture.h"
#include "book/pages/pages.h"
#include "book/parts/rules_popup.h"

namespace book {

namespace {

// Every language's route table sends the close button to this page.
constexpr int kCover = 1;
// Used for instrument taps only. The opening sound writes its own 0.8, so changing one does not
// change the other.
constexpr double kTapVolume = 0.8;
// One second for each card that a tap fades out, whether the fades run inside the tap or through
// an action event.
constexpr double kFadeMs = 1000;
// The opening sound names this as its stop channel, apart from the channel each instrument carries
// in its own record.
constexpr int kOpeningChannel = 25;

// The tuba is drawn over the violin.
const InstrumentOrder kSpriteOrder = {"01", "02", "03", "04", "05", "06", "08", "09",
                                      "10", "07", "11", "12", "13", "14", "15", "16",
                                      "17", "18", "19", "20", "21", "22", "23", "24"};
// Holds each of the 24 numbers once. A number left out would take that sound's layer off the page
// while the instrument's tap still asked for the sound.
const InstrumentOrder kSoundOrder = {"03", "22", "24", "15", "14", "09", "20", "18",
                                     "12", "13", "17", "02", "01", "06", "16", "10",
                                     "11", "19", "07", "04", "23", "08", "05", "21"};
// Feeds the event order lists, not the layers, which have orders of their own.
const InstrumentOrder kAllInOrder = {"01", "02", "03", "04", "05", "06", "07", "08",
                                     "09", "10", "11", "12", "13", "14", "15", "16",
                                     "17", "18", "19", "20", "21", "22", "23", "24"};

// The English page's tap bindings, which the later pages follow.
const InstrumentOrder kEnglishBindingOrder = {"01", "03", "04", "02", "07", "05", "06", "08",
                                              "09", "10", "11", "12", "13", "14", "15", "16",
                                              "17", "18", "19", "20", "21", "22", "23", "24"};

// The recorder, flute, bassoon and trumpet fade the other cards through an action event.
bool fadesThroughAction(const Instrument& i) {
  // This compares text, which works because numbers are two digits with a leading zero: "04"
  // passes, and "10" fails because '1' sorts after '0'. Both instrumentTap and bingoPage ask this
  // question, so the taps that call an action event are exactly those for which one is registered.
  return i.number <= "04";
}

// The event is registered under this bare name. The tap that plays it puts a dot in front, so
// "action_act_01" is called as ".action_act_01".
std::string actionEvent(const Instrument& i) {
  return "action_act_" + i.number;
}

// 1 plays a sound twice; the tuba, the harpsichord and the cymbals are heard three times.
int tapLoops(const Instrument& i) {
  // The value counts repeats after the first playing, so 2 means three hearings. The conditional
  // binds more loosely than the ors, so all three tests together choose between 2 and 1.
  return i.number == "07" || i.number == "16" || i.number == "20" ? 2 : 1;
}

// Nothing looks these names up; each tap keeps its fades under one name of its own.
std::string tapFadeKey(const Instrument& i) {
  // The number is appended as text after the 1, so instrument "07" gives "newTransition_107". The
  // 23 fades of one tap share that key.
  return "newTransition_1" + i.number;
}

// Gives one hiding action for each card but the tapped instrument's own, so 23 out of 24, in
// instrument order and all with no delay. The skip matters: the tapped instrument's card is the
// one in flight, and without the skip the same tap would hide it too.
std::vector<folio::Action> fadeOthers(const Instrument& tapped) {
  std::vector<folio::Action> fades;
  for (const auto& other : instruments()) {
    if (other.number == tapped.number) continue;
    fades.push_back(folio::ShowHide{.object = other.card,
                                    .show = false,
                                    .toggle = false,
                                    .timeMs = kFadeMs,
                                    .delayMs = 0,
                                    .fadeKey = tapFadeKey(tapped)});
  }
  return fades;
}

// Builds the command for the event that the instrument's binding raises. The same parts are
// arranged in three ways, depending on the instrument's number and the language, and the order of
// the actions list is the only difference between the first two.
folio::EventCommand instrumentTap(const BingoLanguage& lang, const Instrument& i) {
  const folio::Action sprite = folio::PlaySprite{i.object, i.tapSequence};
  const folio::Action flight = folio::PlayAnimation{i.flightTween()};
  const folio::Action sound = folio::PlayAudio{.sound = i.soundKey,
                                               .channel = i.channel,
                                               .keepChannel = false,
                                               .delayMs = 0,
                                               .loops = tapLoops(i),
                                               .volume = kTapVolume,
                                               .timerName = "newTimer_1" + i.number};
  // These taps hold four actions, with the 23 fades tucked behind one PlayAction. The event it
  // names must also be on the page; bingoPage adds it under the same test.
  if (fadesThroughAction(i)) {
    const folio::Action fades = folio::PlayAction{"." + actionEvent(i)};
    // The flag reaches only 01 and 02. With it set, they fade the other cards before the flight;
    // 03 and 04 put the flight before the fades in every language, as do all four where the flag
    // is false, in French and Catalan.
    if (lang.recorderFliesLast && i.number <= "02")
      return {.name = i.tapEvent(), .actions = {sprite, sound, fades, flight}};
    return {.name = i.tapEvent(), .actions = {sprite, sound, flight, fades}};
  }
  // The other twenty instruments carry their fades in the tap itself: sprite, flight, 23 fades and
  // then the sound, 26 actions in all.
  std::vector<folio::Action> actions = {sprite, flight};
  // The list is a temporary that lives until the loop ends, so moving its elements out is sound.
  for (auto& f : fadeOthers(i)) actions.push_back(std::move(f));
  // Here the sound closes the list, while for the first four instruments it stands second.
  actions.push_back(sound);
  return {.name = i.tapEvent(), .actions = std::move(actions)};
}

// A plain page change: no effect, no delay and no duration.
folio::GotoPage go(int page) {
  return {.page = page, .effect = "", .delayMs = 0, .timeMs = 0};
}

// Works on a copy of the instrument's sprite, so the shared table keeps the Spanish values and one
// language's changes cannot leak into another page. Fields that a change leaves unset stay as they
// are. The loop does not stop at a match, so if two changes name the same instrument and field,
// the later one wins.
folio::SpriteLayer spriteOf(const BingoLanguage& lang, const Instrument& i) {
  folio::SpriteLayer s = i.sprite;
  for (const auto& c : lang.spriteChanges) {
    if (c.number != i.number) continue;
    // The test asks whether a value is set, not whether it is nonzero, so the 0 given for 01 and
    // 07 does take effect. Sequence 0 is the idle one and sequence 1 the tap one; at() throws if a
    // sprite lacks the sequence being changed.
    if (c.idleLoops) s.sequences.at(0).loopCount = *c.idleLoops;
    if (c.idleMs) s.sequences.at(0).time = *c.idleMs;
    if (c.tapCount) s.sequences.at(1).count = *c.tapCount;
  }
  return s;
}

// Names of the instruments' events in a given order.
std::vector<std::string> tapEvents(const InstrumentOrder& numbers) {
  // A number outside "01" to "24" makes instrument() throw, so a mistyped order list stops the
  // build instead of yielding a wrong name.
  std::vector<std::string> names;
  for (auto n : numbers) names.push_back(instrument(n).tapEvent());
  return names;
}
// These are the events that close the cards, one for each number given. bingoPage finds a command
// for each of them only if cardClose() names its command with the same cardEvent().
std::vector<std::string> closeEvents(const InstrumentOrder& numbers) {
  std::vector<std::string> names;
  for (auto n : numbers) names.push_back(instrument(n).cardEvent());
  return names;
}
// Reads the name from the flight layer itself, because bingoPage registers a tween's event under
// its layer's name. The two therefore stay equal if the naming of flights changes.
std::vector<std::string> flightEvents(const InstrumentOrder& numbers) {
  std::vector<std::string> names;
  for (auto n : numbers) names.push_back(cardFlight(instrument(n)).name);
  return names;
}
// Must list the same names that actionEvent() makes for the instruments chosen by
// fadesThroughAction(). If one more instrument passed that test without being added here,
// bingoPage would throw over the event left out of the order.
std::vector<std::string> actionEvents() {
  return {"action_act_01", "action_act_02", "action_act_03", "action_act_04"};
}

// Joins runs of names into one list.
std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> runs) {
  // Keeps the order of the runs and any repeated name. A repeat is not caught here but in
  // bingoPage, which can find each name only once.
  std::vector<std::string> all;
  for (const auto& run : runs) all.insert(all.end(), run.begin(), run.end());
  return all;
}

// Lets an order list follow the order of the layers themselves, as the Spanish page does for its
// card flights.
std::vector<std::string> names(const std::vector<folio::Layer>& layers) {
  std::vector<std::string> all;
  for (const auto& l : layers) all.push_back(l.name);
  return all;
}

// These five names are written out by hand and must match the commands and layers that other
// functions build. A back or close name serves both as a route and as an entry in the event order,
// so a wrong one can pass bingoPage's checks and still leave the button's own event without a
// command.
const std::string kBack = "plkb_back_button_but_BACKTODOS";
const std::string kClose = "plkb_close_button_but_CLOSEHOME";
// Must equal the name of the command that rulesCloseCommand() returns, or bingoPage throws.
const std::string kPopupClose = "close_reglas_button_but_close_regla";
// This name and the next must equal those of the popup's two tween layers, whose events bingoPage
// registers by layer name.
const std::string kAppear = "gp_reglas_anim_app_reglas";
const std::string kDisappear = "gp_reglas_anim_disapp_reglas";

// The English page's five sprites, which the later pages show too.
std::vector<BingoLanguage::SpriteChange> englishVariants() {
  // Each entry sets a single field and leaves the others to the Spanish data: 19, for example,
  // gets an idle time of 3000 and keeps its loop count. The Spanish page itself passes an empty
  // list.
  return {{.number = "01", .idleLoops = 0},
          {.number = "03", .tapCount = 9},
          {.number = "07", .idleLoops = 0},
          {.number = "19", .idleMs = 3000},
          {.number = "23", .idleMs = 11000}};
}

// Takes the shared marker and moves only its centre; size and file stay.
folio::Layer markerAt(folio::Point centre) {
  folio::Layer marker = bingoMarker();
  // The reference is needed so that the writes land in the marker being returned and not in a
  // copy. std::get throws if the marker is ever anything but an image.
  auto& image = std::get<folio::ImageLayer>(marker.data);
  image.x = centre.x;
  image.y = centre.y;
  return marker;
}

// The tabs share one size, so only the centre sets them apart. With a width of 298, the Italian
// wind tab at x 586 spans 437 to 735 and the strings tab at 920 starts at 771, which leaves a gap
// of 36. Callers keep the returned layer, since its name is also the event used in the routes and
// the event order.
folio::Layer barTab(const std::string& object, const std::string& action, const std::string& file,
                    folio::Point centre) {
  return button(object, action,
                {.image = {.file = file, .width = 298, .height = 176, .x = centre.x, .y = centre.y},
                 .taps = 1});
}

// The later pages order their events as their tables do: by instrument, then the action events,
// the popup's fades and the page's controls.
std::vector<std::string> byInstrumentThen(const std::vector<std::string>& controls) {
  // Puts 78 names before the controls: 24 taps, 24 closes, 24 flights, 4 action events and 2
  // fades. The caller must supply all the rest, which is 13 for the Italian page: close, back,
  // three tabs, play, picture, popup close and five flags.
  return joined({tapEvents(kAllInOrder),
                 closeEvents(kAllInOrder),
                 flightEvents(kAllInOrder),
                 actionEvents(),
                 {kAppear, kDisappear},
                 controls});
}

// Takes the name from the command itself, so the order list and the registered command cannot
// disagree.
std::string flagEvent(const RulesPopup& popup, const std::string& language) {
  return rulesFlagCommand(popup, language).name;
}

// The tabs are built before the description because each is needed three times: as a layer in the
// furniture, as a route and as an entry in the event order. Using one object for all three keeps
// the names the same.
BingoLanguage spanish() {
  const RulesPopup& popup = rulesPopup("ES");
  const folio::Layer wind = spanishTab(Family::Wind, SpanishTabForm::ButGo);
  const folio::Layer strings = spanishTab(Family::Strings, SpanishTabForm::ButGo);
  const folio::Layer percussion = spanishTab(Family::Percussion, SpanishTabForm::ButGo);
  // The play button's layer name stands in the event order, while bingoPage registers the command
  // from rulesPlayCommand(). The page builds only if the two names are equal.
  const std::string play = rulesPlayButton(popup).name;
  // The event order mixes controls in among the taps, so byInstrumentThen() does not fit. Its
  // three runs of taps, read one after another, give the binding order, and the close event of 14
  // comes after those of the other 23.
  return {
      .code = "ES",
      .page = 22,
      .cardScale = kSpanishCardScale,
      .spriteChanges = {},
      .recorderFliesLast = true,
      .furniture = {bingoCloseButton(), blueBar(kBingoBarWidth), bingoBackButton(),
                    rulesPlayButton(popup), bingoMarker(), wind, strings, percussion,
                    spanishTitle()},
      .bindingOrder = {"01", "03", "04", "02", "09", "19", "18", "20", "05", "06", "07", "08",
                       "10", "11", "12", "13", "14", "15", "16", "17", "21", "22", "23", "24"},
      .routes = {{kBack, 25},
                 {kClose, kCover},
                 {wind.name, 23},
                 {strings.name, 26},
                 {percussion.name, 27}},
      .eventOrder = joined({
          actionEvents(),
          closeEvents({"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12",
                       "13", "15", "16", "17", "18", "19", "20", "21", "22", "23", "24", "14"}),
          {kBack, kClose, kPopupClose},
          tapEvents({"01", "03", "04"}),
          {rulesPictureCommand(popup).name, percussion.name, strings.name, wind.name},
          tapEvents({"02"}),
          {play},
          tapEvents({"09", "19", "18", "20", "05", "06", "07", "08", "10", "11",
                     "12", "13", "14", "15", "16", "17", "21", "22", "23", "24"}),
          {rulesFlagCommand(popup, "CA").name, rulesFlagCommand(popup, "PT").name,
           rulesFlagCommand(popup, "FR").name, rulesFlagCommand(popup, "IT").name,
           rulesFlagCommand(popup, "EN").name},
          names(cardFlights()),
          {kAppear, kDisappear},
      }),
  };
}

// Follows the order of byInstrumentThen() up to the popup's fades, but writes its lists out
// because the popup's flags come before its play, picture and close events.
BingoLanguage english() {
  const RulesPopup& popup = rulesPopup("EN");
  const folio::Layer wind = englishTab(Family::Wind);
  const folio::Layer strings = englishTab(Family::Strings);
  // Left non-const because its name is replaced below.
  folio::Layer percussion = englishTab(Family::Percussion);
  // Has to happen before the description is put together, since the layer, its route and the event
  // order all copy the name.
  percussion.name = "percuss_b_EN_button_but_gopercus";  // one "s" fewer here than elsewhere
  folio::Layer marker = bingoMarker();
  // Changes only the height; x stays as bingoMarker() sets it.
  std::get<folio::ImageLayer>(marker.data).y = 1394;
  return {
      .code = "EN",
      .page = 33,
      .cardScale = kOtherCardScale,
      .spriteChanges = englishVariants(),
      .recorderFliesLast = true,
      .furniture = {bingoCloseButton(), blueBar(2333), bingoBackButton(), rulesPlayButton(popup),
                    strings, percussion, wind, marker, englishTitle()},
      .bindingOrder = kEnglishBindingOrder,
      .routes = {{kClose, kCover},
                 {kBack, 29},
                 {wind.name, 30},
                 {strings.name, 31},
                 {percussion.name, 32}},
      // By instrument, then the action events, the popup's fades and the bar's and popup's
      // buttons.
      .eventOrder = joined({
          tapEvents(kAllInOrder),
          closeEvents(kAllInOrder),
          flightEvents(kAllInOrder),
          actionEvents(),
          {kAppear, kDisappear},
          {kClose, kBack, wind.name, strings.name, percussion.name},
          {rulesFlagCommand(popup, "ES").name, rulesFlagCommand(popup, "CA").name,
           rulesFlagCommand(popup, "FR").name, rulesFlagCommand(popup, "IT").name,
           rulesFlagCommand(popup, "PT").name},
          {rulesPlayCommand(popup).name, rulesPictureCommand(popup).name, kPopupClose},
      }),
  };
}

// From here on the page numbers follow a pattern: wind, strings and percussion are the three pages
// just before the bingo page, and back leads to the one just after. For Italian, page 38, that is
// 35, 36, 37 and 39. The flags listed are the five languages other than the page's own.
BingoLanguage italian() {
  const RulesPopup& popup = rulesPopup("IT");
  const folio::Layer wind =
      barTab("FIATO_IT_copia", "but_gofiato", "fiato_it_copia.png", {586, 1435});
  const folio::Layer strings = barTab("CORDA_IT", "but_gocorda", "corda_it.png", {920, 1435});
  const folio::Layer percussion =
      barTab("PERCUSS_IT", "but_gopercuss", "percuss_it.png", {1259, 1435});
  // Kept in a variable because both the furniture and the event order use it.
  const folio::Layer play = rulesPlayButton(popup);
  return {
      .code = "IT",
      .page = 38,
      .cardScale = kOtherCardScale,
      .spriteChanges = englishVariants(),
      .recorderFliesLast = true,
      .furniture =
          {bingoCloseButton(), blueBar(2333), bingoBackButton(), play, markerAt({1765, 1394}), wind,
           strings, percussion,
           image("STRUMENTI_IT",
                 {.file = "strumenti_it.png", .width = 1006, .height = 152, .x = 933, .y = 1348})},
      .bindingOrder = kEnglishBindingOrder,
      .routes = {{kClose, kCover},
                 {kBack, 39},
                 {wind.name, 35},
                 {strings.name, 36},
                 {percussion.name, 37}},
      .eventOrder =
          byInstrumentThen({kClose, kBack, play.name, rulesPictureCommand(popup).name, kPopupClose,
                            flagEvent(popup, "ES"), flagEvent(popup, "EN"), flagEvent(popup, "CA"),
                            flagEvent(popup, "FR"), flagEvent(popup, "PT"), wind.name, strings.name,
                            percussion.name}),
  };
}

BingoLanguage portuguese() {
  const RulesPopup& popup = rulesPopup("PT");
  const folio::Layer wind = barTab("vent_PTCA", "but_govent", "vent_ptca.png", {591, 1436});
  // The Catalan page builds its strings tab from the same four values, so a change to the image or
  // its place belongs in both.
  const folio::Layer strings =
      barTab("CORDA_ITCAPT", "but_gocorda", "corda_itcapt.png", {925, 1436});
  const folio::Layer percussion =
      barTab("PERCUSS_PT", "but_gopercuss", "percuss_pt.png", {1264, 1436});
  const folio::Layer play = rulesPlayButton(popup);
  return {
      .code = "PT",
      .page = 44,
      .cardScale = kOtherCardScale,
      .spriteChanges = englishVariants(),
      .recorderFliesLast = true,
      // The tabs stand before the play button, so the marker lies over both.
      .furniture =
          {bingoCloseButton(), blueBar(2333), bingoBackButton(), percussion, strings, wind, play,
           markerAt({1765, 1394}),
           image("STRUMENTIpt",
                 {.file = "strumentipt.png", .width = 1118, .height = 176, .x = 930, .y = 1339})},
      .bindingOrder = kEnglishBindingOrder,
      .routes = {{kClose, kCover},
                 {kBack, 45},
                 {wind.name, 41},
                 {strings.name, 42},
                 {percussion.name, 43}},
      .eventOrder =
          byInstrumentThen({kClose, kBack, play.name, rulesPictureCommand(popup).name, kPopupClose,
                            flagEvent(popup, "ES"), flagEvent(popup, "EN"), flagEvent(popup, "CA"),
                            flagEvent(popup, "FR"), flagEvent(popup, "IT"), wind.name, strings.name,
                            percussion.name}),
  };
}

// The French and Catalan pages share their title image, wind tab and marker.
folio::Layer frenchCatalanTitle() {
  // The last piece of furniture on the Catalan page, but on the French page it comes before the
  // tabs and lies beneath a second title.
  return image("instruments_FRC",
               {.file = "instruments_frc.png", .width = 1036, .height = 170, .x = 927, .y = 1343});
}
folio::Layer frenchCatalanWind() {
  return barTab("vent_FrCA", "but_govent", "vent_frca.png", {588, 1436});
}
// Three units to the right of the marker on the Italian and Portuguese pages, at the same height.
const folio::Point kFrenchCatalanMarker{1768, 1394};

// With the flag for 01 and 02 off, all four action-event instruments start their flight before the
// fades here, as on the Catalan page.
BingoLanguage french() {
  const RulesPopup& popup = rulesPopup("FR");
  const folio::Layer wind = frenchCatalanWind();
  const folio::Layer strings = barTab("CORDA_FR", "but_gocorrdes", "corda_fr.png", {922, 1436});
  const folio::Layer percussion =
      barTab("percuss_ENFR", "but_gopercuss", "percuss_enfr.png", {1261, 1436});
  const folio::Layer play = rulesPlayButton(popup);
  return {
      .code = "FR",
      .page = 50,
      .cardScale = kOtherCardScale,
      .spriteChanges = englishVariants(),
      .recorderFliesLast = false,
      // The French title lies over the shared one, at the same place and size.
      .furniture =
          {bingoCloseButton(), blueBar(2333), bingoBackButton(), frenchCatalanTitle(), wind,
           strings, percussion, play, markerAt(kFrenchCatalanMarker),
           image(
               "instruments_FR",
               {.file = "instruments_fr.png", .width = 1036, .height = 170, .x = 927, .y = 1343})},
      .bindingOrder = kEnglishBindingOrder,
      .routes = {{kClose, kCover},
                 {kBack, 51},
                 {wind.name, 47},
                 {strings.name, 48},
                 {percussion.name, 49}},
      .eventOrder =
          byInstrumentThen({kClose, kBack, wind.name, strings.name, percussion.name, play.name,
                            rulesPictureCommand(popup).name, kPopupClose, flagEvent(popup, "EN"),
                            flagEvent(popup, "ES"), flagEvent(popup, "CA"), flagEvent(popup, "PT"),
                            flagEvent(popup, "IT")}),
  };
}

BingoLanguage catalan() {
  const RulesPopup& popup = rulesPopup("CA");
  const folio::Layer wind = frenchCatalanWind();
  const folio::Layer strings =
      barTab("CORDA_ITCAPT", "but_gocorda", "corda_itcapt.png", {925, 1436});
  // Sits at y 1433, three units above the other two tabs of this page.
  const folio::Layer percussion =
      barTab("PERCUSS_CA", "but_gopercuss", "percuss_ca.png", {1261, 1433});
  const folio::Layer play = rulesPlayButton(popup);
  return {
      .code = "CA",
      .page = 56,
      .cardScale = kOtherCardScale,
      .spriteChanges = englishVariants(),
      .recorderFliesLast = false,
      .furniture = {bingoCloseButton(), blueBar(2333), bingoBackButton(), wind, strings, percussion,
                    play, markerAt(kFrenchCatalanMarker), frenchCatalanTitle()},
      .bindingOrder = kEnglishBindingOrder,
      .routes = {{kClose, kCover},
                 {kBack, 57},
                 {wind.name, 53},
                 {strings.name, 54},
                 {percussion.name, 55}},
      .eventOrder =
          byInstrumentThen({kClose, kBack, wind.name, strings.name, percussion.name, play.name,
                            rulesPictureCommand(popup).name, kPopupClose, flagEvent(popup, "EN"),
                            flagEvent(popup, "ES"), flagEvent(popup, "PT"), flagEvent(popup, "FR"),
                            flagEvent(popup, "IT")}),
  };
}

}  // namespace

// Built once, at the first call, and then shared, so the reference stays valid while the program
// runs. The builders read this file's namespace-scope strings and lists, so the first call belongs
// after static initialization. The order here is the order in which bingoPages() returns the
// pages.
const std::vector<BingoLanguage>& bingoLanguages() {
  static const std::vector<BingoLanguage> languages = {spanish(),    english(), italian(),
                                                       portuguese(), french(),  catalan()};
  return languages;
}

// Starts by itself when the page is shown, with a fade-in of half a second, and plays once, since
// loops counts the repeats after the first playing.
folio::Layer bingoOpeningSound() {
  return sound("BingoSounds", {.file = "BingoSounds.mp3",
                               .stream = true,
                               .stopChannel = kOpeningChannel,
                               .start = folio::SoundLayer::Start::AtShow,
                               .volume = 0.8,
                               .loops = 0,
                               .fadeInMs = 500,
                               .release = folio::SoundLayer::Release::Always});
}

// Works in three stages: it stacks the layers, collects every command by event name, and then
// deals the commands out in the language's event order. The last two check each other: a name
// without a command, a repeated name or a command without a place throws std::logic_error, so a
// returned page holds each event exactly once.
folio::PageData bingoPage(const BingoLanguage& lang) {
  const RulesPopup& popup = rulesPopup(lang.code);
  folio::PageData page{.number = lang.page, .layers = {}, .events = {}};
  auto& layers = page.layers;
  // Takes the list by value: results of calls are moved in, while lang.furniture is copied, so the
  // language can build its page again.
  auto append = [&layers](std::vector<folio::Layer> more) {
    for (auto& l : more) layers.push_back(std::move(l));
  };
  // Goes first so that it lies behind all that is drawn after it.
  layers.push_back(whiteBackground());
  for (auto n : kSpriteOrder) {
    const Instrument& i = instrument(n);
    // Passes the sprite data with the language's changes; the one-argument form would show the
    // Spanish data on every page.
    layers.push_back(instrumentSprite(i, spriteOf(lang, i)));
  }
  append(cardLayers(lang.cardScale));
  append(lang.furniture);
  append(rulesPopupPieces(popup));
  append(instrumentSounds(kSoundOrder));
  layers.push_back(bingoOpeningSound());
  layers.push_back(rulesPopupGroup(popup));
  append(instrumentBindings(lang.bindingOrder));
  append(cardFlights());
  append(rulesPopupTweens(popup));

  // Every command by its event, then in the page's order.
  std::map<std::string, folio::EventCommand> commands;
  // emplace() does not replace an entry that already exists, so without the check a second command
  // of the same name would be dropped silently.
  auto add = [&commands](folio::EventCommand command) {
    // Copied before the move, because the command's own name may be emptied by it, and the key and
    // the error text still need it.
    const std::string name = command.name;
    if (!commands.emplace(name, std::move(command)).second)
      throw std::logic_error("bingo event " + name + " is written twice");
  };
  for (const auto& i : instruments()) {
    add(instrumentTap(lang, i));
    add(cardClose(i));
    // Gives the first four instruments the event that their taps play. With the taps and closes,
    // this loop registers 52 events.
    if (fadesThroughAction(i)) add({.name = actionEvent(i), .actions = fadeOthers(i)});
  }
  // Routes cover only page changes: close, back and the three tabs.
  for (const auto& route : lang.routes) add({.name = route.event, .actions = {go(route.page)}});
  add(rulesPlayCommand(popup));
  add(rulesCloseCommand());
  add(rulesPictureCommand(popup));
  // One command for each language the popup has a flag for. The event order must name the same
  // languages.
  for (const auto& [language, action] : popup.flagActions) add(rulesFlagCommand(popup, language));
  // Runs only after all layers are in place, since it finds the tweens by their type. Each gets an
  // event under its layer's name that carries no actions and is marked as a relay: 24 flights and
  // 2 fades, 26 in all.
  for (const auto& l : layers)
    if (std::holds_alternative<folio::TweenLayer>(l.data))
      add({.name = l.name, .actions = {}, .relay = true});

  // Each command found is moved to the page and struck from the map, so a second mention of its
  // name finds nothing and throws.
  for (const auto& name : lang.eventOrder) {
    auto found = commands.find(name);
    if (found == commands.end())
      throw std::logic_error("page " + std::to_string(lang.page) + " orders the event " + name +
                             ", which it does not have or orders twice");
    page.events.push_back(std::move(found->second));
    // Must follow the move, as erasing ends the life of the entry that found points to.
    commands.erase(found);
  }
  // Whatever remains was never ordered. The map is sorted by name, so the message gives the
  // alphabetically first of the leftovers; others may show up once that one is placed.
  if (!commands.empty())
    throw std::logic_error("page " + std::to_string(lang.page) + " leaves the event " +
                           commands.begin()->first + " out of its order");
  return page;
}

// An exception from one page passes straight through, so the caller gets all six pages or none.
std::vector<folio::PageData> bingoPages() {
  std::vector<folio::PageData> pages;
  for (const auto& lang : bingoLanguages()) pages.push_back(bingoPage(lang));
  return pages;
}

}  // namespace book
