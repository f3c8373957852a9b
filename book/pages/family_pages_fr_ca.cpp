/*
 * Builds the six French and Catalan family pages by joining three constant tables: one per
 * language for the furniture, one per family for the instruments, one row per page for what is
 * left. A page row picks its language and family, and the builder turns the three into a layer
 * list and then an event list. Both lists take their names from the same helpers, so a button and
 * the event that answers it cannot drift apart. The order within each list is part of the data and
 * passes into the page unchanged. The language and family tables are built on first use and then
 * shared by reference.
 */
#include "book/pages/family_pages_fr_ca.h"

#include <stdexcept>
#include <string>

#include "book/build.h"
#include "book/library/furniture.h"
#include "book/pages/pages.h"

namespace book::frca {

namespace {

using engine::Sequence;

// The page the close button leads to on all six pages; the back button goes to the language's own
// overview page instead.
constexpr int kCover = 1;
constexpr Family W = Family::Wind, S = Family::Strings, P = Family::Percussion;
// Left to right as tabX() places them. The builder walks this array twice, so the tab layers and
// the tab events keep the same family order.
constexpr Family kFamilies[] = {W, S, P};

// ---- The two languages ----------------------------------------------------------------------

constexpr double kTitleX = 927, kTitleWidth = 1036, kTitleHeight = 170;

// The titles share one size and x. Only the picture and y vary, so a change to the constants above
// moves the titles of both languages.
folio::Layer title(const std::string& object, const std::string& file, double y) {
  return image(object,
               {.file = file, .width = kTitleWidth, .height = kTitleHeight, .x = kTitleX, .y = y});
}

// The page numbers here are the jump targets of the buttons, while rows() holds the numbers the
// pages are given. The two must agree: wind is 47 here and page 47 is the French wind row. A
// number changed in one place only would send a tab to another page.
LanguageData french() {
  return {.language = Language::French,
          .overview = 51,
          .bingo = 50,
          .wind = 47,
          .strings = 48,
          .percussion = 49,
          .tabs = {{W, {"vent_FrCA", "vent_frca.png"}},
                   {S, {"CORDA_FR", "corda_fr.png"}},
                   {P, {"percuss_ENFR", "percuss_enfr.png"}}},
          .bingoButton = {"joue_FR", "joue_fr.png"},
          .tabY = 1436,
          .bingoY = 1407,
          .lowerTitle = title("instruments_FRC", "instruments_frc.png", 1343),
          .topTitle = title("instruments_FR", "instruments_fr.png", 1343)};
}

// Everything 3 px higher than in French.
LanguageData catalan() {
  // The 3 px show in three values: tabs at 1433 against 1436, bingo at 1404 against 1407, title at
  // 1340 against 1343. The marker's y is not among them; it comes from the page rows and is 1394
  // in both languages. There is no lower title here, and the picture French uses for its lower one
  // serves as the top title.
  return {.language = Language::Catalan,
          .overview = 57,
          .bingo = 56,
          .wind = 53,
          .strings = 54,
          .percussion = 55,
          .tabs = {{W, {"vent_FrCA", "vent_frca.png"}},
                   {S, {"CORDA_ITCAPT", "corda_itcapt.png"}},
                   {P, {"PERCUSS_CA", "percuss_ca.png"}}},
          .bingoButton = {"juga_CA", "juga_ca.png"},
          .tabY = 1433,
          .bingoY = 1404,
          .lowerTitle = std::nullopt,
          .topTitle = title("instruments_FRC", "instruments_frc.png", 1340)};
}

// ---- The three families -------------------------------------------------------------------

Sequence idle(int loops = 1, bool bounce = false) {
  // The resting state, a sequence of a single frame. Wind is the only family that changes the
  // defaults, for 01, 02 and 04.
  return {"default", 1, 1, 1000, loops, bounce};
}

// The name matters beyond this table: tapSequence() reads it back, so a tap event asks for exactly
// the sequence the sprite was given.
Sequence tap(const std::string& name, int count, double ms, int loops = 1, bool bounce = false) {
  return {name, 1, count, ms, loops, bounce};
}

// The file name follows from the object name, "sinviento" giving "sinviento.jpg", so renaming the
// object also changes which picture is loaded.
folio::Layer painting(const std::string& object, double width, double height, folio::Point c) {
  return image(object,
               {.file = object + ".jpg", .width = width, .height = height, .x = c.x, .y = c.y});
}

// The sprite list puts 08 before 07 and the sound list has an order of its own; both go into the
// page as they stand. Each number in the taps needs an entry among the sprites, or building the
// page throws. All wind taps start the sound before the sequence.
FamilyData wind() {
  return {.family = W,
          .whiteBackground = true,
          .painting = painting("sinviento", 2310, 1794, {1026, 769}),
          .sprites = {{.number = "01", .idle = idle(1, true), .tap = tap("recoder", 8, 2000)},
                      {.number = "02", .idle = idle(0), .tap = tap("flute", 7, 2000)},
                      {.number = "03", .idle = idle(), .tap = tap("fagot", 7, 2000, 2)},
                      {.number = "04", .idle = idle(0), .tap = tap("trumpet", 7, 2000)},
                      {.number = "05", .idle = idle(), .tap = tap("sax", 6, 3000)},
                      {.number = "06", .idle = idle(), .tap = tap("horn", 7, 2000)},
                      {.number = "08", .idle = idle(), .tap = tap("trombone", 5, 2000)},
                      // The tuba stands 3 px right of and below its place elsewhere.
                      {.number = "07",
                       .idle = idle(),
                       .tap = tap("tuba", 3, 1000, 2, true),
                       .centre = folio::Point{431, 208}}},
          .sounds = {"03", "02", "01", "05", "08", "04", "07", "06"},
          .bindings = {"01", "02", "03", "04", "05", "06", "07", "08"},
          .taps = {{"01", true, 0, 0.8},
                   {"02", true, 0, 0.8},
                   {"03", true, 0, 0.8},
                   {"04", true, 0, 0.8},
                   {"05", true, 0, 0.8},
                   {"06", true, 0, 0.8},
                   {"07", true, 1, 0.8},
                   {"08", true, 0, 0.8}}};
}

// The strings pages' piano shows the five cells of its sheet in another order than elsewhere.
std::vector<engine::FrameRect> pianoFrames() {
  // The cells lie in one column, each 685 high with 2 px between them, hence the step of 687: cell
  // 1 starts at y 1, cell 2 at 688, cell 5 at 2749. Cells 1 and 2 come round again before cell 5,
  // so the five cells make seven frames.
  std::vector<engine::FrameRect> frames;
  for (int cell : {1, 2, 3, 4, 1, 2, 5}) frames.push_back({1, 1 + (cell - 1) * 687, 762, 685});
  return frames;
}

// Three instruments stand apart here. 14 has its own tap action and is the only one to start its
// sound before its sequence; 13 is streamed and plays at full volume; 16 plays its sound twice.
FamilyData strings() {
  return {.family = S,
          .whiteBackground = true,
          .painting = painting("sincuerda", 2280, 1764, {1026, 769}),
          .sprites = {{.number = "09", .idle = idle(), .tap = tap("guitarsblues", 7, 2000, 2)},
                      {.number = "10", .idle = idle(), .tap = tap("violin", 6, 2000)},
                      {.number = "11", .idle = idle(), .tap = tap("viola", 8, 2000)},
                      {.number = "12", .idle = idle(), .tap = tap("cello", 8, 3000)},
                      {.number = "13", .idle = idle(), .tap = tap("dbass", 6, 2000)},
                      {.number = "14", .idle = idle(), .tap = tap("banjo", 6, 2000)},
                      {.number = "15",
                       .idle = idle(),
                       .tap = tap("piano", 6, 3000),
                       .frames = pianoFrames()},
                      {.number = "16", .idle = idle(), .tap = tap("harpsi", 7, 3000)}},
          .sounds = {"14", "09", "12", "15", "11", "10", "16", "13"},
          .bindings = {"09", "10", "11", "12", "13", "14", "15", "16"},
          .tapActions = {{"14", "but_14_banjo"}},
          .streamedSounds = {"13"},
          .taps = {{"09", false, 0, 0.8},
                   {"10", false, 0, 0.8},
                   {"11", false, 0, 0.8},
                   {"12", false, 0, 0.8},
                   {"13", false, 0, 1},
                   {"14", true, 0, 0.8},
                   {"15", false, 0, 0.8},
                   {"16", false, 1, 0.8}}};
}

// The bassoon's sound is loaded here too, though no tap plays it.
FamilyData percussion() {
  // 22 keeps the library sprite, so its idle and tap sequences stay empty and must not be read;
  // spriteData() and tapSequence() both check the flag first. The bindings list 24 before 23 while
  // the taps run in number order, which works because the two lists are read separately.
  return {.family = P,
          .whiteBackground = false,  // the painting covers the page
          .painting = painting("sinpercuss", 2286, 1771, {1026, 768}),
          .sprites = {{.number = "17", .idle = idle(), .tap = tap("drums", 4, 2000)},
                      {.number = "18", .idle = idle(), .tap = tap("clave", 6, 2000)},
                      {.number = "19", .idle = idle(), .tap = tap("udu", 6, 2000)},
                      {.number = "20", .idle = idle(), .tap = tap("cymbals", 4, 1500, 2)},
                      {.number = "21", .idle = idle(), .tap = tap("kettledr", 6, 2000)},
                      {.number = "22", .library = true},
                      {.number = "23", .idle = idle(), .tap = tap("triangle", 6, 2000)},
                      {.number = "24", .idle = idle(), .tap = tap("maracas", 6, 2000)}},
          .sounds = {"22", "18", "20", "24", "03", "17", "21", "23", "19"},
          .bindings = {"17", "18", "19", "20", "21", "22", "24", "23"},
          .taps = {{"17", false, 0, 0.8},
                   {"18", false, 1, 0.8},
                   {"19", false, 0, 0.8},
                   {"20", false, 1, 0.8},
                   {"21", false, 0, 0.8},
                   {"22", false, 1, 0.8},
                   {"23", false, 0, 0.8},
                   {"24", false, 0, 0.8}}};
}

// ---- The six pages --------------------------------------------------------------------------

std::vector<PageRow> rows() {
  // Each row names the two other families in its tab actions and leaves out its own, whose tab is
  // a plain picture. Actions are spelled out because they do not follow from the target: bingo is
  // "but_gobingo" on page 53 and "but_gojuga" on page 54, though both lead to page 56. The
  // marker's x lies within 3 px of the page's own tab, for example 589 against 588 for wind.
  return {
      {.number = 47,
       .language = Language::French,
       .family = W,
       .barWidth = 2341,
       .closeAction = "but_home",
       .tabActions = {{S, "but_gocordes"}, {P, "but_gopercuss"}},
       .bingoAction = "but_gobingo",
       .marker = {589, 1394}},
      {.number = 48,
       .language = Language::French,
       .family = S,
       .barWidth = 2315,
       .closeAction = "but_home",
       .tabActions = {{W, "but_govent"}, {P, "but_gopercuss"}},
       .bingoAction = "but_gobingo",
       .marker = {922, 1394}},
      {.number = 49,
       .language = Language::French,
       .family = P,
       .barWidth = 2335,
       .closeAction = "but_gohome",
       .tabActions = {{W, "but_govent"}, {S, "but_gocordes"}},
       .bingoAction = "but_gobingo",
       .marker = {1261, 1394}},
      {.number = 53,
       .language = Language::Catalan,
       .family = W,
       .barWidth = 2341,
       .closeAction = "but_home",
       .tabActions = {{S, "but_gocorda"}, {P, "but_gopercuss"}},
       .bingoAction = "but_gobingo",
       .marker = {589, 1394}},
      {.number = 54,
       .language = Language::Catalan,
       .family = S,
       .barWidth = 2315,
       .closeAction = "but_home",
       .tabActions = {{W, "but_govent"}, {P, "but_gopercuss"}},
       .bingoAction = "but_gojuga",
       .marker = {925, 1394}},
      {.number = 55,
       .language = Language::Catalan,
       .family = P,
       .barWidth = 2335,
       .closeAction = "but_gohome",
       .tabActions = {{W, "but_govent"}, {S, "but_gocprda"}},
       .bingoAction = "but_gobingo",
       .marker = {1261, 1394}},
  };
}

// ---- The builder --------------------------------------------------------------------------

double tabX(Family family) {
  switch (family) {
    case Family::Wind:
      return 588;
    case Family::Strings:
      return 922;
    case Family::Percussion:
      return 1261;
  }
  // The switch has no default, so a compiler can warn when a family is added without a case; the
  // throw catches a value outside the enum at run time.
  throw std::logic_error("unknown instrument family");
}

const LanguageData::Picture& tabPicture(const LanguageData& lang, Family family) {
  // Bound by reference because the function returns a reference into the table; a copy in the loop
  // would be gone by the time the caller used it.
  for (const auto& [f, picture] : lang.tabs)
    if (f == family) return picture;
  throw std::logic_error("a language without a tab for a family");
}

// Used for the button and for the plain picture alike, so a tab keeps its size and place whether
// or not it is the page's own.
folio::ImageLayer tabImage(const LanguageData& lang, Family family) {
  return {.file = tabPicture(lang, family).file,
          .width = 298,
          .height = 176,
          .x = tabX(family),
          .y = lang.tabY};
}

// A control with the page it leads to.
struct Control {
  // Its name also becomes the name of the event in goTo(), so the layer and the jump must come
  // from the same control.
  folio::Layer layer;
  int target = 0;
};

// Gives the page number of a family in one language, not a page; the overload taking a row builds
// the page itself.
int familyPage(const LanguageData& lang, Family family) {
  switch (family) {
    case Family::Wind:
      return lang.wind;
    case Family::Strings:
      return lang.strings;
    case Family::Percussion:
      return lang.percussion;
  }
  throw std::logic_error("unknown instrument family");
}

// The tab of another family: a button to that family's page of the same language.
Control tabButton(const PageRow& row, const LanguageData& lang, Family family) {
  // Called once for the layer and again for the event. It depends on its arguments alone, so both
  // calls give the same name and target. Asking for the page's own family throws, since the row
  // has no action for it.
  for (const auto& [f, action] : row.tabActions)
    if (f == family)
      return {button(tabPicture(lang, family).object, action,
                     {.image = tabImage(lang, family), .taps = 1}),
              familyPage(lang, family)};
  throw std::logic_error("family page " + std::to_string(row.number) + " has no such tab");
}

// The page's own family tab: the same picture, taking no taps.
folio::Layer ownTab(const LanguageData& lang, Family family) {
  return image(tabPicture(lang, family).object, tabImage(lang, family));
}

// Size and x are common to both languages; picture, height on the page and target come from the
// language, the action from the row.
Control bingoButton(const PageRow& row, const LanguageData& lang) {
  return {button(lang.bingoButton.object, row.bingoAction,
                 {.image = {.file = lang.bingoButton.file,
                            .width = 454,
                            .height = 234,
                            .x = 1768,
                            .y = lang.bingoY},
                  .taps = 1}),
          lang.bingo};
}

folio::SpriteLayer spriteData(const FamilySprite& v) {
  // A copy, so the changes below stay on this page and leave the shared instrument as it was.
  folio::SpriteLayer s = instrument(v.number).sprite;
  // Must come before the sequences are replaced: a library entry carries empty ones, which would
  // wipe out the instrument's own.
  if (v.library) return s;
  s.sequences = {v.idle, v.tap};
  if (!v.frames.empty()) s.frames = v.frames;
  // Only the centre moves, the sprite's size stays. The tuba is the one instrument that uses this,
  // at 431, 208.
  if (v.centre) {
    s.x = v.centre->x;
    s.y = v.centre->y;
  }
  return s;
}

// The reference points into the family table, so it is valid as long as that table is. An unknown
// number throws rather than giving an empty sprite.
const FamilySprite& spriteOf(const FamilyData& family, const std::string& number) {
  for (const auto& s : family.sprites)
    if (s.number == number) return s;
  throw std::out_of_range("no family sprite for instrument " + number);
}

std::string tapSequence(const FamilyData& family, const std::string& number) {
  const FamilySprite& s = spriteOf(family, number);
  return s.library ? instrument(number).tapSequence : s.tap.name;
}

// The family's own action wins over the instrument's: 14 gives "but_14_banjo", the other strings
// fall through to the library. The binding layer and the tap event both ask here, which keeps
// their names in step.
std::string tapAction(const FamilyData& family, const Instrument& i) {
  for (const auto& [number, action] : family.tapActions)
    if (number == i.number) return action;
  return i.tapAction;
}

folio::Layer soundOf(const FamilyData& family, const Instrument& i) {
  folio::Layer layer = instrumentSound(i);
  // Works on the local copy of the layer, so only this page streams the sound. std::get throws if
  // the layer holds anything but a sound.
  for (const auto& n : family.streamedSounds)
    if (n == i.number) std::get<folio::SoundLayer>(layer.data).stream = true;
  return layer;
}

// No effect, delay or duration: the page changes at once.
folio::EventCommand goTo(const Control& control) {
  return {.name = control.layer.name,
          .actions = {
              folio::GotoPage{.page = control.target, .effect = "", .delayMs = 0, .timeMs = 0}}};
}

// Joins the library's object, sound key and channel with the family's loops, volume and order. The
// event is named after the object and its action, so for 14 it ends in "_button_but_14_banjo".
folio::EventCommand tapCommand(const FamilyData& family, const Tap& t) {
  const Instrument& i = instrument(t.number);
  const folio::Action sequence = folio::PlaySprite{i.object, tapSequence(family, t.number)};
  const folio::Action sound = folio::PlayAudio{.sound = i.soundKey,
                                               .channel = i.channel,
                                               .keepChannel = false,
                                               .delayMs = 0,
                                               .loops = t.loops,
                                               .volume = t.volume,
                                               .timerName = ""};
  const std::string event = i.object + "_button_" + tapAction(family, i);
  // Both actions have no delay, so the order in the list is all that soundFirst changes.
  if (t.soundFirst) return {.name = event, .actions = {sound, sequence}};
  return {.name = event, .actions = {sequence, sound}};
}

}  // namespace

const LanguageData& languageData(Language language) {
  // Built on the first call and kept for the whole run, so the references handed out stay valid.
  // Any value other than French gives the Catalan table.
  static const LanguageData fr = french(), ca = catalan();
  return language == Language::French ? fr : ca;
}

const FamilyData& familyData(Family family) {
  // The first call builds all three families, whichever one is asked for.
  static const FamilyData w = wind(), s = strings(), p = percussion();
  switch (family) {
    case Family::Wind:
      return w;
    case Family::Strings:
      return s;
    case Family::Percussion:
      return p;
  }
  throw std::logic_error("unknown instrument family");
}

const std::vector<PageRow>& pageRows() {
  static const std::vector<PageRow> all = rows();
  return all;
}

// Layers are listed from back to front, followed by the sounds and bindings, which have no place
// on the painting. Events come in another order: close, the eight taps, back, the two tabs, bingo.
folio::PageData familyPage(const PageRow& row) {
  const LanguageData& lang = languageData(row.language);
  const FamilyData& family = familyData(row.family);
  const Control close{closeButton(row.closeAction), kCover};
  const Control back{backButton("but_gotodos"), lang.overview};
  const Control bingo = bingoButton(row, lang);

  folio::PageData page{.number = row.number, .layers = {}, .events = {}};
  auto& layers = page.layers;
  // Has to go in first, under the painting; percussion goes without it because its painting fills
  // the page.
  if (family.whiteBackground) layers.push_back(whiteBackground());
  layers.push_back(family.painting);
  for (const auto& s : family.sprites)
    layers.push_back(instrumentSprite(instrument(s.number), spriteData(s)));
  layers.push_back(close.layer);
  layers.push_back(blueBar(row.barWidth));
  layers.push_back(back.layer);
  // Before the tabs so that they cover it, while the top title is added after the marker. French
  // has both, Catalan only the top one.
  if (lang.lowerTitle) layers.push_back(*lang.lowerTitle);
  // The own tab takes its turn in the fixed family order instead of going first or last, so the
  // tab layers run wind, strings, percussion on each page.
  for (Family f : kFamilies)
    layers.push_back(f == row.family ? ownTab(lang, f) : tabButton(row, lang, f).layer);
  layers.push_back(bingo.layer);
  layers.push_back(bingoMarker(row.marker));
  layers.push_back(lang.topTitle);
  for (auto n : family.sounds) layers.push_back(soundOf(family, instrument(n)));
  for (auto n : family.bindings) {
    const Instrument& i = instrument(n);
    layers.push_back(binding(i.object, tapAction(family, i), 1));
  }

  auto& events = page.events;
  events.push_back(goTo(close));
  for (const Tap& t : family.taps) events.push_back(tapCommand(family, t));
  events.push_back(goTo(back));
  // Skips the page's own family, which has no button and for which tabButton() would throw.
  for (Family f : kFamilies)
    if (f != row.family) events.push_back(goTo(tabButton(row, lang, f)));
  events.push_back(goTo(bingo));
  return page;
}

}  // namespace book::frca

namespace book {

std::vector<folio::PageData> frenchCatalanFamilyPages() {
  std::vector<folio::PageData> pages;
  // The qualifier is needed: book has a familyPage() of its own for the pages with spoken names,
  // taking a different row type. Pages come out in row order, 47, 48, 49, 53, 54, 55.
  for (const auto& row : frca::pageRows()) pages.push_back(frca::familyPage(row));
  return pages;
}

}  // namespace book
