// The overview pages 25 (ES) and 29 (EN): white background, the 24 instrument sprites, close
// button, bar with back, bingo and family tabs, title, the 24 sounds, the intro narration and
// the 24 tap bindings, in that order.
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

constexpr int kCover = 1;
constexpr double kTapVolume = 0.8;
constexpr double kNarrationVolume = 0.8;

// The three runs of the instruments' layers each follow an order of their own.
const InstrumentOrder kSpriteOrder = {"09", "01", "02", "03", "04", "05", "06", "08",
                                      "10", "07", "11", "12", "13", "14", "15", "16",
                                      "17", "18", "19", "20", "21", "22", "23", "24"};
const InstrumentOrder kSoundOrder = {"03", "22", "24", "15", "14", "09", "20", "18",
                                     "12", "13", "17", "02", "01", "06", "16", "10",
                                     "11", "19", "07", "04", "23", "08", "05", "21"};
const InstrumentOrder kBindingOrder = {"22", "03", "14", "01", "15", "04", "05", "06",
                                       "07", "08", "09", "10", "11", "12", "13", "24",
                                       "16", "17", "19", "20", "21", "23", "18", "02"};

// The overview pages' own copies of fifteen sprites: a one-frame idle sequence of 1000 ms,
// played once (the trumpet's without end), and the changes of a few. The other nine
// instruments keep the bingo page's sprite.
struct SpriteVariant {
  std::string number;
  bool idleOfOneSecond = true;
  int idleLoops = 1;
  std::optional<int> tapCount{};
  std::optional<folio::Point> centre{};
};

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

folio::SpriteLayer overviewSprite(const Instrument& instrument, folio::Point recorderCentre) {
  folio::SpriteLayer s = instrument.sprite;
  for (const auto& v : spriteVariants()) {
    if (v.number != instrument.number) continue;
    if (v.idleOfOneSecond) s.sequences.at(0) = {"default", 1, 1, 1000, v.idleLoops, false};
    if (v.tapCount) s.sequences.at(1).count = *v.tapCount;
    if (v.centre) {
      s.x = v.centre->x;
      s.y = v.centre->y;
    }
  }
  if (instrument.number == "01") {
    s.x = recorderCentre.x;
    s.y = recorderCentre.y;
  }
  return s;
}

// What a tap on each instrument does on the overview pages, besides its tap sequence and sound.
struct TapData {
  int loops = 1;      // 1 plays the sound twice
  std::string timer;  // the delay's name in the timer registry
  double delaySeconds = 2.5;
  std::string soundTimer;   // unused: the sound starts at once
  bool soundFirst = false;  // sound, timer, then the sequence
};

const TapData& tapData(const std::string& number) {
  static const std::vector<std::pair<std::string, TapData>> table = {
      {"01", {1, "timer_557", 2.5, "newTimer_101"}},
      {"02", {1, "timer_825", 2.5, "newTimer_102", true}},
      {"03", {1, "timer_932", 3, "newTimer_103"}},
      {"04", {1, "timer_449", 2.5, "newTimer_104"}},
      {"05", {1, "timer_846", 2.5, "newTimer_105"}},
      {"06", {1, "timer_883", 2.5, "newTimer_106"}},
      {"07", {2, "timer_348", 2.5, "newTimer_107"}},
      {"08", {1, "timer_637", 2.5, "newTimer_108"}},
      {"09", {1, "timer_012", 2.5, "newTimer_109"}},
      {"10", {1, "timer_818", 2.5, "newTimer_110"}},
      {"11", {1, "timer_487", 2.5, "newTimer_111"}},
      {"12", {1, "timer_951", 2.5, "newTimer_112"}},
      {"13", {1, "timer_808", 2.5, "newTimer_113"}},
      {"14", {1, "timer_833", 3, "newTimer_114"}},
      {"15", {1, "timer_998", 2.5, "newTimer_115"}},
      {"16", {2, "timer_227", 2.5, "newTimer_116"}},
      {"17", {1, "timer_285", 2.5, "newTimer_117"}},
      {"18", {1, "timer_405", 2.5, "newTimer_118"}},
      {"19", {1, "timer_416", 2.5, "newTimer_119"}},
      {"20", {2, "timer_870", 2.5, "newTimer_120"}},
      {"21", {1, "timer_339", 2.5, "newTimer_121"}},
      {"22", {1, "timer_371", 3, "newTimer_122"}},
      {"23", {1, "timer_248", 2.5, "newTimer_123"}},
      {"24", {1, "timer_331", 2.5, "newTimer_124"}},
  };
  for (const auto& [n, data] : table)
    if (n == number) return data;
  throw std::out_of_range("no overview tap data for instrument " + number);
}

std::string actionEvent(Family family) {
  switch (family) {
    case Family::Wind:
      return "action_act_GO_viento";
    case Family::Strings:
      return "action_act_GO_cuerda";
    case Family::Percussion:
      return "action_act_GO_percus";
  }
  throw std::logic_error("unknown instrument family");
}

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

GotoPage go(int page) {
  return {.page = page, .effect = "", .delayMs = 0, .timeMs = 0};
}

