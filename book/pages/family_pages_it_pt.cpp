/*
 * Turns three static tables, of languages, families and pages, into finished page data: a list of
 * layers and a list of event commands. A page row names its language and its family; the builder
 * looks both up and passes the three rows through its helpers as one bundle. Layers are appended
 * in a fixed sequence, with the middle of the bar following the row's own slots, and the commands
 * come after them in the row's event order. A command refers to its control by name, so the same
 * helpers make a control for both lists. A missing language, family, tab or instrument row throws
 * and stops the building.
 */
#include "book/pages/family_pages_it_pt.h"

#include <stdexcept>
#include <utility>

#include "book/build.h"
#include "book/library/furniture.h"
#include "book/pages/pages.h"

namespace book::family_it_pt {

namespace {

using engine::Sequence;
using Kind = Slot::Kind;

// Target of the close button on all six pages; back, bingo and the tabs take their target from the
// language row instead.
constexpr int kCover = 1;
// All six tab pictures have this one size, which is why a tab row carries a centre but no width or
// height.
constexpr double kTabWidth = 298, kTabHeight = 176;
constexpr Family W = Family::Wind, S = Family::Strings, P = Family::Percussion;

// ---- Languages ----------------------------------------------------------------------------

std::vector<Language> languageTable() {
  // The three tabs of a language stand at one height, so moving a row of tabs means changing one
  // number here.
  constexpr double itY = 1435, ptY = 1436;
  return {
      {.code = "IT",
       .overview = 39,
       .bingo = 38,
       .wind = 35,
       .strings = 36,
       .percussion = 37,
       .tabs = {{W, "FIATO_IT_copia", "fiato_it_copia.png", "but_gofiato", {586, itY}},
                {S, "CORDA_IT", "corda_it.png", "but_gocorda", {920, itY}},
                {P, "PERCUSS_IT", "percuss_it.png", "but_gopercuss", {1259, itY}}},
       .bingoObject = "GIOCA_BINGO",
       .bingoFile = "gioca_bingo.png",
       .bingoCentre = {1768, 1406},
       .titleObject = "STRUMENTI_IT",
       .titleFile = "strumenti_it.png",
       .titleWidth = 1006,
       .titleHeight = 152,
       .titleCentre = {933, 1348}},
      {.code = "PT",
       .overview = 45,
       .bingo = 44,
       .wind = 41,
       .strings = 42,
       .percussion = 43,
       .tabs = {{W, "vent_PTCA", "vent_ptca.png", "but_govento", {591, ptY}},
                {S, "CORDA_ITCAPT", "corda_itcapt.png", "but_gocorda", {925, ptY}},
                {P, "PERCUSS_PT", "percuss_pt.png", "but_gopercuss", {1264, ptY}}},
       .bingoObject = "joga_PT",
       .bingoFile = "joga_pt.png",
       .bingoCentre = {1765, 1407},
       .titleObject = "STRUMENTIpt",
       .titleFile = "strumentipt.png",
       .titleWidth = 1118,
       .titleHeight = 176,
       .titleCentre = {930, 1339}},
  };
}

// ---- Families -----------------------------------------------------------------------------

Sequence idle(int loops, bool bounce = false) {
  // A single frame, the first, so the sprite stands still whatever loops and bounce say; the
  // tables still set them per instrument.
  return {"default", 1, 1, 1000, loops, bounce};
}

// Starts at frame 1 and runs over count frames, so tap("tuba", 3, ...) covers frames 1 to 3. The
// name is read back from the sprite row when the tap command is built, so it is spelled in one
// place.
Sequence tap(const std::string& name, int count, double ms, int loops, bool bounce = false) {
  return {name, 1, count, ms, loops, bounce};
}

// The family pages' piano shows its cells in another order than the instrument's own.
std::vector<engine::FrameRect> familyPianoFrames() {
  // Five cells of 762 by 685 in one column. Their tops lie 687 apart (1, 688, 1375, 2062, 2749),
  // which leaves two pixels between neighbours.
  const std::vector<engine::FrameRect> cells = {{1, 1, 762, 685},
                                                {1, 688, 762, 685},
                                                {1, 1375, 762, 685},
                                                {1, 2062, 762, 685},
                                                {1, 2749, 762, 685}};
  // Seven frames come out of five cells, because cells 1 and 2 are used twice. The piano's tap
  // sequence has 6 frames and so shows cells 1, 2, 3, 4, 1, 2; cell 5 is the seventh frame and
  // stays out of it.
  std::vector<engine::FrameRect> frames;
  // The list counts cells from 1 and the vector from 0, hence the subtraction below. A number
  // outside 1 to 5 throws from at().
  for (int cell : {1, 2, 3, 4, 1, 2, 5})
    frames.push_back(cells.at(static_cast<std::size_t>(cell - 1)));
  return frames;
}

// The object name doubles as the file name, so "sinviento" loads sinviento.jpg. The paintings
// differ in size but share one centre.
folio::Layer painting(const std::string& object, double width, double height) {
  return image(object,
               {.file = object + ".jpg", .width = width, .height = height, .x = 1026, .y = 769});
}

// The orders in a family row are independent: sprites sets the order of the pictures, sounds that
// of the sound layers, and bindings that of both the tap bindings and the tap commands. Each
// number in bindings needs a row in sprites and in taps, or building the page throws. The order of
// the rows in taps has no effect, since they are searched by number.
std::vector<FamilyData> familyTable() {
  return {
      {.family = W,
       .painting = painting("sinviento", 2310, 1794),
       .sprites = {{.number = "01", .idle = idle(1, true), .tap = tap("recoder", 8, 2000, 1)},
                   {.number = "02", .idle = idle(0), .tap = tap("flute", 7, 2000, 1)},
                   {.number = "03", .idle = idle(1), .tap = tap("fagot", 7, 2000, 2)},
                   {.number = "04", .idle = idle(0), .tap = tap("trumpet", 7, 2000, 1)},
                   {.number = "05", .idle = idle(1), .tap = tap("sax", 6, 3000, 1)},
                   {.number = "06", .idle = idle(1), .tap = tap("horn", 7, 2000, 1)},
                   {.number = "08", .idle = idle(1), .tap = tap("trombone", 5, 2000, 1)},
                   // The tuba stands three pixels off the instrument's own place.
                   {.number = "07",
                    .idle = idle(1),
                    .tap = tap("tuba", 3, 1000, 2, true),
                    .moved = true,
                    .centre = {431, 208}}},
       .sounds = {"03", "02", "01", "05", "08", "04", "07", "06"},
       .bindings = {"01", "02", "03", "04", "05", "06", "07", "08"},
       .taps = {{"01", 0, 0.8, true},
                {"02", 0, 0.8, true},
                {"03", 0, 0.8, true},
                {"04", 0, 0.8, true},
                {"05", 0, 0.8, true},
                {"06", 0, 0.8, true},
                {"07", 1, 0.8, true},
                {"08", 0, 0.8, true}},
       .closeAction = "but_home",
       .barWidth = 2341},
      {.family = S,
       .painting = painting("sincuerda", 2280, 1764),
       // Every tap sequence stops short of the sheet's last frame.
       .sprites = {{.number = "09", .idle = idle(1), .tap = tap("guitarsblues", 7, 2000, 2)},
                   {.number = "10", .idle = idle(1), .tap = tap("violin", 6, 2000, 1)},
                   {.number = "11", .idle = idle(1), .tap = tap("viola", 8, 2000, 1)},
                   {.number = "12", .idle = idle(1), .tap = tap("cello", 8, 3000, 1)},
                   {.number = "13", .idle = idle(1), .tap = tap("dbass", 6, 2000, 1)},
                   {.number = "14", .idle = idle(1), .tap = tap("banjo", 6, 2000, 1)},
                   {.number = "15",
                    .idle = idle(1),
                    .tap = tap("piano", 6, 3000, 1),
                    .frames = familyPianoFrames()},
                   {.number = "16", .idle = idle(1), .tap = tap("harpsi", 7, 3000, 1)}},
       .sounds = {"14", "09", "12", "15", "11", "10", "16", "13"},
       .bindings = {"09", "10", "11", "12", "13", "14", "15", "16"},
       .taps = {{"09", 0, 0.8, false},
                {"10", 0, 0.8, false},
                {"11", 0, 0.8, false},
                {"12", 0, 0.8, false},
                {"13", 0, 1, false},
                {"14", 0, 0.8, true},
                {"15", 0, 0.8, false},
                {"16", 1, 0.8, false}},
       .tapActions = {{"14", "but_14_banjo"}},
       .streamedSounds = {"13"},
       .closeAction = "but_home",
       .barWidth = 2315},
      {.family = P,
       .painting = painting("sinpercuss", 2286, 1774),
       .sprites = {{.number = "17", .idle = idle(1), .tap = tap("drums", 4, 2000, 1)},
                   {.number = "18", .idle = idle(1), .tap = tap("clave", 6, 2000, 1)},
                   {.number = "19", .idle = idle(1), .tap = tap("udu", 6, 2000, 1)},
                   {.number = "20", .idle = idle(1), .tap = tap("cymbals", 4, 1500, 2)},
                   {.number = "21", .idle = idle(1), .tap = tap("kettledr", 6, 2000, 1)},
                   // The only tap sequence that runs the whole strip.
                   {.number = "22", .idle = idle(1), .tap = tap("pandeiro", 8, 3000, 1)},
                   {.number = "23", .idle = idle(1), .tap = tap("triangle", 6, 2000, 1)},
                   {.number = "24", .idle = idle(1), .tap = tap("maracas", 6, 2000, 1)}},
       .sounds = {"22", "18", "20", "24", "17", "21", "23", "19"},
       .bindings = {"17", "18", "19", "20", "21", "22", "24", "23"},
       .taps = {{"17", 0, 0.8, false},
                {"18", 1, 0.8, false},
                {"19", 0, 0.8, false},
                {"20", 1, 0.8, false},
                {"21", 0, 0.8, false},
                {"22", 1, 0.8, false},
                {"23", 0, 0.8, false},
                {"24", 0, 0.8, false}},
       .closeAction = "but_gohome",
       .barWidth = 2335},
  };
}

// ---- Pages --------------------------------------------------------------------------------

const Slot kClose{Kind::Close}, kBack{Kind::Back}, kBingo{Kind::Bingo}, kOwnTab{Kind::OwnTab},
    kMarker{Kind::Marker}, kTitle{Kind::Title}, kInstruments{Kind::Instruments};

// The family matters for this kind of slot alone. The constants above leave it at its default, and
// the own tab takes its family from the page row.
Slot tabTo(Family family) {
  return {Kind::Tab, family};
}

// The marker sits over the page's own family tab.
constexpr folio::Point kWindMarker{589, 1394}, kStringsMarker{925, 1394};

// The order within bar is the order in which its layers are added, so on page 37 the marker comes
// after the title while on the other pages it comes before. Fields left out keep their defaults.
// Page 41 departs from the shared rows twice: its bar is 2339 wide instead of the family's 2341,
// and its strings tab uses "but_gocuerda" instead of "but_gocorda".
std::vector<PageRow> pageTable() {
  return {
      {.number = 35,
       .language = "IT",
       .family = W,
       .marker = kWindMarker,
       .bar = {kBingo, kOwnTab, kMarker, tabTo(S), tabTo(P), kTitle},
       .events = {kClose, kBack, tabTo(S), tabTo(P), kBingo, kInstruments}},
      {.number = 36,
       .language = "IT",
       .family = S,
       .marker = kStringsMarker,
       .bar = {kBingo, tabTo(W), kOwnTab, kMarker, tabTo(P), kTitle},
       .events = {kClose, kBack, tabTo(W), tabTo(P), kBingo, kInstruments}},
      {.number = 37,
       .language = "IT",
       .family = P,
       .background = false,
       .marker = {1259, 1394},
       .bar = {kBingo, tabTo(W), tabTo(S), kOwnTab, kTitle, kMarker},
       .events = {kClose, kBack, tabTo(W), tabTo(S), kBingo, kInstruments}},
      {.number = 41,
       .language = "PT",
       .family = W,
       .barWidth = 2339,
       .marker = kWindMarker,
       .bar = {tabTo(P), tabTo(S), kOwnTab, kMarker, kBingo, kTitle},
       .events = {kClose, kBack, tabTo(S), tabTo(P), kBingo, kInstruments},
       .tabActions = {{S, "but_gocuerda"}}},
      {.number = 42,
       .language = "PT",
       .family = S,
       .marker = kStringsMarker,
       .bar = {tabTo(P), kOwnTab, tabTo(W), kMarker, kBingo, kTitle},
       .events = {kClose, kInstruments, kBack, kBingo, tabTo(W), tabTo(P)}},
      {.number = 43,
       .language = "PT",
       .family = P,
       .marker = {1269, 1394},
       .bar = {kOwnTab, tabTo(S), tabTo(W), kMarker, kBingo, kTitle},
       .events = {kClose, kInstruments, kBack, tabTo(S), tabTo(W), kBingo}},
  };
}

// ---- The builder --------------------------------------------------------------------------

const Language& languageOf(const PageRow& row) {
  // The code must match exactly. The result refers into the static table, so it stays valid after
  // the return, and PageParts relies on that.
  for (const auto& l : languages())
    if (l.code == row.language) return l;
  throw std::out_of_range("no family-page language \"" + row.language + "\"");
}

// Like the language lookup, this returns a reference into a static table and never a copy.
const FamilyData& familyOf(Family family) {
  for (const auto& f : families())
    if (f.family == family) return f;
  throw std::logic_error("unknown instrument family");
}

// Serves both sprite rows and tap rows, as it needs nothing but a number member. The result refers
// into rows, so the vector must outlive it; with a duplicate number the first row wins.
template <typename T>
const T& byNumber(const std::vector<T>& rows, const std::string& number) {
  for (const auto& r : rows)
    if (r.number == number) return r;
  throw std::out_of_range("instrument \"" + number + "\" is not of this family");
}

// Gives the page a tab leads to within the same language: strings is 36 for "IT" and 42 for "PT".
int pageOf(const Language& l, Family family) {
  switch (family) {
    case Family::Wind:
      return l.wind;
    case Family::Strings:
      return l.strings;
    case Family::Percussion:
      return l.percussion;
  }
  // Reached when the value matches none of the cases, which each return.
  throw std::logic_error("unknown instrument family");
}

// Searches by family, so the order of the tabs in the language table does not matter.
const Language::Tab& tabOf(const Language& l, Family family) {
  for (const auto& t : l.tabs)
    if (t.family == family) return t;
  throw std::out_of_range("language " + l.code + " has no such tab");
}

// One page's view of its language and family.
struct PageParts {
  // These are references, not copies: the page row belongs to the caller of familyPage and must
  // live until the page is built, while the other two lie in static tables.
  const PageRow& row;
  const Language& language;
  const FamilyData& family;
};

// The page's own entry goes before the language's. On page 41 the strings tab gets "but_gocuerda";
// on page 43, which lists no entry, the same tab gets "but_gocorda".
std::string tabAction(const PageParts& c, Family family) {
  for (const auto& [f, action] : c.row.tabActions)
    if (f == family) return action;
  return tabOf(c.language, family).action;
}

// The family's entry goes before the instrument's own action: 14 gets "but_14_banjo", and the
// other instruments fall back to their row. The binding layer and the tap command both ask here,
// which keeps their names in step.
std::string tapAction(const FamilyData& f, const Instrument& i) {
  for (const auto& [n, action] : f.tapActions)
    if (n == i.number) return action;
  return i.tapAction;
}

// Shared by the tab buttons and the page's own tab, so a tab keeps its size and place whether it
// can be tapped or not.
folio::ImageLayer tabPicture(const Language::Tab& t) {
  return {
      .file = t.file, .width = kTabWidth, .height = kTabHeight, .x = t.centre.x, .y = t.centre.y};
}

// Called once for the layer and again for the command, which needs just the name.
folio::Layer bingoButton(const Language& l) {
  return button(l.bingoObject, "but_gobingo",
                {.image = {.file = l.bingoFile,
                           .width = 454,
                           .height = 234,
                           .x = l.bingoCentre.x,
                           .y = l.bingoCentre.y},
                 .taps = 1});
}

// The action comes from tabAction and not straight from the tab row, so that a page's own action
// name reaches the layer and the command alike.
folio::Layer tabButton(const PageParts& c, Family family) {
  const Language::Tab& t = tabOf(c.language, family);
  return button(t.object, tabAction(c, family), {.image = tabPicture(t), .taps = 1});
}

// A plain picture instead of a button: the page does not lead to itself, and listing this slot
// among the events throws.
folio::Layer ownTab(const PageParts& c) {
  const Language::Tab& t = tabOf(c.language, c.row.family);
  return image(t.object, tabPicture(t));
}

folio::Layer title(const Language& l) {
  return image(l.titleObject, {.file = l.titleFile,
                               .width = l.titleWidth,
                               .height = l.titleHeight,
                               .x = l.titleCentre.x,
                               .y = l.titleCentre.y});
}

folio::Layer spriteOf(const FamilySprite& s) {
  const Instrument& i = instrument(s.number);
  // Works on a copy, so the sequences, frames and centre set below hold for this page and leave
  // the instrument's own row as it was.
  folio::SpriteLayer data = i.sprite;
  // Replaces the whole list of sequences, so none of the instrument's own remain on a family page.
  data.sequences = {s.idle, s.tap};
  if (!s.frames.empty()) data.frames = s.frames;
  // A flag is needed because a centre of 0, 0 could not be told from one left out. The tuba is the
  // one sprite that sets it and goes to 431, 208.
  if (s.moved) {
    data.x = s.centre.x;
    data.y = s.centre.y;
  }
  return instrumentSprite(i, std::move(data));
}

folio::Layer soundOf(const FamilyData& f, const Instrument& i) {
  folio::Layer layer = instrumentSound(i);
  // Changes the local layer, so the sound is a stream on this family's pages alone; among the
  // three families that concerns instrument 13. std::get throws if the layer holds anything but a
  // sound.
  for (const auto& n : f.streamedSounds)
    if (n == i.number) std::get<folio::SoundLayer>(layer.data).stream = true;
  return layer;
}

folio::Layer barLayer(const PageParts& c, const Slot& slot) {
  switch (slot.kind) {
    case Kind::Bingo:
      return bingoButton(c.language);
    case Kind::Tab:
      return tabButton(c, slot.family);
    case Kind::OwnTab:
      return ownTab(c);
    case Kind::Marker:
      return bingoMarker(c.row.marker);
    case Kind::Title:
      return title(c.language);
    // Close, Back and Instruments end here: familyPage adds their layers itself, outside the row's
    // bar list.
    default:
      throw std::logic_error("family page " + std::to_string(c.row.number) +
                             ": a slot that is not on the bar is listed on it");
  }
}

// Takes nothing but the name from the control, so a caller may build a layer just to pass it in
// and let it go.
folio::EventCommand goTo(const folio::Layer& control, int target) {
  return {.name = control.name,
          .actions = {folio::GotoPage{.page = target, .effect = "", .delayMs = 0, .timeMs = 0}}};
}

folio::EventCommand tapCommand(const FamilyData& f, const Instrument& i) {
  // Throws if the family has no tap row for the instrument, and the sprite lookup below does the
  // same for a missing sprite.
  const InstrumentTap& t = byNumber(f.taps, i.number);
  // Reads the sequence name from the same sprite row that spriteOf puts on the page, so the
  // command cannot ask for a sequence the sprite lacks.
  const folio::Action sequence =
      folio::PlaySprite{i.object, byNumber(f.sprites, i.number).tap.name};
  const folio::Action sound = folio::PlayAudio{.sound = i.soundKey,
                                               .channel = i.channel,
                                               .keepChannel = false,
                                               .delayMs = 0,
                                               .loops = t.loops,
                                               .volume = t.volume,
                                               .timerName = ""};
  // Put together by hand, since no button layer is at hand to give its name. It has to agree with
  // the binding that familyPage adds for the same object and action.
  const std::string event = i.object + "_button_" + tapAction(f, i);
  // Both actions belong to one command and just their order differs: sound first for all wind
  // instruments and for 14, sequence first for the rest.
  if (t.soundFirst) return {.name = event, .actions = {sound, sequence}};
  return {.name = event, .actions = {sequence, sound}};
}

// Close, Back, Bingo and Tab add one command each, while Instruments adds one for each binding,
// eight on these pages. Its place in the row's list decides where that whole block goes.
void addEvents(const PageParts& c, const Slot& slot, std::vector<folio::EventCommand>& events) {
  switch (slot.kind) {
    case Kind::Close:
      events.push_back(goTo(closeButton(c.family.closeAction), kCover));
      return;
    case Kind::Back:
      // The action text is the same as for the back button layer in familyPage; change the two
      // together.
      events.push_back(goTo(backButton("but_gotodos"), c.language.overview));
      return;
    case Kind::Bingo:
      events.push_back(goTo(bingoButton(c.language), c.language.bingo));
      return;
    case Kind::Tab:
      events.push_back(goTo(tabButton(c, slot.family), pageOf(c.language, slot.family)));
      return;
    case Kind::Instruments:
      for (auto n : c.family.bindings) events.push_back(tapCommand(c.family, instrument(n)));
      return;
    // OwnTab, Marker and Title are pictures with nothing to raise, so a row that lists one among
    // its events is stopped here with its page number.
    default:
      throw std::logic_error("family page " + std::to_string(c.row.number) +
                             ": a slot that raises no event is listed among its events");
  }
}

}  // namespace

// Built at the first call and kept until the program ends, so references into it may be held
// freely.
const std::vector<Language>& languages() {
  static const std::vector<Language> all = languageTable();
  return all;
}

// Being built on first use, the table does not depend on the order in which static objects of
// other source files are set up.
const std::vector<FamilyData>& families() {
  static const std::vector<FamilyData> all = familyTable();
  return all;
}

// The order of these rows is also the order in which the finished pages are returned.
const std::vector<PageRow>& pageRows() {
  static const std::vector<PageRow> all = pageTable();
  return all;
}

// Layers are appended from back to front: ground, painting, sprites, then the bar and its
// controls, and after them the sounds and bindings. Moving a step changes what covers what.
folio::PageData familyPage(const PageRow& row) {
  // Both lookups run before any layer is made, so an unknown language or family throws at once.
  const PageParts c{row, languageOf(row), familyOf(row.family)};
  folio::PageData page{.number = row.number, .layers = {}, .events = {}};
  auto add = [&page](folio::Layer layer) { page.layers.push_back(std::move(layer)); };
  // Page 37 is the one row that turns this off; its painting is the first layer.
  if (row.background) add(whiteBackground());
  add(c.family.painting);
  for (const auto& s : c.family.sprites) add(spriteOf(s));
  add(closeButton(c.family.closeAction));
  // A width of 0 in the row means the family's: page 35 gets 2341, page 41 its own 2339.
  add(blueBar(row.barWidth > 0 ? row.barWidth : c.family.barWidth));
  add(backButton("but_gotodos"));
  for (const auto& slot : row.bar) add(barLayer(c, slot));
  for (auto n : c.family.sounds) add(soundOf(c.family, instrument(n)));
  // Bindings add no picture of their own; they name the objects of sprites already on the list.
  for (auto n : c.family.bindings) {
    const Instrument& i = instrument(n);
    add(binding(i.object, tapAction(c.family, i), 1));
  }
  // Bar and events are separate lists and nothing compares them: a tab listed in bar but not in
  // events would show without a command.
  for (const auto& slot : row.events) addEvents(c, slot, page.events);
  return page;
}

}  // namespace book::family_it_pt

namespace book {

std::vector<folio::PageData> italianPortugueseFamilyPages() {
  std::vector<folio::PageData> pages;
  // An exception from one page leaves the function, so the caller gets all six pages or none.
  for (const auto& row : family_it_pt::pageRows()) pages.push_back(family_it_pt::familyPage(row));
  return pages;
}

}  // namespace book
