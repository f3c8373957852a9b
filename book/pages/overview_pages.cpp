// The overview pages 25 (ES), 29 (EN), 39 (IT), 45 (PT), 51 (FR) and 57 (CA): white background,
// the 24 instrument sprites, close button, bar with back button, the language's bingo button, tabs
// and title, the 24 sounds, on ES and EN the intro narration, and the 24 tap bindings.
#include "book/pages/overview_pages.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "book/build.h"
#include "book/library/furniture.h"
#include "book/pages/pages.h"

namespace book {

namespace {

using folio::GotoPage;

// The page that the close button opens, the same for every language, unlike the back button's
// page, which comes from the language's row.
constexpr int kCover = 1;
// Applies to the instrument sounds started by a tap. The narration has its own constant, so either
// can change alone.
constexpr double kTapVolume = 0.8;
constexpr double kNarrationVolume = 0.8;
// The Italian, Portuguese, French and Catalan pages take the Spanish page's bar.
constexpr double kLaterBarWidth = kSpanishOverviewBarWidth;

// The sounds stand in one order on every overview page.
const InstrumentOrder kSoundOrder = {"03", "22", "24", "15", "14", "09", "20", "18",
                                     "12", "13", "17", "02", "01", "06", "16", "10",
                                     "11", "19", "07", "04", "23", "08", "05", "21"};

// The Spanish and English pages draw the blues guitars first; the later pages draw them eighth.
const InstrumentOrder kGuitarsFirst = {"09", "01", "02", "03", "04", "05", "06", "08",
                                       "10", "07", "11", "12", "13", "14", "15", "16",
                                       "17", "18", "19", "20", "21", "22", "23", "24"};
// Number 09 moves from first to eighth place and the others keep their order, with 07 after 10 in
// both lists. The order is that of the sprite layers, so it decides which sprite lies over another
// where they overlap. A number left out would lose its sprite.
const InstrumentOrder kGuitarsEighth = {"01", "02", "03", "04", "05", "06", "08", "09",
                                        "10", "07", "11", "12", "13", "14", "15", "16",
                                        "17", "18", "19", "20", "21", "22", "23", "24"};
// Orders only the tap bindings, and does not affect how the sprites are stacked. The Spanish and
// English pages use it.
const InstrumentOrder kPandeiroBindingFirst = {"22", "03", "14", "01", "15", "04", "05", "06",
                                               "07", "08", "09", "10", "11", "12", "13", "24",
                                               "16", "17", "19", "20", "21", "23", "18", "02"};
// The four later pages use this order. Like their event list, it starts with 04 and ends with 02.
const InstrumentOrder kTrumpetBindingFirst = {"04", "01", "03", "05", "06", "07", "08", "09",
                                              "10", "11", "12", "13", "14", "15", "16", "17",
                                              "18", "19", "20", "21", "22", "23", "24", "02"};

// The overview pages' own copies of fifteen sprites: a one-frame idle sequence of 1000 ms,
// played once (the trumpet's without end), and the changes of a few. The other nine
// instruments keep the bingo page's sprite.
struct SpriteVariant {
  // Compared with Instrument::number as text, so the leading zero matters: "1" would match nothing
  // and the change would be skipped silently.
  std::string number;
  // True by default, so a row holding only a number replaces the idle sequence and nothing else.
  // Number 24 turns it off and changes only its centre.
  bool idleOfOneSecond = true;
  // Read only when idleOfOneSecond is set. Zero repeats without end.
  int idleLoops = 1;
  // When empty, the tap sequence keeps the count of the instrument's own sprite.
  std::optional<int> tapCount{};
  // When empty, the sprite keeps its position. The recorder's centre is not set here because it
  // differs by language.
  std::optional<folio::Point> centre{};
};

// The table is built on the first call and kept for the rest of the run, so the reference stays
// valid.
const std::vector<SpriteVariant>& spriteVariants() {
  static const std::vector<SpriteVariant> variants = {
      {.number = "01"},  // placed by the page
      {.number = "02"},
      {.number = "03", .tapCount = 9},  // the bassoon plays all nine frames here
      {.number = "04", .idleLoops = 0},
      {.number = "07"},
      {.number = "10"},
      {.number = "12"},
      {.number = "13"},
      {.number = "14"},
      {.number = "17"},
      {.number = "18"},
      {.number = "20"},
      {.number = "21"},  // frame 1 alone, not 1-2
      {.number = "23"},
      {.number = "24", .idleOfOneSecond = false, .centre = folio::Point{1678, 643}},
  };
  return variants;
}

// Works on a copy of the instrument's sprite, so the changes stay on the overview page being
// built. An instrument without a row, such as 05, comes back unchanged.
folio::SpriteLayer overviewSprite(const Instrument& instrument, folio::Point recorderCentre) {
  folio::SpriteLayer s = instrument.sprite;
  for (const auto& v : spriteVariants()) {
    if (v.number != instrument.number) continue;
    // Sequence 0 is the idle one and sequence 1 the tap. The idle one is replaced whole: number 04
    // gets frame 1 for 1000 ms with loops 0, number 02 the same with loops 1. A sprite without
    // that sequence makes at() throw.
    if (v.idleOfOneSecond) s.sequences.at(0) = {"default", 1, 1, 1000, v.idleLoops, false};
    // Only the count changes. The first frame, the time and the name of the tap sequence stay, and
    // instrumentTap still plays it by that name.
    if (v.tapCount) s.sequences.at(1).count = *v.tapCount;
    if (v.centre) {
      s.x = v.centre->x;
      s.y = v.centre->y;
    }
  }
  // Runs after the table, so the page's value would win over a centre given there. The English
  // page puts the recorder at x 1313, the others at 1312.
  if (instrument.number == "01") {
    s.x = recorderCentre.x;
    s.y = recorderCentre.y;
  }
  return s;
}

// What a tap on each instrument does on the overview pages, besides its tap sequence and sound.
struct TapData {
  // Numbers 07, 16 and 20 have 2 and so sound three times.
  int loops = 1;            // 1 plays the sound twice
  std::string timer;        // the delay's name in the timer registry
  std::string soundTimer;   // unused: the sound starts at once
  // Set for number 02 alone. The order of the actions in the event changes, not the actions
  // themselves.
  bool soundFirst = false;  // sound, timer, then the sequence
};

// Finds the row by a linear search over the 24 instruments. The rows are static, so the returned
// reference outlives the call. Their values are positional: loops, timer, soundTimer, soundFirst.
const TapData& tapData(const std::string& number) {
  static const std::vector<std::pair<std::string, TapData>> table = {
      {"01", {1, "timer_557", "newTimer_101"}}, {"02", {1, "timer_825", "newTimer_102", true}},
      {"03", {1, "timer_932", "newTimer_103"}}, {"04", {1, "timer_449", "newTimer_104"}},
      {"05", {1, "timer_846", "newTimer_105"}}, {"06", {1, "timer_883", "newTimer_106"}},
      {"07", {2, "timer_348", "newTimer_107"}}, {"08", {1, "timer_637", "newTimer_108"}},
      {"09", {1, "timer_012", "newTimer_109"}}, {"10", {1, "timer_818", "newTimer_110"}},
      {"11", {1, "timer_487", "newTimer_111"}}, {"12", {1, "timer_951", "newTimer_112"}},
      {"13", {1, "timer_808", "newTimer_113"}}, {"14", {1, "timer_833", "newTimer_114"}},
      {"15", {1, "timer_998", "newTimer_115"}}, {"16", {2, "timer_227", "newTimer_116"}},
      {"17", {1, "timer_285", "newTimer_117"}}, {"18", {1, "timer_405", "newTimer_118"}},
      {"19", {1, "timer_416", "newTimer_119"}}, {"20", {2, "timer_870", "newTimer_120"}},
      {"21", {1, "timer_339", "newTimer_121"}}, {"22", {1, "timer_371", "newTimer_122"}},
      {"23", {1, "timer_248", "newTimer_123"}}, {"24", {1, "timer_331", "newTimer_124"}},
  };
  for (const auto& [n, data] : table)
    if (n == number) return data;
  // An instrument without a row stops the building of the page here, rather than giving a tap
  // without a timer name.
  throw std::out_of_range("no overview tap data for instrument " + number);
}

// Gives the event's name without a dot. Timers and PlayAction refer to it with a leading dot,
// while pageEvent declares it without one, so all three must keep using this function.
std::string actionEvent(Family family) {
  switch (family) {
    case Family::Wind:
      return "action_act_GO_viento";
    case Family::Strings:
      return "action_act_GO_cuerda";
    case Family::Percussion:
      return "action_act_GO_percus";
  }
  // Reached only by a value outside the three families. The switch has no default, so a compiler
  // can warn when a new family is not handled.
  throw std::logic_error("unknown instrument family");
}

// Turns a family into this language's page: Strings gives 26 on the Spanish row and 36 on the
// Italian one.
int familyPage(const OverviewLanguage& lang, Family family) {
  switch (family) {
    case Family::Wind:
      return lang.windPage;
    case Family::Strings:
      return lang.stringsPage;
    case Family::Percussion:
      return lang.percussionPage;
  }
  throw std::logic_error("unknown instrument family");
}

// Empty for roles that lead to no family, such as Close or Title. Callers must check the result
// or, like buttonEvent, ask only for the three tabs.
std::optional<Family> tabFamily(OverviewRole role) {
  switch (role) {
    case OverviewRole::WindTab:
      return Family::Wind;
    case OverviewRole::StringsTab:
      return Family::Strings;
    case OverviewRole::PercussionTab:
      return Family::Percussion;
    default:
      return std::nullopt;
  }
}

// Every page change made here goes through this function, so buttons, tabs and family events share
// the same effect and timing values.
GotoPage go(int page) {
  return {.page = page, .effect = "", .delayMs = 0, .timeMs = 0};
}

// The result is in seconds. On the Spanish page number 14 waits 3 and number 01 waits 2.5; on the
// French page number 04 waits 3 and number 01 waits 2.
double tapDelay(const OverviewLanguage& lang, const std::string& number) {
  for (auto n : lang.tapDelays.longerFor)
    if (n == number) return lang.tapDelays.longer;
  return lang.tapDelays.usual;
}

// A tap plays the sprite's sequence and the sound and starts a timer, which then raises the
// family's action event, and that event changes the page. For a wind instrument on the Spanish
// page the timer leads to page 23. The page's event list must therefore contain the three family
// events.
folio::EventCommand instrumentTap(const OverviewLanguage& lang, const Instrument& i) {
  const TapData& tap = tapData(i.number);
  folio::Action sprite = folio::PlaySprite{i.object, i.tapSequence};
  folio::Action sound = folio::PlayAudio{.sound = i.soundKey,
                                         .channel = i.channel,
                                         .keepChannel = false,
                                         .delayMs = 0,
                                         .loops = tap.loops,
                                         .volume = kTapVolume,
                                         .timerName = tap.soundTimer};
  // The delay runs from the tap and is not tied to the end of the sound. The timer fires once, so
  // one tap gives one page change.
  folio::Action timer = folio::CreateTimer{.timerName = tap.timer,
                                           .delaySeconds = tapDelay(lang, i.number),
                                           .event = "." + actionEvent(i.family),
                                           .times = 1};
  if (tap.soundFirst) return {.name = i.tapEvent(), .actions = {sound, timer, sprite}};
  return {.name = i.tapEvent(), .actions = {sprite, sound, timer}};
}

// Returns the first layer with the role, as a reference into lang, which must outlive it. The
// French row has two titles, but no event looks a title up.
const folio::Layer& barLayer(const OverviewLanguage& lang, OverviewRole role) {
  for (const auto& b : lang.barLayers)
    if (b.role == role) return b.layer;
  // Reached when a row lists an event for a bar button but has no layer for it. The page number in
  // the message tells which row to correct.
  throw std::logic_error("overview page " + std::to_string(lang.page) + " has no such bar layer");
}

// The event takes its name from the button's own layer, so renaming the layer renames the event
// with it. Close and Back are the same layers on every page; the other buttons come from the
// language's bar.
folio::EventCommand buttonEvent(const OverviewLanguage& lang, OverviewRole role) {
  switch (role) {
    case OverviewRole::Close:
      return {.name = homeCloseButton().name, .actions = {go(kCover)}};
    case OverviewRole::Back:
      return {.name = overviewBackButton().name, .actions = {go(lang.startPage)}};
    case OverviewRole::Bingo:
      return {.name = barLayer(lang, role).name, .actions = {go(lang.bingoPage)}};
    case OverviewRole::WindTab:
    case OverviewRole::StringsTab:
    case OverviewRole::PercussionTab: {
      // The dereference relies on these three cases being exactly those for which tabFamily
      // returns a value.
      const Family f = *tabFamily(role);
      // Two routes to the same page. On the Spanish page the strings tab goes straight to 26; on
      // the English page it plays .action_act_GO_cuerda, whose own event then goes to 31.
      folio::Action onTap = lang.tabRoute == OverviewLanguage::TabRoute::GotoPage
                                ? folio::Action{go(familyPage(lang, f))}
                                : folio::Action{folio::PlayAction{"." + actionEvent(f)}};
      return {.name = barLayer(lang, role).name, .actions = {onTap}};
    }
    case OverviewRole::Title:
      break;
  }
  // Titles are plain images, so a Title in an event list is a mistake in the table and ends the
  // build.
  throw std::logic_error("a title raises no event");
}

// The kind of entry selects the event: a family gives the action event that timers and English
// tabs raise, a role gives a bar button, and what remains is read as an instrument number.
folio::EventCommand pageEvent(const OverviewLanguage& lang, const OverviewEvent& entry) {
  if (const auto* family = std::get_if<Family>(&entry))
    return {.name = actionEvent(*family), .actions = {go(familyPage(lang, *family))}};
  if (const auto* role = std::get_if<OverviewRole>(&entry)) return buttonEvent(lang, *role);
  return instrumentTap(lang, instrument(std::get<std::string>(entry)));
}

// The centre is passed as x and y. The button answers a single tap.
folio::Layer barButton(const std::string& object, const std::string& action,
                       const std::string& file, double width, double height, double x, double y) {
  return button(
      object, action,
      {.image = {.file = file, .width = width, .height = height, .x = x, .y = y}, .taps = 1});
}

// The tabs of the four later languages share one size, so a row gives only names, file and centre.
folio::Layer languageTab(const std::string& object, const std::string& action,
                         const std::string& file, folio::Point centre) {
  return barButton(object, action, file, 298, 176, centre.x, centre.y);
}

// The action but_gobingo is the same in each later language; the page it opens comes from
// bingoPage in the row.
folio::Layer languageBingo(const std::string& object, const std::string& file,
                           folio::Point centre) {
  return barButton(object, "but_gobingo", file, 454, 234, centre.x, centre.y);
}

// The Spanish and English pages list their events by kind.
std::vector<OverviewEvent> eventsByKind() {
  using R = OverviewRole;
  // Nine fixed entries come first, then one for each instrument in the order of instruments().
  // With 24 instruments the list has 33 entries.
  std::vector<OverviewEvent> events = {Family::Wind, Family::Strings, Family::Percussion,
                                       R::WindTab,   R::StringsTab,   R::PercussionTab,
                                       R::Bingo,     R::Back,         R::Close};
  for (const auto& i : instruments()) events.emplace_back(i.number);
  return events;
}

// The later pages list the trumpet and the close button after the action events, the bar's
// buttons after the back button, and the transverse flute last.
std::vector<OverviewEvent> eventsFromTheTrumpet(const std::vector<Family>& actions,
                                                const std::vector<OverviewRole>& bar) {
  // The three families come in the caller's order, which differs: Portuguese has strings, wind,
  // percussion, and the other later languages have strings, percussion, wind.
  std::vector<OverviewEvent> events(actions.begin(), actions.end());
  events.emplace_back("04");
  events.emplace_back(OverviewRole::Close);
  // Numbers 04 and 02 are placed by hand before and after, so they are skipped here; otherwise
  // their tap events would be listed twice. With four bar roles the total is again 33.
  for (const auto& i : instruments())
    if (i.number != "02" && i.number != "04") events.emplace_back(i.number);
  events.emplace_back(OverviewRole::Back);
  events.insert(events.end(), bar.begin(), bar.end());
  events.emplace_back("02");
  return events;
}

// One row holds all that differs between the languages. The bar layers' order is their stacking
// order, while the order of events is given separately. Every bar role named in events needs a
// layer in the same row, or building the page throws.
std::vector<OverviewLanguage> table() {
  using R = OverviewRole;
  using Bar = OverviewLanguage::BarLayer;
  using Tabs = OverviewLanguage::TabRoute;
  constexpr Family W = Family::Wind, S = Family::Strings, P = Family::Percussion;
  // Instruments 03, 14 and 22 wait 3 seconds before the page changes, the rest 2.5. The later
  // languages lengthen only 04.
  const OverviewLanguage::TapDelays esEnDelays{
      .usual = 2.5, .longer = 3, .longerFor = {"03", "14", "22"}};
  const OverviewLanguage::TapDelays laterDelays{.usual = 2, .longer = 3, .longerFor = {"04"}};
  // Used by the Portuguese, French and Catalan rows. The Italian row puts the bingo button before
  // the tabs.
  const std::vector<R> windFirst = {R::WindTab, R::StringsTab, R::PercussionTab, R::Bingo};
  // The French and Catalan pages share the title image and the wind tab.
  const folio::Layer sharedTitle =
      image("instruments_FRC",
            {.file = "instruments_frc.png", .width = 1036, .height = 170, .x = 927, .y = 1343});
  const folio::Layer sharedWind =
      languageTab("vent_FrCA", "but_govent", "vent_frca.png", {588, 1436});
  // From Italian on, the page numbers run in one pattern: start page, wind, strings, percussion,
  // bingo, overview, as 34 to 39 for Italian and 52 to 57 for Catalan. The Spanish and English
  // rows do not follow it, so their numbers cannot be derived that way.
  return {
      {.code = "ES",
       .page = 25,
       .barWidth = kSpanishOverviewBarWidth,
       .recorderCentre = {1312, 1055},
       .spriteOrder = kGuitarsFirst,
       .bindingOrder = kPandeiroBindingFirst,
       .barLayers = {Bar{R::Bingo, spanishBingoButton()},
                     Bar{R::WindTab, spanishTab(W, SpanishTabForm::FGo)},
                     Bar{R::StringsTab, spanishTab(S, SpanishTabForm::FGo)},
                     Bar{R::PercussionTab, spanishTab(P, SpanishTabForm::FGo)},
                     Bar{R::Title, spanishTitle()}},
       .tabRoute = Tabs::GotoPage,
       .narration = OverviewLanguage::Narration{"ESPcards_3", "ESPcards_3.mp3", 25},
       .tapDelays = esEnDelays,
       .events = eventsByKind(),
       .windPage = 23,
       .stringsPage = 26,
       .percussionPage = 27,
       .bingoPage = 22,
       .startPage = 24},
      {.code = "EN",
       .page = 29,
       .barWidth = kEnglishOverviewBarWidth,
       .recorderCentre = {1313, 1055},
       .spriteOrder = kGuitarsFirst,
       .bindingOrder = kPandeiroBindingFirst,
       .barLayers = {Bar{R::Bingo, englishBingoButton()}, Bar{R::StringsTab, englishTab(S)},
                     Bar{R::PercussionTab, englishTab(P)}, Bar{R::WindTab, englishTab(W)},
                     Bar{R::Title, englishTitle()}},
       .tabRoute = Tabs::ActionEvent,
       .narration = OverviewLanguage::Narration{"ENGcards_3", "ENGcards_3.mp3", 26},
       .tapDelays = esEnDelays,
       .events = eventsByKind(),
       .windPage = 30,
       .stringsPage = 31,
       .percussionPage = 32,
       .bingoPage = 33,
       .startPage = 28},
      {.code = "IT",
       .page = 39,
       .barWidth = kLaterBarWidth,
       .recorderCentre = {1312, 1055},
       .spriteOrder = kGuitarsEighth,
       .bindingOrder = kTrumpetBindingFirst,
       .barLayers = {Bar{R::Bingo, languageBingo("GIOCA_BINGO", "gioca_bingo.png", {1768, 1406})},
                     Bar{R::WindTab, languageTab("FIATO_IT_copia", "but_gofiato",
                                                 "fiato_it_copia.png", {586, 1435})},
                     Bar{R::StringsTab,
                         languageTab("CORDA_IT", "but_gocorda", "corda_it.png", {920, 1435})},
                     Bar{R::PercussionTab, languageTab("PERCUSS_IT", "but_gopercuss",
                                                       "percuss_it.png", {1259, 1435})},
                     Bar{R::Title, image("STRUMENTI_IT", {.file = "strumenti_it.png",
                                                          .width = 1006,
                                                          .height = 152,
                                                          .x = 933,
                                                          .y = 1348})}},
       .tabRoute = Tabs::GotoPage,
       .narration = std::nullopt,
       .tapDelays = laterDelays,
       .events =
           eventsFromTheTrumpet({S, P, W}, {R::Bingo, R::WindTab, R::StringsTab, R::PercussionTab}),
       .windPage = 35,
       .stringsPage = 36,
       .percussionPage = 37,
       .bingoPage = 38,
       .startPage = 34},
      {.code = "PT",
       .page = 45,
       .barWidth = kLaterBarWidth,
       .recorderCentre = {1312, 1055},
       .spriteOrder = kGuitarsEighth,
       .bindingOrder = kTrumpetBindingFirst,
       .barLayers = {Bar{R::PercussionTab, languageTab("PERCUSS_PT", "but_gopercuss",
                                                       "percuss_pt.png", {1264, 1436})},
                     Bar{R::StringsTab, languageTab("CORDA_ITCAPT", "but_gocorda",
                                                    "corda_itcapt.png", {925, 1436})},
                     Bar{R::WindTab,
                         languageTab("vent_PTCA", "but_govento", "vent_ptca.png", {591, 1436})},
                     Bar{R::Bingo, languageBingo("joga_PT", "joga_pt.png", {1765, 1407})},
                     Bar{R::Title, image("STRUMENTIpt", {.file = "strumentipt.png",
                                                         .width = 1118,
                                                         .height = 176,
                                                         .x = 930,
                                                         .y = 1339})}},
       .tabRoute = Tabs::GotoPage,
       .narration = std::nullopt,
       .tapDelays = laterDelays,
       .events = eventsFromTheTrumpet({S, W, P}, windFirst),
       .windPage = 41,
       .stringsPage = 42,
       .percussionPage = 43,
       .bingoPage = 44,
       .startPage = 40},
      {.code = "FR",
       .page = 51,
       .barWidth = kLaterBarWidth,
       .recorderCentre = {1312, 1055},
       .spriteOrder = kGuitarsEighth,
       .bindingOrder = kTrumpetBindingFirst,
       // The title twice at one place: under the tabs and over them.
       .barLayers = {Bar{R::Title, sharedTitle}, Bar{R::WindTab, sharedWind},
                     Bar{R::StringsTab,
                         languageTab("CORDA_FR", "but_gocordes", "corda_fr.png", {922, 1436})},
                     Bar{R::PercussionTab, languageTab("percuss_ENFR", "but_gopercuss",
                                                       "percuss_enfr.png", {1261, 1436})},
                     Bar{R::Bingo, languageBingo("joue_FR", "joue_fr.png", {1768, 1407})},
                     Bar{R::Title, image("instruments_FR", {.file = "instruments_fr.png",
                                                            .width = 1036,
                                                            .height = 170,
                                                            .x = 927,
                                                            .y = 1343})}},
       .tabRoute = Tabs::GotoPage,
       .narration = std::nullopt,
       .tapDelays = laterDelays,
       .events = eventsFromTheTrumpet({S, P, W}, windFirst),
       .windPage = 47,
       .stringsPage = 48,
       .percussionPage = 49,
       .bingoPage = 50,
       .startPage = 46},
      {.code = "CA",
       .page = 57,
       .barWidth = kLaterBarWidth,
       .recorderCentre = {1312, 1055},
       .spriteOrder = kGuitarsEighth,
       .bindingOrder = kTrumpetBindingFirst,
       .barLayers = {Bar{R::WindTab, sharedWind},
                     Bar{R::StringsTab, languageTab("CORDA_ITCAPT", "but_gocorda",
                                                    "corda_itcapt.png", {925, 1436})},
                     Bar{R::PercussionTab, languageTab("PERCUSS_CA", "but_gopercuss",
                                                       "percuss_ca.png", {1261, 1433})},
                     Bar{R::Bingo, languageBingo("juga_CA", "juga_ca.png", {1768, 1404})},
                     Bar{R::Title, sharedTitle}},
       .tabRoute = Tabs::GotoPage,
       .narration = std::nullopt,
       .tapDelays = laterDelays,
       .events = eventsFromTheTrumpet({S, P, W}, windFirst),
       .windPage = 53,
       .stringsPage = 54,
       .percussionPage = 55,
       .bingoPage = 56,
       .startPage = 52},
  };
}

}  // namespace

// Builds the rows once, on the first call, and hands out the same list afterwards, so references
// to a row stay valid.
const std::vector<OverviewLanguage>& overviewLanguages() {
  static const std::vector<OverviewLanguage> languages = table();
  return languages;
}

// Turns one language row into a page. Layers are added from back to front: the sprites come before
// the bar and its buttons, so the bar lies over them. Sounds and bindings follow the layers that
// are drawn.
folio::PageData overviewPage(const OverviewLanguage& lang) {
  folio::PageData page{.number = lang.page, .layers = {}, .events = {}};
  auto& layers = page.layers;
  layers.push_back(whiteBackground());
  // The row's order sets the stacking of the instruments. Each number is looked up and given the
  // overview's own copy of its sprite.
  for (auto n : lang.spriteOrder) {
    const Instrument& i = instrument(n);
    layers.push_back(instrumentSprite(i, overviewSprite(i, lang.recorderCentre)));
  }
  layers.push_back(homeCloseButton());
  layers.push_back(blueBar(lang.barWidth));
  layers.push_back(overviewBackButton());
  // The row is constant and kept for later calls, so its layers are copied, while the freshly
  // built sounds and bindings can be moved.
  for (const auto& b : lang.barLayers) layers.push_back(b.layer);
  for (auto& l : instrumentSounds(kSoundOrder)) layers.push_back(std::move(l));
  // Only the Spanish and English rows have a narration, on channels 25 and 26. It starts when the
  // page is shown, and loops 0 plays it once.
  if (lang.narration)
    layers.push_back(sound(lang.narration->key, {.file = lang.narration->file,
                                                 .stream = true,
                                                 .stopChannel = lang.narration->channel,
                                                 .start = folio::SoundLayer::Start::AtShow,
                                                 .volume = kNarrationVolume,
                                                 .loops = 0,
                                                 .fadeInMs = 0,
                                                 .release = folio::SoundLayer::Release::Always}));
  // The bindings come last, after the sprites and sounds that the taps use.
  for (auto& l : instrumentBindings(lang.bindingOrder)) layers.push_back(std::move(l));

  // Events keep the row's order. An unknown instrument or a missing bar layer throws here, so a
  // faulty row gives no page at all.
  for (const auto& entry : lang.events) page.events.push_back(pageEvent(lang, entry));
  return page;
}

// Returns one page for each row, in the order of the table: 25, 29, 39, 45, 51, 57. The rows are
// kept, but the pages are built anew on each call.
std::vector<folio::PageData> overviewPages() {
  std::vector<folio::PageData> pages;
  for (const auto& lang : overviewLanguages()) pages.push_back(overviewPage(lang));
  return pages;
}

}  // namespace book
