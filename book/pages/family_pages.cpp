/*
 * Builds the six instrument-family pages, three in Spanish and three in English, from one table of
 * page descriptions. A description holds the page's own pieces and two lists of slots, one giving
 * the order of the layers and one the order of the events. familyPage walks both lists: layerOf
 * turns a slot into a layer and eventOf into a command, taking what the page does not override
 * from the instrument library. The spoken-name table adds the voice that follows an instrument's
 * sound. Both tables are made on first use and kept, and a slot whose sprite, tab or spoken name
 * is not found throws.
 */
#include "book/pages/family_pages.h"

#include <initializer_list>
#include <stdexcept>
#include <utility>

#include "book/build.h"
#include "book/library/furniture.h"
#include "book/pages/pages.h"

namespace book {

namespace {

using engine::Sequence;
using Kind = Slot::Kind;

// Target of the close button on all six pages.
constexpr int kCover = 1;
// Volume of the spoken name in a tap's command. The intro has its own constant, so either can
// change without the other, though both are 0.8 now.
constexpr double kSpokenVolume = 0.8;
constexpr double kIntroVolume = 0.8;
constexpr std::size_t kSoundKeyLength = 15;

// Page numbers of one language, used as targets for the back, bingo and tab buttons.
struct Pages {
  int overview, bingo, wind, strings, percussion;
};
// Filled by position, in the order of the fields and not of the page numbers: 25 is the overview,
// 22 the bingo page, 23 wind. The wind, strings and percussion numbers are repeated as .number in
// table(), and the two must agree or the tabs lead to the wrong page.
constexpr Pages kSpanish{25, 22, 23, 26, 27};
constexpr Pages kEnglish{29, 33, 30, 31, 32};

// ---- Sprites ------------------------------------------------------------------------------

Sequence idle(int loops, bool bounce = false) {
  // The resting sequence is the single frame 1. Just the loop count and the bounce differ between
  // sprites.
  return {"default", 1, 1, 1000, loops, bounce};
}

// The sequence a tap plays: count frames, starting from frame 1. Its name is not repeated
// elsewhere in the file, since tapCommand reads it from the sprite and so follows a rename here.
Sequence tap(const std::string& name, int count, double ms, int loops, bool bounce = false) {
  return {name, 1, count, ms, loops, bounce};
}

// The tuba stands three pixels off the instrument's own place on every family page.
constexpr folio::Point kFamilyTubaCentre{431, 208};

// Sprites are looked up by number, so the order of this list has no effect; the slots decide the
// order on the page. The tuba's centre counts because moved is set with it.
std::vector<FamilySprite> windSprites() {
  return {
      {.number = "01", .idle = idle(1, true), .tap = tap("recoder", 8, 2000, 1)},
      {.number = "02", .idle = idle(0), .tap = tap("flute", 7, 2000, 1)},
      {.number = "03", .idle = idle(1), .tap = tap("fagot", 7, 2000, 2)},
      {.number = "04", .idle = idle(0), .tap = tap("trumpet", 7, 2000, 1)},
      {.number = "05", .idle = idle(1), .tap = tap("sax", 6, 3000, 1)},
      {.number = "06", .idle = idle(1), .tap = tap("horn", 7, 2000, 1)},
      {.number = "07",
       .idle = idle(1),
       .tap = tap("tuba", 3, 1000, 2, true),
       .moved = true,
       .centre = kFamilyTubaCentre},
      {.number = "08", .idle = idle(1), .tap = tap("trombone", 5, 2000, 1)},
  };
}

// The English wind page has sprites of its own for the recorder, the flute and the tuba.
std::vector<FamilySprite> englishWindSprites() {
  // Starts from the shared sprites and replaces three taps, leaving the idle sequences and the
  // tuba's shifted place alone. The recorder gains a bounce, the flute goes from 7 frames to 6
  // under another sequence name, and the tuba from 3 bouncing frames to 4 that run straight.
  std::vector<FamilySprite> sprites = windSprites();
  for (auto& s : sprites) {
    if (s.number == "01") s.tap = tap("recoder", 8, 2000, 1, true);
    if (s.number == "02") s.tap = tap("flute50tr", 6, 2000, 1);
    if (s.number == "07") s.tap = tap("tuba", 4, 1000, 2);
  }
  return sprites;
}

// The family pages' piano shows its cells in another order than the instrument's own.
std::vector<engine::FrameRect> familyPianoFrames() {
  // Five cells of 762 x 685 in one column, 687 apart: cell n starts at y = 1 + 687 * (n - 1), so
  // cell 5 starts at 2749.
  const std::vector<engine::FrameRect> cells = {{1, 1, 762, 685},
                                                {1, 688, 762, 685},
                                                {1, 1375, 762, 685},
                                                {1, 2062, 762, 685},
                                                {1, 2749, 762, 685}};
  std::vector<engine::FrameRect> frames;
  // Cells are counted from 1 here and from 0 in the vector, hence the minus 1. The seven frames
  // show cells 1, 2, 3, 4, 1, 2 and 5; the piano's tap has a count of 6, so it ends on the second
  // showing of cell 2. at() throws on a cell that does not exist.
  for (int cell : {1, 2, 3, 4, 1, 2, 5})
    frames.push_back(cells.at(static_cast<std::size_t>(cell - 1)));
  return frames;
}

// Every tap sequence stops short of the sheet's last frame.
std::vector<FamilySprite> stringsSprites() {
  // Used unchanged by the Spanish and the English strings page, so an edit here reaches both. The
  // piano is the one sprite that brings its own frames.
  return {
      {.number = "09", .idle = idle(1), .tap = tap("guitarsblues", 7, 2000, 2)},
      {.number = "10", .idle = idle(1), .tap = tap("violin", 6, 2000, 1)},
      {.number = "11", .idle = idle(1), .tap = tap("viola", 8, 2000, 1)},
      {.number = "12", .idle = idle(1), .tap = tap("cello", 8, 3000, 1)},
      {.number = "13", .idle = idle(1), .tap = tap("dbass", 6, 2000, 1)},
      {.number = "14", .idle = idle(1), .tap = tap("banjo", 6, 2000, 1)},
      {.number = "15",
       .idle = idle(1),
       .tap = tap("piano", 6, 3000, 1),
       .frames = familyPianoFrames()},
      {.number = "16", .idle = idle(1), .tap = tap("harpsi", 7, 3000, 1)},
  };
}

// Shared by pages 27 and 32, so a change shows in both languages.
std::vector<FamilySprite> percussionSprites() {
  return {
      {.number = "17", .idle = idle(1), .tap = tap("drums", 4, 2000, 1)},
      {.number = "18", .idle = idle(1), .tap = tap("clave", 6, 2000, 1)},
      {.number = "19", .idle = idle(1), .tap = tap("udu", 6, 2000, 1)},
      {.number = "20", .idle = idle(1), .tap = tap("cymbals", 4, 1500, 2)},
      {.number = "21", .idle = idle(1), .tap = tap("kettledr", 6, 2000, 1)},
      {.number = "22", .idle = idle(1), .tap = tap("pandeiro", 8, 3000, 1)},  // the whole strip
      {.number = "23", .idle = idle(1), .tap = tap("triangle", 6, 2000, 1)},
      {.number = "24", .idle = idle(1), .tap = tap("maracas", 6, 2000, 1)},
  };
}

// ---- Slots --------------------------------------------------------------------------------

const Slot kBackground{Kind::Background}, kPainting{Kind::Painting}, kClose{Kind::Close},
    kBar{Kind::Bar}, kBack{Kind::Back}, kBingo{Kind::Bingo}, kOwnTab{Kind::OwnTab},
    kMarker{Kind::Marker}, kTitle{Kind::Title}, kIntro{Kind::Intro};

// The number stays empty: a tab is identified by the family it leads to, which layerOf and eventOf
// hand to tabOf.
Slot tabTo(Family family) {
  return {Kind::Tab, "", family};
}

// Turns a run of instrument numbers into slots of one kind, keeping their order; an empty run
// gives no slots.
std::vector<Slot> each(Kind kind, const InstrumentOrder& numbers) {
  std::vector<Slot> slots;
  for (auto n : numbers) slots.push_back({kind, std::string(n)});
  return slots;
}
std::vector<Slot> spritesOf(const InstrumentOrder& n) {
  return each(Kind::Sprite, n);
}
std::vector<Slot> soundsOf(const InstrumentOrder& n) {
  return each(Kind::Sound, n);
}
std::vector<Slot> namesOf(const InstrumentOrder& n) {
  return each(Kind::SpokenName, n);
}
// The same binding slots are used in both lists of a page. Among the layers they become the tap
// bindings, among the events the commands that answer those taps.
std::vector<Slot> bindingsOf(const InstrumentOrder& n) {
  return each(Kind::Binding, n);
}

// Strings the runs together in the order given, without sorting or dropping repeats. A single slot
// is written as a run of one, as in {kIntro}, which is how a page places its intro between the
// spoken names.
std::vector<Slot> join(std::initializer_list<std::vector<Slot>> runs) {
  std::vector<Slot> all;
  for (const auto& run : runs) all.insert(all.end(), run.begin(), run.end());
  return all;
}

// ---- The six pages ------------------------------------------------------------------------

FamilyControl to(folio::Layer layer, int target) {
  // Pairs a button's layer with the page it opens, so that layerOf and goTo work from the same
  // record.
  return {std::move(layer), target};
}

// The object name also gives the file, so "sinviento" loads sinviento.jpg. All paintings share one
// centre and overlap the page: at 2310 x 1794 this one reaches from -129 to 2181 across and from
// -128 to 1666 down.
folio::Layer painting(const std::string& object, double width, double height) {
  return image(object,
               {.file = object + ".jpg", .width = width, .height = height, .x = 1026, .y = 769});
}

// A function of its own because the Spanish and the English page of the family use the same
// painting; the next two serve their families likewise.
folio::Layer sinviento() {
  return painting("sinviento", 2310, 1794);
}
folio::Layer sincuerda() {
  return painting("sincuerda", 2280, 1764);
}
folio::Layer sinpercuss() {
  return painting("sinpercuss", 2284, 1768);
}

// The marker sits over the page's own family tab.
constexpr folio::Point kWindMarker{589, 1394}, kStringsMarker{925, 1394},
    kPercussionMarker{1259, 1394};

// Short names to keep the table below readable.
constexpr Family W = Family::Wind, S = Family::Strings, P = Family::Percussion;
// Pages 23 and 26 take their tabs in the ButGo form, page 27 in the FGo form. The English tabs
// have no such choice.
constexpr SpanishTabForm kButGo = SpanishTabForm::ButGo, kFGo = SpanishTabForm::FGo;

// Describes the six pages. Each of a page's eight instruments needs a sprite, a sound, a spoken
// name and a binding among the layers, and a binding among the events. The order of the two lists
// is independent: page 30 binds 04 first but lists the event of 01 first. A page's own family has
// no entry in tabs; it is shown by ownTab and the marker. The intro's channel differs from the
// channels of the spoken names on the same page.
std::vector<FamilyPage> table() {
  // steps sets the order of a tap's actions for the whole page and ownSteps the exceptions by
  // number. On page 30 the flute uses ISN, the recorder and the saxophone INS, and the other five
  // NIS. tapActions replaces the library's action name in the same way, and streamedSounds names
  // instrument sounds to be streamed.
  return {
      {.number = 23,
       .language = Language::Spanish,
       .family = W,
       .painting = sinviento(),
       .barWidth = 2341,
       .close = to(closeButton("but_home"), kCover),
       .back = to(backButton("but_todos"), kSpanish.overview),
       .bingo = to(spanishBingoButton("but_gobingosoun"), kSpanish.bingo),
       .tabs = {{S, to(spanishTab(S, kButGo), kSpanish.strings)},
                {P, to(spanishTab(P, kButGo), kSpanish.percussion)}},
       .ownTab = spanishTabPicture(W),
       .marker = bingoMarker(kWindMarker),
       .title = spanishTitle(),
       .intro = "ESPcards_4",
       .introChannel = 17,
       .sprites = windSprites(),
       .steps = Steps::NIS,
       .ownSteps = {{"01", Steps::INS}, {"05", Steps::INS}},
       .layers = join({{kBackground, kPainting},
                       spritesOf({"01", "02", "03", "04", "05", "06", "08", "07"}),
                       {kClose, kBar, kBack, kBingo, kOwnTab, tabTo(S), tabTo(P), kTitle, kMarker},
                       soundsOf({"03", "02", "01", "06", "05", "08", "04", "07"}),
                       namesOf({"01", "05", "04", "02", "06", "07", "08"}),
                       {kIntro},
                       namesOf({"03"}),
                       bindingsOf({"04", "05", "02", "01", "06", "08", "07", "03"})}),
       .events = join({{kBingo, tabTo(S), tabTo(P), kBack, kClose},
                       bindingsOf({"04", "05", "02", "01", "06", "08", "07", "03"})})},
      {.number = 26,
       .language = Language::Spanish,
       .family = S,
       .painting = sincuerda(),
       .barWidth = 2331,
       .close = to(closeButton("but_home"), kCover),
       .back = to(backButton("but_todos"), kSpanish.overview),
       .bingo = to(spanishBingoButton("but_gobingo"), kSpanish.bingo),
       .tabs = {{W, to(spanishTab(W, kButGo), kSpanish.wind)},
                {P, to(spanishTab(P, kButGo), kSpanish.percussion)}},
       .ownTab = spanishTabPicture(S),
       .marker = bingoMarker(kStringsMarker),
       .title = spanishTitle(),
       .intro = "ESPcards_5",
       .introChannel = 8,
       .sprites = stringsSprites(),
       .tapActions = {{"14", "but_14_banjo"}},
       .streamedSounds = {"13"},
       .steps = Steps::SIN,
       .ownSteps = {{"14", Steps::NIS}},
       .layers = join({{kBackground, kPainting},
                       spritesOf({"09", "10", "11", "12", "13", "14", "15", "16"}),
                       {kClose, kBar, kBack, kBingo, tabTo(W), kOwnTab, kMarker, tabTo(P), kTitle},
                       namesOf({"09", "10", "16", "13", "15", "11", "14", "12"}),
                       soundsOf({"14", "09", "12", "15", "11", "10", "16", "13"}),
                       {kIntro},
                       bindingsOf({"09", "10", "16", "13", "15", "11", "14", "12"})}),
       .events = join({{tabTo(W), tabTo(P)},
                       bindingsOf({"09", "10", "16", "13", "15", "11", "14", "12"}),
                       {kClose, kBack, kBingo}})},
      {.number = 27,
       .language = Language::Spanish,
       .family = P,
       .painting = sinpercuss(),
       .barWidth = 2313,
       .close = to(closeButton("but_gohome"), kCover),
       .back = to(backButton("but_gotodos"), kSpanish.overview),
       .bingo = to(spanishBingoButton("but_Go_bingo"), kSpanish.bingo),
       .tabs = {{W, to(spanishTab(W, kFGo), kSpanish.wind)},
                {S, to(spanishTab(S, kFGo), kSpanish.strings)}},
       .ownTab = spanishTabPicture(P),
       .marker = bingoMarker(kPercussionMarker),
       .title = spanishTitle(),
       .intro = "ESPcards_6",
       .introChannel = 9,
       .sprites = percussionSprites(),
       .steps = Steps::SIN,
       .layers = join({{kBackground, kPainting},
                       spritesOf({"17", "18", "19", "20", "21", "22", "23", "24"}),
                       {kClose, kBar, kBack, kBingo, tabTo(W), tabTo(S), kOwnTab, kMarker, kTitle},
                       soundsOf({"22", "18"}),
                       namesOf({"17", "18", "19", "22", "21", "24", "23", "20"}),
                       soundsOf({"20", "24", "17", "21", "23", "19"}),
                       {kIntro},
                       bindingsOf({"19", "17", "18", "22", "21", "24", "23", "20"})}),
       .events = join({{kBingo, tabTo(S), tabTo(W), kClose, kBack},
                       bindingsOf({"19", "17", "18", "22", "21", "24", "23", "20"})})},
      {.number = 30,
       .language = Language::English,
       .family = W,
       .painting = sinviento(),
       .barWidth = 2341,
       .close = to(closeButton("but_home"), kCover),
       .back = to(backButton("but_todos"), kEnglish.overview),
       .bingo = to(englishBingoButton(), kEnglish.bingo),
       .tabs = {{S, to(englishTab(S), kEnglish.strings)},
                {P, to(englishTab(P), kEnglish.percussion)}},
       .ownTab = englishTabPicture(W),
       .marker = bingoMarker(kWindMarker),
       .title = englishTitle(),
       .intro = "ENGcards_4",
       .introChannel = 17,
       .sprites = englishWindSprites(),
       .tapActions = {{"02", "but_02_flute"}},
       .steps = Steps::NIS,
       .ownSteps = {{"01", Steps::INS}, {"05", Steps::INS}, {"02", Steps::ISN}},
       // No white background: the painting covers the page on every side.
       .layers = join({{kPainting},
                       spritesOf({"01", "02", "03", "04", "05", "06", "08", "07"}),
                       {kClose, kBar, kBack, kBingo, tabTo(S), tabTo(P), kOwnTab, kMarker, kTitle},
                       soundsOf({"03", "02", "01", "05", "08", "04", "07"}),
                       namesOf({"02", "01", "05", "04", "06", "08"}),
                       {kIntro},
                       soundsOf({"06"}),
                       namesOf({"07", "03"}),
                       bindingsOf({"04", "05", "06", "07", "08", "03", "02", "01"})}),
       .events = join({{kClose, kBack, kBingo, tabTo(S), tabTo(P)},
                       bindingsOf({"01", "02", "03", "04", "05", "06", "07", "08"})})},
      {.number = 31,
       .language = Language::English,
       .family = S,
       .painting = sincuerda(),
       .barWidth = 2315,
       .close = to(closeButton("but_home"), kCover),
       .back = to(backButton("but_todos"), kEnglish.overview),
       .bingo = to(englishBingoButton(), kEnglish.bingo),
       .tabs = {{W, to(englishTab(W), kEnglish.wind)}, {P, to(englishTab(P), kEnglish.percussion)}},
       .ownTab = englishTabPicture(S),
       .marker = bingoMarker(kStringsMarker),
       .title = englishTitle(),
       .intro = "ENGcards_5",
       .introChannel = 9,
       .sprites = stringsSprites(),
       .tapActions = {{"14", "but_14_banjo"}},
       .streamedSounds = {"13"},
       .steps = Steps::SIN,
       .ownSteps = {{"14", Steps::NIS}},
       .layers = join({{kBackground, kPainting},
                       spritesOf({"09", "10", "11", "12", "13", "14", "15", "16"}),
                       {kClose, kBar, kBack, kBingo, kOwnTab, tabTo(P), tabTo(W), kMarker, kTitle},
                       soundsOf({"14", "09", "12", "15", "11", "10", "16", "13"}),
                       namesOf({"12", "10", "16", "13", "15", "11", "14"}),
                       {kIntro},
                       namesOf({"09"}),
                       bindingsOf({"09", "10", "11", "12", "13", "14", "15", "16"})}),
       .events = join({{kClose, tabTo(W), tabTo(P)},
                       bindingsOf({"09", "10", "11", "12", "13", "14", "15", "16"}),
                       {kBingo, kBack}})},
      {.number = 32,
       .language = Language::English,
       .family = P,
       .painting = sinpercuss(),
       .barWidth = 2319,
       .close = to(closeButton("but_gohome"), kCover),
       .back = to(backButton("but_gotodos"), kEnglish.overview),
       .bingo = to(englishBingoButton(), kEnglish.bingo),
       .tabs = {{W, to(englishTab(W), kEnglish.wind)}, {S, to(englishTab(S), kEnglish.strings)}},
       .ownTab = englishTabPicture(P),
       .marker = bingoMarker(kPercussionMarker),
       .title = englishTitle(),
       .intro = "ENGcards_6",
       .introChannel = 19,
       .sprites = percussionSprites(),
       .steps = Steps::SIN,
       .layers = join({{kBackground, kPainting},
                       spritesOf({"17", "18", "19", "20", "21", "22", "23", "24"}),
                       {kClose, kBar, kBack, kBingo, tabTo(S), kOwnTab, tabTo(W), kMarker, kTitle},
                       soundsOf({"22", "18", "20", "24", "17", "21", "23", "19"}),
                       namesOf({"17", "18", "19", "22", "21", "20", "24", "23"}),
                       {kIntro},
                       bindingsOf({"17", "18", "19", "20", "21", "22", "23", "24"})}),
       .events = join({{kClose, tabTo(W), tabTo(S)},
                       bindingsOf({"17", "18", "19", "20", "21", "22", "23", "24"}),
                       {kBingo, kBack}})},
  };
}

// ---- The builder --------------------------------------------------------------------------

const FamilySprite& spriteOf(const FamilyPage& p, const std::string& number) {
  // Returns a reference into the page's own list, valid while that page description lives. There
  // is no fallback to the library here: a sprite slot or a tap without a matching entry is an
  // error in the table and throws.
  for (const auto& s : p.sprites)
    if (s.number == number) return s;
  throw std::out_of_range("family page " + std::to_string(p.number) + " has no sprite for " +
                          number);
}

// Works on a copy of the library's sprite, so one page's changes do not leak into another.
folio::SpriteLayer spriteData(const FamilySprite& v) {
  folio::SpriteLayer s = instrument(v.number).sprite;
  // Replaces the library's sequences entirely: on a family page a sprite has its resting sequence
  // and one tap.
  s.sequences = {v.idle, v.tap};
  // An empty list means the library's frames stay. In these tables the piano alone fills it.
  if (!v.frames.empty()) s.frames = v.frames;
  // The centre is read just when moved is set, so giving a centre without the flag changes
  // nothing.
  if (v.moved) {
    s.x = v.centre.x;
    s.y = v.centre.y;
  }
  return s;
}

// Gives the page's own action name for an instrument, or else the library's. The binding layer and
// the event name both come through here, and they must: if one of them used the library's name
// directly, a tap on the banjo would raise an event that no command answers.
std::string tapAction(const FamilyPage& p, const Instrument& i) {
  for (const auto& [number, action] : p.tapActions)
    if (number == i.number) return action;
  return i.tapAction;
}

// Looks for an exception first and falls back to the page's order. On page 30 "02" gives ISN and
// "03" gives NIS.
Steps stepsOf(const FamilyPage& p, const std::string& number) {
  for (const auto& [n, steps] : p.ownSteps)
    if (n == number) return steps;
  return p.steps;
}

// Finds the button that leads to another family. A page lists two tabs, so asking for its own
// family throws, as tabTo(W) would on page 23.
const FamilyControl& tabOf(const FamilyPage& p, Family family) {
  for (const auto& [f, control] : p.tabs)
    if (f == family) return control;
  throw std::out_of_range("family page " + std::to_string(p.number) + " has no such tab");
}

// The one test of language in this file: whatever is not Spanish takes the English names, delays
// and timers.
bool spanish(const FamilyPage& p) {
  return p.language == Language::Spanish;
}

std::string spokenStem(const FamilyPage& p, const SpokenName& n) {
  return spanish(p) ? n.spanish : n.english;
}

// Sets streaming on the layer made for this page. The library's other settings stay, and the same
// instrument elsewhere is not affected. std::get throws if the layer is not a sound.
folio::Layer instrumentSoundOf(const FamilyPage& p, const Instrument& i) {
  folio::Layer layer = instrumentSound(i);
  for (const auto& n : p.streamedSounds)
    if (n == i.number) std::get<folio::SoundLayer>(layer.data).stream = true;
  return layer;
}

// Loads the voice without starting it; the tap's command plays it later by its key. The file name
// uses the full stem and the key the shortened one, so both must be made from the same stem.
folio::Layer spokenNameLayer(const FamilyPage& p, const SpokenName& n) {
  const std::string stem = spokenStem(p, n);
  return sound(spokenNameKey(stem), {.file = stem + ".mp3",
                                     .stream = true,
                                     .stopChannel = n.channel,
                                     .start = folio::SoundLayer::Start::None,
                                     .release = folio::SoundLayer::Release::Always});
}

// Turns one slot into its layer. Fixed pieces come straight from the page; instrument slots are
// looked up by number and tabs by family. A kind without a case reaches the throw at the end.
folio::Layer layerOf(const FamilyPage& p, const Slot& slot) {
  switch (slot.kind) {
    case Kind::Background:
      return whiteBackground();
    case Kind::Painting:
      return p.painting;
    case Kind::Sprite:
      // The library says which object is drawn, the page how: its sequences, frames and place.
      return instrumentSprite(instrument(slot.number), spriteData(spriteOf(p, slot.number)));
    case Kind::Close:
      return p.close.layer;
    case Kind::Bar:
      return blueBar(p.barWidth);
    case Kind::Back:
      return p.back.layer;
    case Kind::Bingo:
      return p.bingo.layer;
    case Kind::Tab:
      return tabOf(p, slot.family).layer;
    case Kind::OwnTab:
      return p.ownTab;
    case Kind::Marker:
      return p.marker;
    case Kind::Title:
      return p.title;
    case Kind::Sound:
      return instrumentSoundOf(p, instrument(slot.number));
    case Kind::SpokenName:
      return spokenNameLayer(p, spokenName(slot.number));
    case Kind::Intro:
      // The intro's name serves as key and file stem: "ESPcards_4" plays ESPcards_4.mp3. It is the
      // one sound built here that starts by itself when the page is shown.
      return sound(p.intro, {.file = p.intro + ".mp3",
                             .stream = true,
                             .stopChannel = p.introChannel,
                             .start = folio::SoundLayer::Start::AtShow,
                             .volume = kIntroVolume,
                             .loops = 0,
                             .fadeInMs = 0,
                             .release = folio::SoundLayer::Release::Always});
    case Kind::Binding: {
      // Uses the page's action name, as tapCommand does, so that binding and event fit together.
      const Instrument& i = instrument(slot.number);
      return binding(i.object, tapAction(p, i), 1);
    }
  }
  throw std::logic_error("unknown slot of a family page");
}

// Names the command after the button's layer and turns to its target at once, with no effect.
folio::EventCommand goTo(const FamilyControl& control) {
  return {.name = control.layer.name,
          .actions = {
              folio::GotoPage{.page = control.target, .effect = "", .delayMs = 0, .timeMs = 0}}};
}

// Builds the answer to a tap on an instrument: its sprite sequence, its own sound at once and its
// spoken name after a delay. For 03 on page 23 the sound and the sequence "fagot" have no delay,
// while the voice waits 3000 ms.
folio::EventCommand tapCommand(const FamilyPage& p, const Instrument& i) {
  const SpokenName& n = spokenName(i.number);
  // Takes the sequence name from the page's sprite, not from the library: the English flute must
  // play "flute50tr", the name its sprite carries there.
  const folio::Action sequence = folio::PlaySprite{i.object, spriteOf(p, i.number).tap.name};
  // Key and channel come from the library, but loops and volume from the spoken-name record. That
  // is how 13 plays at volume 1 and 07 asks for one loop.
  const folio::Action own = folio::PlayAudio{.sound = i.soundKey,
                                             .channel = i.channel,
                                             .keepChannel = false,
                                             .delayMs = 0,
                                             .loops = n.soundLoops,
                                             .volume = n.soundVolume,
                                             .timerName = ""};
  // The key is made just as in spokenNameLayer, so it names the sound loaded there. Delay and
  // timer name follow the language; the channel is common to both.
  const folio::Action name =
      folio::PlayAudio{.sound = spokenNameKey(spokenStem(p, n)),
                       .channel = n.channel,
                       .keepChannel = false,
                       .delayMs = spanish(p) ? n.spanishDelayMs : n.englishDelayMs,
                       .loops = 0,
                       .volume = kSpokenVolume,
                       .timerName = spanish(p) ? n.spanishTimer : n.englishTimer};
  // On page 30 the flute's event ends in "_button_but_02_flute", with the page's own action in
  // place of the library's.
  const std::string event = i.object + "_button_" + tapAction(p, i);
  switch (stepsOf(p, i.number)) {
    case Steps::SIN:
      return {.name = event, .actions = {sequence, own, name}};
    case Steps::NIS:
      return {.name = event, .actions = {name, own, sequence}};
    case Steps::INS:
      return {.name = event, .actions = {own, name, sequence}};
    case Steps::ISN:
      return {.name = event, .actions = {own, sequence, name}};
  }
  throw std::logic_error("unknown order of a tap's steps");
}

// Turns a slot of the event list into a command. Buttons turn the page and bindings play an
// instrument; other kinds cannot be tapped, so listing one, such as kTitle, throws.
folio::EventCommand eventOf(const FamilyPage& p, const Slot& slot) {
  switch (slot.kind) {
    case Kind::Close:
      return goTo(p.close);
    case Kind::Back:
      return goTo(p.back);
    case Kind::Bingo:
      return goTo(p.bingo);
    case Kind::Tab:
      return goTo(tabOf(p, slot.family));
    case Kind::Binding:
      return tapCommand(p, instrument(slot.number));
    default:
      throw std::logic_error("family page " + std::to_string(p.number) +
                             ": a slot that raises no event is listed among its events");
  }
}

// One record serves both languages: files, delays and timers come in pairs, while channel, loops
// and volume are shared. Entries are filled by position, so the order of the columns matters.
// Within a family the eight channels differ, so no two voices of a page share one; across families
// they repeat, as 12 does for 02 and 20. Number 09 waits 2000 ms in Spanish but 3000 in English.
std::vector<SpokenName> spokenNameTable() {
  // number, Spanish and English files, channel, delays ES / EN, sound loops and volume,
  // timers ES / EN.
  return {
      {"01", "A02_ES_01", "B02_ENG_01", 9, 2000, 2000, 0, 0.8, "newTimer_565", "newTimer_565"},
      {"02", "A_02_ES_01_T", "B_02_EN_01_T", 12, 2000, 2000, 0, 0.8, "newTimer_015",
       "newTimer_187"},
      {"03", "A02_ES_40", "B02_ENG_40", 18, 3000, 3000, 0, 0.8, "newTimer_418", "newTimer_727"},
      {"04", "A02_ES_11", "B02_ENG_11", 11, 2000, 2000, 0, 0.8, "newTimer_100", "newTimer_923"},
      {"05", "A02_ES_09", "B02_ENG_09", 10, 2000, 2000, 0, 0.8, "newTimer_544", "newTimer_447"},
      {"06", "A02_ES_34", "B02_ENG_34", 13, 2000, 2000, 0, 0.8, "newTimer_009", "newTimer_917"},
      {"07", "A02_ES_36", "B02_ENG_36", 14, 2000, 2000, 1, 0.8, "newTimer_948", "newTimer_415"},
      {"08", "A02_ES_37", "B02_ENG_37", 15, 2000, 2000, 0, 0.8, "newTimer_479", "newTimer_911"},
      {"09", "A02_ES_02", "B02_ENG_02", 17, 2000, 3000, 0, 0.8, "newTimer_770", "newTimer_128"},
      {"10", "A02_ES_04", "B02_ENG_04", 18, 2000, 2000, 0, 0.8, "newTimer_193", "newTimer_630"},
      {"11", "A02_ES_35", "B02_ENG_35", 22, 2000, 2000, 0, 0.8, "newTimer_116", "newTimer_157"},
      {"12", "A02_ES_03", "B02_ENG_03", 24, 2000, 2000, 0, 0.8, "newTimer_150", "newTimer_658"},
      {"13", "A02_ES_10", "B02_ENG_10", 20, 2000, 2000, 0, 1, "newTimer_158", "newTimer_160"},
      {"14", "A02_ES_banjo", "B02_ENG_banjo", 23, 2000, 2000, 0, 0.8, "newTimer_629",
       "newTimer_632"},
      {"15", "A02_ES_12", "B02_ENG_12", 21, 2000, 2000, 0, 0.8, "newTimer_636", "newTimer_165"},
      {"16", "A02_ES_05", "B02_ENG_05", 19, 2000, 2000, 1, 0.8, "newTimer_676", "newTimer_666"},
      {"17", "A02_ES_08", "B02_ENG_08", 26, 2000, 2000, 0, 0.8, "newTimer_593", "newTimer_693"},
      {"18", "A02_ES_14", "B02_ENG_14", 27, 2000, 2000, 1, 0.8, "newTimer_072", "newTimer_231"},
      {"19", "A02_ES_15", "B02_ENG_15", 28, 2000, 2000, 0, 0.8, "newTimer_765", "newTimer_765"},
      {"20", "A02_ES_39", "B02_ENG_39", 12, 2000, 2000, 1, 0.8, "newTimer_490", "newTimer_304"},
      {"21", "A02_ES_38", "B02_ENG_38", 14, 2000, 2000, 0, 0.8, "newTimer_054", "newTimer_839"},
      {"22", "A02_ES_33", "B02_ENG_33", 13, 2000, 2000, 1, 0.8, "newTimer_550", "newTimer_377"},
      {"23", "A02_ES_triangulo", "B02_ENG_triangle", 16, 2000, 2000, 0, 0.8, "newTimer_011",
       "newTimer_918"},
      {"24", "A02_ES_maracas", "B02_ENG_maracas", 15, 2000, 2000, 0, 0.8, "newTimer_531",
       "newTimer_455"},
  };
}

}  // namespace

// Built at the first call and kept until the program ends, so references into it stay valid.
const std::vector<SpokenName>& spokenNames() {
  static const std::vector<SpokenName> all = spokenNameTable();
  return all;
}

// Compares the number as text, so "01" is found and "1" is not; an unknown number throws.
const SpokenName& spokenName(const std::string& number) {
  for (const auto& n : spokenNames())
    if (n.number == number) return n;
  throw std::out_of_range("no spoken name for instrument \"" + number + "\"");
}

// Cuts a file stem to the key its sound is stored under. "B02_ENG_triangle" has 16 characters and
// becomes "B02_ENG_triangl"; "B02_ENG_maracas" has exactly 15 and stays whole, as shorter stems
// do. Two stems alike in their first 15 characters would get the same key.
std::string spokenNameKey(const std::string& fileStem) {
  return fileStem.substr(0, kSoundKeyLength);
}

// Filled on the first call and then kept. It copies the slot constants above, which are set up at
// program start, so that first call must not come from another file's static initializer.
const std::vector<FamilyPage>& familyPageTable() {
  static const std::vector<FamilyPage> all = table();
  return all;
}

// Builds one page by walking its two lists in order. An exception from a lookup passes through, so
// a caller gets a whole page or none.
folio::PageData familyPage(const FamilyPage& p) {
  folio::PageData page{.number = p.number, .layers = {}, .events = {}};
  for (const Slot& slot : p.layers) page.layers.push_back(layerOf(p, slot));
  for (const Slot& slot : p.events) page.events.push_back(eventOf(p, slot));
  return page;
}

// Gives the pages in the order of the table: 23, 26, 27, 30, 31, 32. The page number travels in
// each result, since its position in the list does not tell it.
std::vector<folio::PageData> familyPages() {
  std::vector<folio::PageData> pages;
  for (const auto& p : familyPageTable()) pages.push_back(familyPage(p));
  return pages;
}

}  // namespace book
