/*
 * Turns the instruments' shared data into the sprites, sounds and tap commands of the family
 * pages. What differs from an instrument's own data sits in small tables, or in lists passed by
 * the caller, and is looked up by the two-digit number. The tables are built on first use and kept
 * until the program ends, so references into them stay valid. Command, sprite and sound fit
 * together through shared names: the object, the tap sequence and the sound key.
 */
#include "book/library/family_instruments.h"

#include <stdexcept>
#include <utility>

#include "book/build.h"

namespace book {

namespace {

// The family pages' piano shows its cells in another order than the instrument's own.
std::vector<engine::FrameRect> pianoFrames() {
  // The piano's sheet is one column of cells 685 high with a 2-pixel gutter, hence the step of
  // 687: cell 5 starts at 1 + 4 * 687 = 2749 and ends at 3434, inside the sheet's 3435. A new
  // sheet means changing this along with the piano's row in the instrument table.
  std::vector<engine::FrameRect> frames;
  for (int cell : {1, 2, 3, 4, 1, 2, 5}) frames.push_back({1, 1 + (cell - 1) * 687, 762, 685});
  return frames;
}

std::vector<FamilySprite> windSprites() {
  return {
      {.number = "01", .idle = familyIdle(1, true), .tap = familyTap("recoder", 8, 2000, 1)},
      {.number = "02", .idle = familyIdle(0), .tap = familyTap("flute", 7, 2000, 1)},
      {.number = "03", .idle = familyIdle(1), .tap = familyTap("fagot", 7, 2000, 2)},
      {.number = "04", .idle = familyIdle(0), .tap = familyTap("trumpet", 7, 2000, 1)},
      {.number = "05", .idle = familyIdle(1), .tap = familyTap("sax", 6, 3000, 1)},
      {.number = "06", .idle = familyIdle(1), .tap = familyTap("horn", 7, 2000, 1)},
      {.number = "08", .idle = familyIdle(1), .tap = familyTap("trombone", 5, 2000, 1)},
      // The tuba stands three pixels off the instrument's own place.
      {.number = "07",
       .idle = familyIdle(1),
       .tap = familyTap("tuba", 3, 1000, 2, true),
       .centre = folio::Point{431, 208}},
  };
}

// Every tap sequence stops short of the sheet's last frame.
std::vector<FamilySprite> stringsSprites() {
  return {
      {.number = "09", .idle = familyIdle(1), .tap = familyTap("guitarsblues", 7, 2000, 2)},
      {.number = "10", .idle = familyIdle(1), .tap = familyTap("violin", 6, 2000, 1)},
      {.number = "11", .idle = familyIdle(1), .tap = familyTap("viola", 8, 2000, 1)},
      {.number = "12", .idle = familyIdle(1), .tap = familyTap("cello", 8, 3000, 1)},
      {.number = "13", .idle = familyIdle(1), .tap = familyTap("dbass", 6, 2000, 1)},
      {.number = "14", .idle = familyIdle(1), .tap = familyTap("banjo", 6, 2000, 1)},
      {.number = "15",
       .idle = familyIdle(1),
       .tap = familyTap("piano", 6, 3000, 1),
       .frames = pianoFrames()},
      {.number = "16", .idle = familyIdle(1), .tap = familyTap("harpsi", 7, 3000, 1)},
  };
}

std::vector<FamilySprite> percussionSprites() {
  return {
      {.number = "17", .idle = familyIdle(1), .tap = familyTap("drums", 4, 2000, 1)},
      {.number = "18", .idle = familyIdle(1), .tap = familyTap("clave", 6, 2000, 1)},
      {.number = "19", .idle = familyIdle(1), .tap = familyTap("udu", 6, 2000, 1)},
      {.number = "20", .idle = familyIdle(1), .tap = familyTap("cymbals", 4, 1500, 2)},
      {.number = "21", .idle = familyIdle(1), .tap = familyTap("kettledr", 6, 2000, 1)},
      // The only tap sequence that runs the whole strip, as the instrument's own does.
      {.number = "22", .idle = familyIdle(1), .tap = familyTap("pandeiro", 8, 3000, 1)},
      {.number = "23", .idle = familyIdle(1), .tap = familyTap("triangle", 6, 2000, 1)},
      {.number = "24", .idle = familyIdle(1), .tap = familyTap("maracas", 6, 2000, 1)},
  };
}

std::vector<FamilyTapSound> tapSoundTable() {
  // number, sound first, loops, volume
  return {
      {"01", true, 0, 0.8},  {"02", true, 0, 0.8},  {"03", true, 0, 0.8},  {"04", true, 0, 0.8},
      {"05", true, 0, 0.8},  {"06", true, 0, 0.8},  {"07", true, 1, 0.8},  {"08", true, 0, 0.8},
      {"09", false, 0, 0.8}, {"10", false, 0, 0.8}, {"11", false, 0, 0.8}, {"12", false, 0, 0.8},
      {"13", false, 0, 1},   {"14", true, 0, 0.8},  {"15", false, 0, 0.8}, {"16", false, 1, 0.8},
      {"17", false, 0, 0.8}, {"18", false, 1, 0.8}, {"19", false, 0, 0.8}, {"20", false, 1, 0.8},
      {"21", false, 0, 0.8}, {"22", false, 1, 0.8}, {"23", false, 0, 0.8}, {"24", false, 0, 0.8},
  };
}

// The result refers to one of the arguments, so callers pass objects that outlive it, here
// function statics; a temporary would leave it dangling.
template <typename T>
const T& ofFamily(Family family, const T& wind, const T& strings, const T& percussion) {
  switch (family) {
    case Family::Wind:
      return wind;
    case Family::Strings:
      return strings;
    case Family::Percussion:
      return percussion;
  }
  throw std::logic_error("unknown instrument family");
}

}  // namespace

// A single frame for 1000 ms, so the sprite rests on the first entry of its frame list. The name
// "default" is also that of the idle it replaces.
engine::Sequence familyIdle(int loops, bool bounce) {
  return {"default", 1, 1, 1000, loops, bounce};
}

// `count` runs over the sprite's frame list, where a cell may recur, and not over the cells of the
// sheet: the pandeiro's 8 takes its whole list though its sheet has 4 cells.
engine::Sequence familyTap(const std::string& name, int count, double ms, int loops, bool bounce) {
  return {name, 1, count, ms, loops, bounce};
}

const std::vector<FamilySprite>& familySprites(Family family) {
  static const std::vector<FamilySprite> w = windSprites(), s = stringsSprites(),
                                         p = percussionSprites();
  return ofFamily(family, w, s, p);
}

// The result refers into `sprites`, so that list must outlive it. A number from another family is
// not found and throws.
const FamilySprite& familySpriteOf(const std::vector<FamilySprite>& sprites,
                                   const std::string& number) {
  for (const auto& s : sprites)
    if (s.number == number) return s;
  throw std::out_of_range("no family sprite for instrument " + number);
}

folio::SpriteLayer familySpriteData(const FamilySprite& sprite) {
  // A copy, so the shared instrument keeps its own sequences. Sheet, alpha and scale pass through
  // unchanged; the frames are replaced only for the piano and the centre only for the tuba, which
  // moves from 428,205 to 431,208.
  folio::SpriteLayer s = instrument(sprite.number).sprite;
  s.sequences = {sprite.idle, sprite.tap};
  if (!sprite.frames.empty()) s.frames = sprite.frames;
  if (sprite.centre) {
    s.x = sprite.centre->x;
    s.y = sprite.centre->y;
  }
  return s;
}

folio::Layer familySpriteLayer(const FamilySprite& sprite) {
  return instrumentSprite(instrument(sprite.number), familySpriteData(sprite));
}

const FamilyTapSound& familyTapSound(const std::string& number) {
  static const std::vector<FamilyTapSound> all = tapSoundTable();
  for (const auto& t : all)
    if (t.number == number) return t;
  throw std::out_of_range("no family tap sound for instrument " + number);
}

folio::Action familyTapAudio(const Instrument& i) {
  // Only loops and volume come from the family table. The channel is the instrument's own, the
  // same one instrumentSound sets as its layer's stopChannel.
  const FamilyTapSound& t = familyTapSound(i.number);
  return folio::PlayAudio{.sound = i.soundKey,
                          .channel = i.channel,
                          .keepChannel = false,
                          .delayMs = 0,
                          .loops = t.loops,
                          .volume = t.volume,
                          .timerName = ""};
}

folio::EventCommand familyTapCommand(const TapActions& own, const Instrument& i) {
  // The sequence name is read from the family sprite because it can differ from the instrument's
  // tapSequence: the transverse flute has "flute" here and "flute tr" there.
  const folio::Action sequence =
      folio::PlaySprite{i.object, familySpriteOf(familySprites(i.family), i.number).tap.name};
  const folio::Action sound = familyTapAudio(i);
  // Gives "n_recorder_button_but_01recorder" for the recorder when `own` has no entry for it. The
  // page's binding needs the same action, or the tap won't reach this command.
  const std::string event = i.object + "_button_" + familyTapAction(own, i);
  if (familyTapSound(i.number).soundFirst) return {.name = event, .actions = {sound, sequence}};
  return {.name = event, .actions = {sequence, sound}};
}

const InstrumentOrder& familySoundOrder(Family family) {
  static const InstrumentOrder w = {"03", "02", "01", "05", "08", "04", "07", "06"},
                               s = {"14", "09", "12", "15", "11", "10", "16", "13"},
                               p = {"22", "18", "20", "24", "17", "21", "23", "19"};
  return ofFamily(family, w, s, p);
}

const InstrumentOrder& familyBindingOrder(Family family) {
  static const InstrumentOrder w = {"01", "02", "03", "04", "05", "06", "07", "08"},
                               s = {"09", "10", "11", "12", "13", "14", "15", "16"},
                               p = {"17", "18", "19", "20", "21", "22", "24", "23"};
  return ofFamily(family, w, s, p);
}

std::string familyTapAction(const TapActions& own, const Instrument& i) {
  // The first match wins, and an empty list leaves each instrument its own tapAction.
  for (const auto& [number, action] : own)
    if (number == i.number) return action;
  return i.tapAction;
}

folio::Layer familyInstrumentSound(const std::vector<std::string>& streamed, const Instrument& i) {
  // Streaming is only ever switched on here: an instrument whose table row already streams, such
  // as 03, stays streamed without being listed. std::get relies on instrumentSound giving a
  // SoundLayer and would throw on another kind.
  folio::Layer layer = instrumentSound(i);
  for (const auto& n : streamed)
    if (n == i.number) std::get<folio::SoundLayer>(layer.data).stream = true;
  return layer;
}

// `control` is used as it stands, without the "_button_" part that familyTapCommand puts in, so
// the caller passes the whole event name.
folio::EventCommand goToPage(const std::string& control, int target) {
  return {.name = control,
          .actions = {folio::GotoPage{.page = target, .effect = "", .delayMs = 0, .timeMs = 0}}};
}

// The file name is the object name plus ".jpg", so the two can only be renamed together.
folio::Layer familyPainting(const std::string& object, double width, double height,
                            folio::Point centre) {
  return image(
      object,
      {.file = object + ".jpg", .width = width, .height = height, .x = centre.x, .y = centre.y});
}

}  // namespace book
