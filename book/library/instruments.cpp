/*
 * Holds the table of the 24 instruments and turns its entries into page layers. rows() states the
 * raw facts, table() converts each row into an Instrument with a finished sprite made by
 * spriteData, and instruments() keeps the result from the first call on. instrument() finds one
 * entry by number, and the remaining functions build sprite, binding and sound layers from it,
 * singly or for a list of numbers. Object name, tap action and sound key tie these layers to the
 * commands of a page, so a name changed in a row must also change wherever a page spells it out.
 */
#include "book/library/instruments.h"

#include <optional>
#include <stdexcept>
#include <utility>

#include "book/build.h"

namespace book {

namespace {

using engine::FrameRect;

// A sheet of C x R equal cells with a 2-pixel gutter, cells in reading order.
std::vector<FrameRect> grid(int columns, int rows, int width, int height) {
  // The first cell starts at 1,1 and each step adds the cell size plus 2, so a full sheet measures
  // columns * (width + 2) by rows * (height + 2). The recorder's grid(2, 3, 726, 987) gives 1456 x
  // 2967, the size in its row, and its cell 4, in the second row and column, starts at 729,990.
  // The same sum checks the numbers of a new sheet.
  std::vector<FrameRect> cells;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      cells.push_back({1 + c * (width + 2), 1 + r * (height + 2), width, height});
  return cells;
}

// A picture file, its full pixel size and the cells cut from it. Rows refer to the cells by
// numbers that start at 1.
struct Sheet {
  std::string file;
  int width = 0, height = 0;
  std::vector<FrameRect> cells;
};

// The resting sequence, counted in entries of the frame list. The violin is the only one with
// loops 0, and the kettledrums the only one to take two frames.
struct Idle {
  int count = 1;
  double ms = 0;
  int loops = 1;
};

// The sequence played on a tap. It carries no loop count because spriteData always writes 1; the
// family pages set their own through familyTap.
struct Tap {
  int count = 1;
  double ms = 3000;
};

// Joins a sheet with an instrument's frame order and timing. A cell can come up several times in
// `frameCells`, and the sequences count entries of that order, not cells: the pandeiro's 4 cells
// become 8 frames, and its tap count of 8 takes them all.
folio::SpriteLayer spriteData(const Sheet& sheet, const std::vector<int>& frameCells, Idle idle,
                              const std::string& tapSequence, Tap tap, folio::Point centre,
                              std::optional<double> scale) {
  folio::SpriteLayer s;
  s.sheet = sheet.file;
  // Cell numbers start at 1, hence the - 1. at() throws on a number past the last cell, and a 0
  // turns into a huge index in the cast and throws as well, so a wrong number shows up when the
  // table is built and not on the page.
  for (int cell : frameCells)
    s.frames.push_back(sheet.cells.at(static_cast<std::size_t>(cell - 1)));
  s.sheetWidth = sheet.width;
  s.sheetHeight = sheet.height;
  // The tap sequence takes its name from the row, and a PlaySprite action has to repeat that name
  // exactly.
  s.sequences = {{"default", 1, idle.count, idle.ms, idle.loops, false},
                 {tapSequence, 1, tap.count, tap.ms, 1, false}};
  s.x = centre.x;
  s.y = centre.y;
  s.alpha = 1;
  s.scale = scale;
  return s;
}

// One entry of the table, filled by position. Six strings stand side by side from name to
// soundFile, so two swapped ones still compile and show only at run time. A new field must go in
// at the same place here and in each entry of rows().
struct Row {
  std::string number;
  Family family;
  std::string name, object, tapAction, tapSequence, soundKey, soundFile;
  bool stream;
  // Mostly the instrument's number, but 07 has channel 8 and 08 has 7, and 20 has 22 and 22 has
  // 20. No two instruments share a channel, so it can't be worked out from the number but does
  // belong to one instrument.
  int channel;
  std::string card, cardAction, cardFile;
  double cardWidth;
  // The fade name cardClose uses when none is passed. It is not unique, 08 and 16 having the same
  // one, so it can't serve to identify a card.
  std::string cardFade;
  Sheet sheet;
  std::vector<int> frameCells;
  Idle idle;
  Tap tap;
  folio::Point centre;
  std::optional<double> scale;
};

constexpr Family W = Family::Wind, S = Family::Strings, P = Family::Percussion;
constexpr bool kStream = true, kWhole = false;
constexpr double kCardWidth = 894;
constexpr double kNarrowCard = 892;  // the recorder's and the transverse flute's

// The two sheets whose cells differ in size lie in one row.
const std::vector<FrameRect> kViolinCells = {
    {1, 1, 563, 721}, {566, 1, 563, 721}, {1131, 1, 563, 720}};
// Two cells are 404 x 428 and two 385 x 413, so grid() can't make them. The gutter is still 2: the
// third cell ends at 813 + 385 = 1198 and the fourth starts at 1200. Both cell lists are filled
// during static initialisation, so instruments() must not be called for the first time from
// another file's static initialiser, which may run before them.
const std::vector<FrameRect> kCymbalsCells = {
    {1, 1, 404, 428}, {407, 1, 404, 428}, {813, 1, 385, 413}, {1200, 1, 385, 413}};

// In number order, 01 to 24, which instruments() and so cardLayers keep. At the end of the
// recorder's entry, {1, 2000, 1} is the idle's count, ms and loops, {9, 3000} the tap's count and
// ms, {1312, 1055} the centre and 0.53 the scale.
std::vector<Row> rows() {
  return {
      {"01",
       W,
       "recorder",
       "n_recorder",
       "but_01recorder",
       "recorder",
       "flute",
       "flute.mp3",
       kWhole,
       1,
       "card01_recorder",
       "close_01",
       "card01_recorder.png",
       kNarrowCard,
       "newTransition_209",
       {"01_recorderf.png", 1456, 2967, grid(2, 3, 726, 987)},
       {1, 2, 3, 4, 2, 3, 4, 3, 5},
       {1, 2000, 1},
       {9, 3000},
       {1312, 1055},
       0.53},
      {"02",
       W,
       "transverse flute",
       "n_flauto_tr",
       "but_02flute_tr",
       "flute tr",
       "flauta_traveser",
       "flauta_travesera.mp3",
       kWhole,
       2,
       "card02_flute",
       "close_02",
       "card02_flute.png",
       kNarrowCard,
       "newTransition_563",
       {"02_flute-50.png", 2100, 1496, grid(3, 2, 698, 746)},
       {1, 4, 2, 5, 3, 4, 2, 5, 6},
       {1, 5000, 1},
       {9, 3000},
       {1683, 195},
       0.5},
      {"03",
       W,
       "bassoon",
       "n_bassoon",
       "but_03bassoon",
       "bassoon",
       "fagot",
       "fagot.mp3",
       kStream,
       3,
       "card03_bassoon",
       "close_03",
       "card03_bassoon.png",
       kCardWidth,
       "newTransition_812",
       {"03_bassoon.png", 1824, 668, grid(3, 1, 606, 666)},
       {1, 2, 1, 2, 1, 2, 1, 2, 3},
       {1, 6000, 1},
       {1, 3000},
       {710, 490},
       0.6},
      {"04",
       W,
       "trumpet",
       "n_trumpet",
       "but_04trumpet",
       "trumpet",
       "trumpet017",
       "trumpet01-7.mp3",
       kWhole,
       4,
       "card04_trumpet",
       "close_04",
       "card04_trumpet.png",
       kCardWidth,
       "newTransition_112",
       {"04_trumpet.png", 444, 1947, grid(1, 3, 442, 647)},
       {1, 2, 1, 2, 1, 2, 1, 2, 3},
       {1, 4000, 1},
       {9, 3000},
       {1024, 1112},
       0.7},
      {"05",
       W,
       "saxophone",
       "n_sax",
       "but_05sax",
       "sax",
       "saxm",
       "sax-m.mp3",
       kWhole,
       5,
       "card05_sax",
       "close_05",
       "card05_sax.png",
       kCardWidth,
       "newTransition_412",
       {"05_saxn.png", 1392, 978, grid(3, 2, 462, 487)},
       {1, 4, 2, 5, 1, 4, 3},
       {1, 1000, 1},
       {9, 3000},
       {752, 178},
       0.6},
      {"06",
       W,
       "horn",
       "n_horn",
       "but_06horn",
       "horn",
       "horn10",
       "horn10.mp3",
       kWhole,
       6,
       "card06_horn",
       "close_06",
       "card06_horn.png",
       kCardWidth,
       "newTransition_663",
       {"06_horn.png", 1688, 462, grid(4, 1, 420, 460)},
       {1, 2, 3, 1, 2, 3, 2, 3, 4},
       {1, 1000, 1},
       {9, 3000},
       {774, 802},
       0.55},
      {"07",
       W,
       "tuba",
       "n_tuba",
       "but_07tuba",
       "tuba",
       "tuba10",
       "tuba10.mp3",
       kWhole,
       8,
       "card07_tuba",
       "close_07",
       "card07_tuba.png",
       kCardWidth,
       "newTransition_972",
       {"07_tuba.png", 1604, 1904, grid(2, 2, 800, 950)},
       {1, 3, 2, 3, 4},
       {1, 5000, 1},
       {9, 3000},
       {428, 205},
       0.5},
      {"08",
       W,
       "trombone",
       "n_trombone",
       "but_08trombone",
       "trombone",
       "trombone10",
       "trombone10.mp3",
       kWhole,
       7,
       "card08_trombone",
       "close_08",
       "card08_trombone.png",
       kCardWidth,
       "newTransition_221",
       {"08_trombone.png", 1506, 1724, grid(3, 2, 500, 860)},
       {1, 4, 2, 5, 3, 6},
       {1, 1000, 1},
       {6, 3000},
       {1399, 228},
       0.5},
      {"09",
       S,
       "blues guitars",
       "n_guitarsblues",
       "but_09guitarsblues",
       "guitarsblues",
       "blues_guitars",
       "blues_guitars.mp3",
       kWhole,
       9,
       "CARD09_BGUITARS",
       "close_09",
       "card09_bguitars.png",
       kCardWidth,
       "newTransition_522",
       {"09_2guitarsb-50.png", 2380, 803, grid(4, 1, 593, 801)},
       {1, 2, 3, 2, 3, 2, 3, 3, 4},
       {1, 1000, 1},
       {9, 3000},
       {1037, 625},
       0.6},
      {"10",
       S,
       "violin",
       "n_violin",
       "but_10violin",
       "violin",
       "violin",
       "violin.mp3",
       kWhole,
       10,
       "CARD10_VIOLIN",
       "close_violin",
       "card10_violin.png",
       kCardWidth,
       "newTransition_823",
       {"10_violin.png", 1695, 723, kViolinCells},
       {1, 3, 1, 3, 1, 3, 2},
       {1, 5000, 0},
       {7, 3000},
       {460, 613},
       0.55},
      {"11",
       S,
       "viola",
       "n_viola",
       "but_11viola",
       "viola",
       "viola10",
       "viola10.mp3",
       kWhole,
       11,
       "CARD11_VIOLA",
       "close_11",
       "card11_viola.png",
       kCardWidth,
       "newTransition_072",
       {"11_viola.png", 504, 1884, grid(1, 3, 502, 626)},
       {1, 2, 1, 2, 1, 2, 1, 2, 3},
       {1, 1000, 1},
       {9, 3000},
       {774, 1109},
       0.6},
      {"12",
       S,
       "cello",
       "n_cello",
       "but_12cello",
       "cello",
       "cello",
       "cello.mp3",
       kWhole,
       12,
       "CARD12_CELLO",
       "close_12",
       "card12_cello.png",
       kCardWidth,
       "newTransition_369",
       {"12_cello.png", 1848, 1616, grid(3, 2, 614, 806)},
       {1, 4, 2, 3, 1, 4, 2, 3, 5},
       {1, 3000, 1},
       {9, 3000},
       {1463, 675},
       0.55},
      {"13",
       S,
       "double bass",
       "n_contrabass",
       "but_13dbass",
       "dbass",
       "contrabass07",
       "contrabass07.mp3",
       kWhole,
       13,
       "CARD13_DBASS",
       "close_13",
       "card13_dbass.png",
       kCardWidth,
       "newTransition_670",
       {"13_doublebass.png", 1386, 1022, grid(3, 1, 460, 1020)},
       {1, 2, 1, 2, 1, 2, 3},
       {1, 6000, 1},
       {7, 3000},
       {499, 1055},
       0.5},
      {"14",
       S,
       "banjo",
       "n_BANJO",
       "but_14banjo",
       "banjo",
       "banjo",
       "banjo.mp3",
       kWhole,
       14,
       "CARD14_BANJO",
       "close_14",
       "card14_banjo.png",
       kCardWidth,
       "newTransition_775",
       {"14_banjo.png", 1320, 451, grid(3, 1, 438, 449)},
       {1, 2, 1, 2, 1, 2, 3},
       {1, 7000, 1},
       {7, 3000},
       {153, 182},
       0.65},
      {"15",
       S,
       "piano",
       "n_piano",
       "but_15piano",
       "piano",
       "piano",
       "piano.mp3",
       kStream,
       15,
       "CARD15_PIANO",
       "close_15",
       "card15_piano.png",
       kCardWidth,
       "newTransition_919",
       {"15_piano.png", 764, 3435, grid(1, 5, 762, 685)},
       {1, 2, 1, 3, 4, 2, 5},
       {1, 1000, 1},
       {7, 3000},
       {177, 1139},
       0.45},
      {"16",
       S,
       "harpsichord",
       "n_harpsichord",
       "but_16harpsi",
       "harpsi",
       "harpshichord",
       "harpshichord.mp3",
       kWhole,
       16,
       "CARD16_HARPSICH",
       "close_16",
       "card16_harpsich.png",
       kCardWidth,
       "newTransition_221",
       {"16_harpshichord.png", 1887, 1298, grid(3, 2, 627, 647)},
       {1, 2, 3, 4, 1, 2, 3, 5},
       {1, 11000, 1},
       {8, 3000},
       {1864, 1112},
       0.55},
      {"17",
       P,
       "drums",
       "n_drums",
       "but_17drums",
       "drums",
       "drums",
       "drums.mp3",
       kWhole,
       17,
       "CARD17_DRUMS",
       "close_17",
       "card17_drums.png",
       kCardWidth,
       "newTransition_522",
       {"17_drums.png", 1215, 824, grid(3, 2, 403, 410)},
       {1, 4, 2, 5, 3, 6},
       {1, 10000, 1},
       {6, 2000},
       {1096, 214},
       std::nullopt},  // the drums keep scale 1
      {"18",
       P,
       "clave",
       "n_clave",
       "but_18clave",
       "clave",
       "clave",
       "clave.mp3",
       kWhole,
       18,
       "CARD18_CLAVE",
       "close_18",
       "card18_clave.png",
       kCardWidth,
       "newTransition_773",
       {"18_clave.png", 1608, 602, grid(4, 1, 400, 600)},
       {1, 2, 3, 2, 3, 2, 3, 4},
       {1, 4000, 1},
       {8, 3000},
       {1907, 478},
       0.6},
      {"19",
       P,
       "udu",
       "n_udu",
       "but_19udu",
       "udu",
       "udu",
       "udu.mp3",
       kWhole,
       19,
       "CARD19_UDU",
       "close_19",
       "card19_udu.png",
       kCardWidth,
       "newTransition_075",
       {"19_udu-50.png", 1708, 487, grid(4, 1, 425, 485)},
       {1, 2, 3, 2, 2, 3, 2, 4},
       {1, 1000, 1},
       {8, 3000},
       {1917, 805},
       0.6},
      {"20",
       P,
       "cymbals",
       "n_clash",
       "but_20cymbals",
       "cymbals",
       "clashcymbals",
       "clashcymbals.mp3",
       kWhole,
       22,
       "CARD20_CYMBALS",
       "close_20",
       "card20_cymbals.png",
       kCardWidth,
       "newTransition_323",
       {"20_cymbals.png", 1586, 430, kCymbalsCells},
       {1, 3, 4, 1, 4, 4, 2},
       {1, 9000, 1},
       {8, 3000},
       {168, 444},
       0.6},
      {"21",
       P,
       "kettledrums",
       "n_kettledrums",
       "but_21kettled",
       "kettledr",
       "timpani10",
       "timpani10.mp3",
       kWhole,
       21,
       "CARD21_KETTLE",
       "close_21",
       "card21_kettle.png",
       kCardWidth,
       "newTransition_626",
       {"21_kettledrums.png", 1114, 1230, grid(2, 2, 555, 613)},
       {1, 2, 3, 2, 3, 2, 3, 4},
       {2, 11000, 1},
       {8, 3000},
       {194, 772},
       0.65},
      {"22",
       P,
       "pandeiro",
       "n_pandeiro",
       "but_22pandeiro",
       "pandeiro",
       "Pandeiro",
       "Pandeiro.mp3",
       kStream,
       20,
       "CARD22_PANDEIRO",
       "close_22",
       "card22_pandeiro.png",
       kCardWidth,
       "newTransition_927",
       {"22_pandeiro-50.png", 1764, 471, grid(4, 1, 439, 469)},
       {1, 2, 3, 2, 3, 2, 3, 4},
       {1, 1000, 1},
       {8, 3000},
       {1257, 552},
       0.45},
      {"23",
       P,
       "triangle",
       "n_Triangle",
       "but_23triangle",
       "triangle",
       "triangulo",
       "triangulo.mp3",
       kWhole,
       23,
       "card23_triangle",
       "close_23",
       "card23_triangle.png",
       kCardWidth,
       "newTransition_175",
       {"23_triangle-50.png", 1112, 525, grid(4, 1, 276, 523)},
       {1, 2, 3, 2, 1, 2, 4},
       {1, 5000, 1},
       {7, 3000},
       {1582, 1090},
       0.8},
      {"24",
       P,
       "maracas",
       "n_maracas",
       "but_24maracas",
       "maracas",
       "maracas",
       "maracas.mp3",
       kStream,
       24,
       "CARD24_MARACAS",
       "close_24",
       "card24_maracas.png",
       kCardWidth,
       "newTransition_476",
       {"24_maracas.png", 1724, 3864, grid(2, 3, 860, 1286)},
       {1, 2, 1, 2, 3, 5, 4},
       {1, 1000, 1},
       {7, 3000},
       {1672, 644},
       0.35},
  };
}

// Sheet, frame order, timings, centre and scale reach an Instrument only inside its sprite; the
// other fields are copied across by name. Designated initialisers must follow the order in which
// Instrument declares its members, so a new field has to be added at its matching place.
std::vector<Instrument> table() {
  std::vector<Instrument> all;
  for (auto& r : rows())
    all.push_back({.number = r.number,
                   .family = r.family,
                   .name = r.name,
                   .object = r.object,
                   .tapAction = r.tapAction,
                   .tapSequence = r.tapSequence,
                   .soundKey = r.soundKey,
                   .soundFile = r.soundFile,
                   .stream = r.stream,
                   .channel = r.channel,
                   .card = r.card,
                   .cardAction = r.cardAction,
                   .cardFile = r.cardFile,
                   .cardWidth = r.cardWidth,
                   .cardFade = r.cardFade,
                   .sprite = spriteData(r.sheet, r.frameCells, r.idle, r.tapSequence, r.tap,
                                        r.centre, r.scale)});
  return all;
}

}  // namespace

// The table is built once, on the first call; a second thread calling meanwhile waits for it. If a
// row makes the build throw, the next call starts over. The vector is const and lives until the
// program ends, so references into it can be kept.
const std::vector<Instrument>& instruments() {
  static const std::vector<Instrument> all = table();
  return all;
}

// Compares the whole text, so "1" does not find "01". The search is linear, which 24 entries
// allow, and an unknown number throws, so callers need no check for a missing result.
const Instrument& instrument(std::string_view number) {
  for (const auto& i : instruments())
    if (i.number == number) return i;
  // The conversion to std::string is needed because a literal and a string_view can't be joined
  // with +.
  throw std::out_of_range("no instrument numbered \"" + std::string(number) + "\"");
}

folio::Layer instrumentSprite(const Instrument& instrument) {
  return sprite(instrument.object, instrument.sprite);
}

// The given data takes the place of the table's sprite while the layer keeps the instrument's
// object name. familySpriteLayer relies on this: a PlaySprite on that object still finds the
// sprite with its family sequences. `data` is the function's own copy, so it can be moved on.
folio::Layer instrumentSprite(const Instrument& instrument, folio::SpriteLayer data) {
  return sprite(instrument.object, std::move(data));
}

// Uses the same object name as the sprite layer. The action is always the instrument's own, so a
// page that renames actions through TapActions can't take this binding for those instruments.
folio::Layer instrumentBinding(const Instrument& instrument) {
  return binding(instrument.object, instrument.tapAction, 1);
}

// With Start::None the layer only prepares the sound; a command plays it, as familyTapAudio does
// with the same soundKey and channel.
folio::Layer instrumentSound(const Instrument& instrument) {
  return sound(instrument.soundKey, {.file = instrument.soundFile,
                                     .stream = instrument.stream,
                                     .stopChannel = instrument.channel,
                                     .start = folio::SoundLayer::Start::None,
                                     .release = folio::SoundLayer::Release::Always});
}

// Keeps the order of `numbers`; a number given twice yields two layers, and an empty list an empty
// vector. An unknown number throws, and the layers built up to then are dropped.
std::vector<folio::Layer> instrumentSprites(const InstrumentOrder& numbers) {
  std::vector<folio::Layer> layers;
  for (auto n : numbers) layers.push_back(instrumentSprite(instrument(n)));
  return layers;
}

std::vector<folio::Layer> instrumentBindings(const InstrumentOrder& numbers) {
  std::vector<folio::Layer> layers;
  for (auto n : numbers) layers.push_back(instrumentBinding(instrument(n)));
  return layers;
}

// The order is independent of the sprites and bindings: familySoundOrder starts the wind family
// with 03, familyBindingOrder with 01.
std::vector<folio::Layer> instrumentSounds(const InstrumentOrder& numbers) {
  std::vector<folio::Layer> layers;
  for (auto n : numbers) layers.push_back(instrumentSound(instrument(n)));
  return layers;
}

}  // namespace book