folio::EventCommand instrumentTap(const Instrument& i) {
  const TapData& tap = tapData(i.number);
  folio::Action sprite = folio::PlaySprite{i.object, i.tapSequence};
  folio::Action sound = folio::PlayAudio{.sound = i.soundKey,
                                         .channel = i.channel,
                                         .keepChannel = false,
                                         .delayMs = 0,
                                         .loops = tap.loops,
                                         .volume = kTapVolume,
                                         .timerName = tap.soundTimer};
  folio::Action timer = folio::CreateTimer{.timerName = tap.timer,
                                           .delaySeconds = tap.delaySeconds,
                                           .event = "." + actionEvent(i.family),
                                           .times = 1};
  if (tap.soundFirst) return {.name = i.tapEvent(), .actions = {sound, timer, sprite}};
  return {.name = i.tapEvent(), .actions = {sprite, sound, timer}};
}

std::vector<OverviewLanguage> table() {
  using Tab = OverviewLanguage::Tab;
  return {
      {.code = "ES",
       .page = 25,
       .barWidth = kSpanishOverviewBarWidth,
       .recorderCentre = {1312, 1055},
       .bingoButton = spanishBingoButton(),
       .tabs = {Tab{Family::Wind, spanishTab(Family::Wind, SpanishTabForm::FGo)},
                Tab{Family::Strings, spanishTab(Family::Strings, SpanishTabForm::FGo)},
                Tab{Family::Percussion, spanishTab(Family::Percussion, SpanishTabForm::FGo)}},
       .tabRoute = OverviewLanguage::TabRoute::GotoPage,
       .title = spanishTitle(),
       .narrationKey = "ESPcards_3",
       .narrationFile = "ESPcards_3.mp3",
       .narrationChannel = 25,
       .windPage = 23,
       .stringsPage = 26,
       .percussionPage = 27,
       .bingoPage = 22,
       .startPage = 24},
      {.code = "EN",
       .page = 29,
       .barWidth = kEnglishOverviewBarWidth,
       .recorderCentre = {1313, 1055},
       .bingoButton = englishBingoButton(),
       .tabs = {Tab{Family::Strings, englishTab(Family::Strings)},
                Tab{Family::Percussion, englishTab(Family::Percussion)},
                Tab{Family::Wind, englishTab(Family::Wind)}},
       .tabRoute = OverviewLanguage::TabRoute::ActionEvent,
       .title = englishTitle(),
       .narrationKey = "ENGcards_3",
       .narrationFile = "ENGcards_3.mp3",
       .narrationChannel = 26,
       .windPage = 30,
       .stringsPage = 31,
       .percussionPage = 32,
       .bingoPage = 33,
       .startPage = 28},
  };
}

}  // namespace

const std::vector<OverviewLanguage>& overviewLanguages() {
  static const std::vector<OverviewLanguage> languages = table();
  return languages;
}

folio::PageData overviewPage(const OverviewLanguage& lang) {
  folio::PageData page{.number = lang.page, .layers = {}, .events = {}};
  auto& layers = page.layers;
  layers.push_back(whiteBackground());
  for (auto n : kSpriteOrder) {
    const Instrument& i = instrument(n);
    layers.push_back(instrumentSprite(i, overviewSprite(i, lang.recorderCentre)));
  }
  layers.push_back(homeCloseButton());
  layers.push_back(blueBar(lang.barWidth));
  layers.push_back(overviewBackButton());
  layers.push_back(lang.bingoButton);
  for (const auto& tab : lang.tabs) layers.push_back(tab.layer);
  layers.push_back(lang.title);
  for (auto& l : instrumentSounds(kSoundOrder)) layers.push_back(std::move(l));
  layers.push_back(sound(lang.narrationKey, {.file = lang.narrationFile,
                                             .stream = true,
                                             .stopChannel = lang.narrationChannel,
                                             .start = folio::SoundLayer::Start::AtShow,
                                             .volume = kNarrationVolume,
                                             .loops = 0,
                                             .fadeInMs = 0,
                                             .release = folio::SoundLayer::Release::Always}));
  for (auto& l : instrumentBindings(kBindingOrder)) layers.push_back(std::move(l));

  auto& events = page.events;
  for (Family f : {Family::Wind, Family::Strings, Family::Percussion})
    events.push_back({.name = actionEvent(f), .actions = {go(familyPage(lang, f))}});
  for (Family f : {Family::Wind, Family::Strings, Family::Percussion})
    for (const auto& tab : lang.tabs) {
      if (tab.family != f) continue;
      folio::Action onTap = lang.tabRoute == OverviewLanguage::TabRoute::GotoPage
                                ? folio::Action{go(familyPage(lang, f))}
                                : folio::Action{folio::PlayAction{"." + actionEvent(f)}};
      events.push_back({.name = tab.layer.name, .actions = {onTap}});
    }
  events.push_back({.name = lang.bingoButton.name, .actions = {go(lang.bingoPage)}});
  events.push_back({.name = overviewBackButton().name, .actions = {go(lang.startPage)}});
  events.push_back({.name = homeCloseButton().name, .actions = {go(kCover)}});
  for (const auto& i : instruments()) events.push_back(instrumentTap(i));
  return page;
}

std::vector<folio::PageData> overviewPages() {
  std::vector<folio::PageData> pages;
  for (const auto& lang : overviewLanguages()) pages.push_back(overviewPage(lang));
  return pages;
}

}  // namespace book
