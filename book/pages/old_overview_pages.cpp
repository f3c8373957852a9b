// The old edition's overview pages 2 (ES) and 7 (EN): 48 still pictures of the four families on a
// white page, each leading to the family page that holds it, under the old-edition bar with the
// language tab and the family tabs, and a close button. The page plays only its narration.
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "book/build.h"
#include "book/library/furniture.h"
#include "book/pages/pages.h"
#include "book/parts/old_edition_bar.h"
#include "book/parts/sheets.h"

namespace book {

namespace {

using engine::FrameRect;

// The close button's target on both overview pages.
constexpr int kCover = 1;

// A picture that is an image button; its file is the object in lower case.
struct Picture {
  // The object is the key that joins a picture to the order list, the event lists and the family
  // map, so its spelling and case must agree in all of them. Only the file name is put into lower
  // case.
  std::string object, action;
  // Decides where a tap leads. It must agree with the event list that names the object, or
  // toFamily throws.
  OldFamily family;
  double width, height, x, y;
  // Page 7's tuba, at 0.85, is the one picture that sets this.
  double scale = 1;
};

// Changes only the letters A to Z, so digits and underscores pass through: "Gflam01" becomes
// "gflam01". The string is taken by value, which leaves the caller's object name as it was.
std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

folio::Layer pictureLayer(const Picture& p) {
  folio::ImageLayer img{
      .file = lower(p.object) + ".png", .width = p.width, .height = p.height, .x = p.x, .y = p.y};
  // At 1 the field is left alone and ImageLayer keeps its own default. The exact comparison works
  // because the value is either the literal default or a number typed in a table.
  if (p.scale != 1) img.scale = p.scale;
  return button(p.object, p.action, {.image = img, .taps = 1});
}

using F = OldFamily;

// The pictures of page 2; page 7 shows the same ones, four of them from modules of its own.
const std::vector<Picture> kSpanishPictures = {
    {"chor01", "but_chor01", F::Voices, 158, 190, 291, 896},
    {"chor02", "but_chor02", F::Voices, 160, 256, 1400, 975},
    {"chor03", "but_chor03", F::Voices, 204, 278, 1075, 1029},
    {"chor04", "but_chor04", F::Voices, 196, 188, 1932, 907},
    {"chor05", "but_chor05", F::Voices, 224, 266, 839, 144},
    {"chor06", "but_chor06", F::Voices, 176, 292, 1662, 1167},
    {"chor07", "but_chor07", F::Voices, 184, 288, 1721, 562},
    {"chor08", "but_chor08", F::Voices, 240, 268, 815, 637},
    {"beat01", "but_beat01", F::Voices, 76, 68, 253, 332},
    {"beat02", "but_beat02", F::Voices, 154, 148, 1556, 928},
    {"beat03", "but_beat03", F::Voices, 192, 174, 1298, 103},
    {"beat04", "but_beat04", F::Voices, 162, 148, 607, 485},
    {"beat05", "but_beat05", F::Voices, 156, 142, 517, 962},
    {"beat06", "but_beat06", F::Voices, 218, 192, 1479, 1219},
    {"Gflam01", "but_gflam01", F::Strings, 242, 272, 1275, 425},
    {"Gflam02", "but_gflam02", F::Strings, 280, 284, 1298, 753},
    {"Gflam03", "but_gflam03", F::Strings, 226, 250, 122, 434},
    {"Gblues01", "but_gblues1", F::Strings, 206, 254, 1555, 397},
    {"Gblues02", "but_gblues02", F::Strings, 222, 278, 135, 1109},
    {"bagogo", "but_agogo", F::Percussion, 270, 292, 1901, 1175},
    {"bcaixa", "but_caixa", F::Percussion, 134, 244, 496, 1181},
    {"bcajon", "but_cajon", F::Percussion, 174, 244, 1523, 141},
    {"bcuica", "but_cuica", F::Percussion, 202, 228, 1742, 878},
    {"bganza", "but_ganza", F::Percussion, 212, 242, 850, 914},
    {"brepenique", "but_repenique", F::Percussion, 182, 248, 1034, 767},
    {"bsurdo", "but_surdo", F::Percussion, 192, 352, 594, 234},
    {"btamborine", "but_tamborine", F::Percussion, 168, 374, 668, 718},
    {"bapito", "but_apito", F::Wind, 148, 366, 1075, 182},
    {"btrumpet02", "but_trumpet02", F::Wind, 200, 242, 1924, 333},
};

// Page 7's own picture modules, and its tuba, a picture where page 2 has a sprite.
const std::vector<Picture> kEnglishOwnPictures = {
    {"beat06", "but_beat06", F::Voices, 218, 192, 1471, 1219},
    {"Gflam01", "but_gflam01", F::Strings, 242, 272, 1276, 437},
    {"Gblues01", "but_gblues01", F::Strings, 206, 254, 1555, 397},
    {"btrumpet02", "but_trompet02", F::Wind, 200, 242, 1924, 333},
    {"btuba", "but_tuba", F::Wind, 246, 356, 427, 187, 0.85},
};

// The sprite counterpart of Picture. It has no action, since a sprite gets its tap from the page's
// bindings list, and every still on a page needs an entry there.
struct Still {
  std::string object;
  OldFamily family;
  folio::SpriteLayer data;
};

// A sprite that shows its first frame for the whole visit: one one-frame sequence.
folio::SpriteLayer still(std::string sheet, int w, int h, std::vector<FrameRect> frames, double x,
                         double y, double scale, double ms = 1000, int loops = 1) {
  // The full frame list is handed over, but the sequence starts at frame 1 and counts one, so only
  // the first entry is seen. Different times or loop counts between the pages therefore do not
  // change the picture.
  return {.sheet = std::move(sheet),
          .frames = std::move(frames),
          .sheetWidth = w,
          .sheetHeight = h,
          .sequences = {forward("default", 1, 1, ms, loops)},
          .x = x,
          .y = y,
          .alpha = 1,
          .scale = scale};
}

// The sprites that both pages show alike.
folio::SpriteLayer violin() {
  // The rectangles are x, y, width, height, with two pixels between cells: 1 + 563 + 2 = 566, then
  // 1131. The number list refers to them counting from 1, so three cells make seven frames. One
  // cell is 720 high, which rules out sameSize.
  return still(
      "10_violin.png", 1695, 723,
      framesOf({{1, 1, 563, 721}, {1131, 1, 563, 720}, {566, 1, 563, 721}}, {1, 2, 1, 2, 1, 2, 3}),
      304, 1181, 0.35);
}
// One size, 614 by 806, serves all the corners. They follow from it: 1 + 614 + 2 = 617 and 617 +
// 616 = 1233 across, 1 + 806 + 2 = 809 down. The last cell ends at 1847 in a sheet 1848 wide.
folio::SpriteLayer cello() {
  return still("12_cello.png", 1848, 1616,
               framesOf(sameSize(614, 806, {{1, 1}, {1, 809}, {617, 1}, {1233, 1}, {617, 809}}),
                        {1, 2, 3, 4, 1, 2, 3, 4, 5}),
               1922, 623, 0.35);
}
// Three cells side by side, 462 pixels apart. The frame list plays the first two in turn and keeps
// the third for the end.
folio::SpriteLayer doubleBass() {
  return still("13_doublebass.png", 1386, 1022,
               framesOf(sameSize(460, 1020, {{1, 1}, {463, 1}, {925, 1}}), {1, 2, 1, 2, 1, 2, 3}),
               692, 1115, 0.35);
}
// The cells stand in one column, so only y changes: 1, 629, 1257, each step being the height 626
// plus 2. The last ends at 1883 in a sheet 1884 high.
folio::SpriteLayer viola() {
  return still(
      "11_viola.png", 504, 1884,
      framesOf(sameSize(502, 626, {{1, 1}, {1, 629}, {1, 1257}}), {1, 2, 1, 2, 1, 2, 1, 2, 3}), 940,
      1195, 0.35);
}
// Five cells, three in the upper row and two in the lower. The list runs through cells 1 to 4,
// then goes 1, 2, 3 again and closes with 5.
folio::SpriteLayer harpsichord() {
  return still("16_harpshichord.png", 1887, 1298,
               framesOf(sameSize(627, 647, {{1, 1}, {630, 1}, {1259, 1}, {1, 650}, {630, 650}}),
                        {1, 2, 3, 4, 1, 2, 3, 5}),
               1057, 518, 0.35);
}
// The cells have two sizes, 404 by 428 and 385 by 413, so each is written in full. They are not
// listed from left to right: number 4 lies at x 407, second on the sheet. Sorting them would
// change what the frame list points to.
folio::SpriteLayer cymbals() {
  return still(
      "20_cymbals.png", 1586, 430,
      framesOf({{1, 1, 404, 428}, {813, 1, 385, 413}, {1200, 1, 385, 413}, {407, 1, 404, 428}},
               {1, 2, 3, 1, 3, 3, 4}),
      90, 875, 0.35);
}
// Each cell is used once and in order, so no frame list is needed. The corners go down each column
// before moving right. The scale is 0.65, where most of the other sprites have 0.35.
folio::SpriteLayer drums() {
  return still("17_drums.png", 1215, 824,
               sameSize(403, 410, {{1, 1}, {1, 413}, {406, 1}, {406, 413}, {811, 1}, {811, 413}}),
               165, 671, 0.65);
}
// Four cells give eight frames: 2 and 3 repeat between the opening cell 1 and the closing cell 4.
folio::SpriteLayer kettledrums() {
  return still("21_kettledrums.png", 1114, 1230,
               framesOf(sameSize(555, 613, {{1, 1}, {558, 1}, {1, 616}, {558, 616}}),
                        {1, 2, 3, 2, 3, 2, 3, 4}),
               380, 501, 0.35);
}
// Like the drums, six cells used once each, going down every column first.
folio::SpriteLayer trombone() {
  return still("08_trombone.png", 1506, 1724,
               sameSize(500, 860, {{1, 1}, {1, 863}, {503, 1}, {503, 863}, {1005, 1}, {1005, 863}}),
               1524, 678, 0.35);
}
// Returns the bare cells, not frames, because the pages arrange them differently: 1, 2, 3, 4, 1,
// 2, 5 on page 2 and 1, 2, 1, 3, 4, 2, 5 on page 7. Both lists begin with cell 1, so the still
// looks the same.
std::vector<FrameRect> pianoCells() {
  return sameSize(762, 685, {{1, 1}, {1, 688}, {1, 1375}, {1, 2062}, {1, 2749}});
}
// Only the frames are shared. The whole sprite is not, because the saxophone stands at y 302 on
// page 2 and at 318 on page 7.
std::vector<FrameRect> saxFrames() {
  return framesOf(sameSize(462, 487, {{1, 1}, {1, 490}, {465, 1}, {465, 490}, {929, 1}}),
                  {1, 2, 3, 4, 1, 2, 5});
}
// Five cells spread over nine frames. The recorder's place differs by a few units between the
// pages, so each one passes its own.
std::vector<FrameRect> recorderFrames() {
  return framesOf(sameSize(726, 987, {{1, 1}, {729, 1}, {1, 990}, {729, 990}, {1, 1979}}),
                  {1, 2, 3, 4, 2, 3, 4, 3, 5});
}
// The horn has the same place on both pages; page 7 passes a loop count of 0 where page 2 keeps
// the default 1.
std::vector<FrameRect> hornFrames() {
  return framesOf(sameSize(420, 460, {{1, 1}, {423, 1}, {845, 1}, {1267, 1}}),
                  {1, 2, 3, 1, 2, 3, 2, 3, 4});
}
// Three stacked cells, 649 apart. The pages place this trumpet at x 465 and x 468.
std::vector<FrameRect> trumpetFrames() {
  return framesOf(sameSize(442, 647, {{1, 1}, {1, 650}, {1, 1299}}), {1, 2, 1, 2, 1, 2, 1, 2, 3});
}
// Shared by two stills that differ only in sequence time, 11000 on page 2 and the default 1000 on
// page 7.
std::vector<FrameRect> claveFrames() {
  return framesOf(sameSize(400, 600, {{1, 1}, {403, 1}, {805, 1}, {1207, 1}}),
                  {1, 2, 3, 2, 3, 2, 3, 4});
}

// These 19 sprites and the 29 Spanish pictures make up the 48 objects. The order here has no
// effect on the page, because overviewPage finds each entry by its object name and stacks by the
// order list.
std::vector<Still> spanishStills() {
  return {
      {"bviolin", F::Strings, violin()},
      {"bcello", F::Strings, cello()},
      {"contrabass", F::Strings, doubleBass()},
      {"bviola", F::Strings, viola()},
      {"clavicembalo", F::Strings, harpsichord()},
      {"bpiano", F::Strings,
       still("15_piano.png", 764, 3435, framesOf(pianoCells(), {1, 2, 3, 4, 1, 2, 5}), 145, 144,
             0.35)},
      {"bclave", F::Percussion,
       still("18_clave.png", 1608, 602, claveFrames(), 817, 399, 0.35, 11000)},
      {"bclash", F::Percussion, cymbals()},
      {"bdrums", F::Percussion, drums()},
      {"bpandeiro", F::Percussion,
       still("22_pandeiro.png", 944, 252,
             framesOf(sameSize(234, 250, {{1, 1}, {237, 1}, {473, 1}, {709, 1}}),
                      {1, 2, 3, 2, 3, 2, 3, 4}),
             678, 89, 0.6)},
      {"btimpani", F::Percussion, kettledrums()},
      {"budu", F::Percussion,
       still("19_udu.png", 1708, 487,
             framesOf(sameSize(425, 485, {{1, 1}, {428, 1}, {855, 1}, {1282, 1}}),
                      {1, 2, 3, 2, 2, 3, 2, 4}),
             981, 289, 0.35)},
      {"bsax", F::Wind, still("05_saxn.png", 1392, 978, saxFrames(), 1393, 302, 0.35)},
      {"b_flute", F::Wind,
       still("01_recorderf.png", 1456, 2967, recorderFrames(), 1268, 1134, 0.35)},
      {"bhorn", F::Wind, still("06_horn.png", 1688, 462, hornFrames(), 1378, 616, 0.35)},
      {"trombone", F::Wind, trombone()},
      {"btuba", F::Wind,
       still(
           "07_tuba.png", 1604, 1904,
           framesOf(sameSize(800, 950, {{1, 1}, {1, 953}, {803, 1}, {803, 953}}), {1, 2, 3, 2, 4}),
           406, 187, 0.35)},
      {"btrumpet01", F::Wind, still("04_trumpet.png", 444, 1947, trumpetFrames(), 465, 744, 0.35)},
      {"b_flauto_tr", F::Wind,
       still("02_flute.png", 1400, 2244,
             framesOf(sameSize(698, 746,
                               {{1, 1}, {701, 1}, {1, 749}, {701, 749}, {1, 1497}, {701, 1497}}),
                      {1, 2, 3, 4, 5, 2, 3, 4, 6}),
             1725, 233, 0.35)},
  };
}

// There are 18 sprites here, since the tuba is a picture on page 7. The pandeiro, udu and flute
// use other sheets, so cell sizes or corners must not be copied across: the flute keeps cells of
// 698 by 746 but has them in three columns of two, not two columns of three.
std::vector<Still> englishStills() {
  return {
      {"bviolin", F::Strings, violin()},
      {"bcello", F::Strings, cello()},
      {"contrabass", F::Strings, doubleBass()},
      {"bviola", F::Strings, viola()},
      {"clavicembalo", F::Strings, harpsichord()},
      {"bpiano", F::Strings,
       still("15_piano.png", 764, 3435, framesOf(pianoCells(), {1, 2, 1, 3, 4, 2, 5}), 145, 144,
             0.35)},
      {"bclave", F::Percussion, still("18_clave.png", 1608, 602, claveFrames(), 817, 399, 0.35)},
      {"bclash", F::Percussion, cymbals()},
      {"bdrums", F::Percussion, drums()},
      {"bpandeiro", F::Percussion,
       still("22_pandeiro-50.png", 1764, 471,
             framesOf(sameSize(439, 469, {{1, 1}, {442, 1}, {883, 1}, {1324, 1}}),
                      {1, 2, 3, 2, 3, 2, 3, 4}),
             678, 89, 0.35)},
      {"btimpani", F::Percussion, kettledrums()},
      {"budu", F::Percussion,
       still("19_udu-50.png", 1708, 487,
             framesOf(sameSize(425, 485, {{1, 1}, {428, 1}, {855, 1}, {1282, 1}}),
                      {1, 2, 3, 2, 2, 3, 2, 4}),
             979, 289, 0.35, 11000)},
      {"bsax", F::Wind, still("05_saxn.png", 1392, 978, saxFrames(), 1393, 318, 0.35)},
      {"b_flute", F::Wind,
       still("01_recorderf.png", 1456, 2967, recorderFrames(), 1263, 1127, 0.35)},
      {"bhorn", F::Wind, still("06_horn.png", 1688, 462, hornFrames(), 1378, 616, 0.35, 1000, 0)},
      {"trombone", F::Wind, trombone()},
      {"b_flauto_tr", F::Wind,
       still("02_flute-50.png", 2100, 1496,
             framesOf(sameSize(698, 746,
                               {{1, 1}, {1, 749}, {701, 1}, {701, 749}, {1401, 1}, {1401, 749}}),
                      {1, 2, 3, 4, 5, 2, 3, 4, 6}),
             1725, 233, 0.35)},
      {"btrumpet01", F::Wind, still("04_trumpet.png", 444, 1947, trumpetFrames(), 468, 744, 0.35)},
  };
}

// One row per page. Object names are the only link between the lists, and overviewPage does the
// joining, so a renamed object has to be changed in every list that mentions it.
struct OverviewData {
  OldLanguage language;
  int number;
  std::vector<Picture> pictures;
  // An object belongs either here or in the pictures, not in both lists of one page: the lookup
  // does not stop at its first match, so both layers would be added.
  std::vector<Still> stills;
  std::vector<std::string> order;  // the 48 picture objects, bottom first
  double backcoverX;
  std::string languageAction;
  std::vector<OldEditionBarData::Tab> tabs;
  std::vector<folio::Layer> sounds;
  // Gives the sprites their taps; pictures are buttons already. That is why btuba is bound on page
  // 2, where it is a sprite, and not on page 7.
  std::vector<std::pair<std::string, std::string>> bindings;  // object, action
  // Kept per page because btuba comes seventh on page 2 and third on page 7. The other families
  // have the same order on both pages and use the constants below.
  std::vector<std::string> windEventOrder;                    // objects
};

// The order of the pictures' events within a family; the families go percussion, strings,
// voices, wind.
const std::vector<std::string> kPercussionEvents = {
    "bagogo",     "bcaixa", "bcajon", "bcuica", "bganza",    "brepenique", "bsurdo",
    "btamborine", "bclave", "bclash", "bdrums", "bpandeiro", "btimpani",   "budu"};
const std::vector<std::string> kStringsEvents = {
    "Gflam01", "Gflam02",    "Gflam03", "Gblues01",     "Gblues02", "bviolin",
    "bcello",  "contrabass", "bviola",  "clavicembalo", "bpiano"};
// The lists hold 14 percussion, 11 strings, 14 voices and 9 wind objects, 48 in all. An object
// missing from its list is still drawn, but tapping it leads nowhere, and nothing reports it.
const std::vector<std::string> kVoicesEvents = {"chor01", "chor02", "chor03", "chor04", "chor05",
                                                "chor06", "chor07", "chor08", "beat01", "beat02",
                                                "beat03", "beat04", "beat05", "beat06"};

// The first 44 names are common to both pages, and the four added at the end differ in order only.
// Position means stacking, so a name further back lies above those before it.
std::vector<std::string> pictureOrder(bool english) {
  std::vector<std::string> order = {
      "chor01",     "chor02",   "chor03",       "chor04",     "chor05",   "chor06",    "chor07",
      "chor08",     "beat01",   "beat02",       "beat03",     "beat04",   "beat05",    "beat06",
      "bviolin",    "Gflam01",  "Gflam02",      "Gflam03",    "Gblues01", "Gblues02",  "bcello",
      "contrabass", "bviola",   "clavicembalo", "bpiano",     "bagogo",   "bclave",    "bclash",
      "bcaixa",     "bcajon",   "bcuica",       "bdrums",     "bganza",   "bpandeiro", "brepenique",
      "bsurdo",     "btimpani", "budu",         "btamborine", "bsax",     "b_flute",   "bhorn",
      "bapito",     "trombone"};
  // The last name is topmost: the flute on page 2 and btrumpet02 on page 7.
  const std::vector<std::string> last =
      english ? std::vector<std::string>{"btuba", "b_flauto_tr", "btrumpet01", "btrumpet02"}
              : std::vector<std::string>{"btuba", "btrumpet01", "btrumpet02", "b_flauto_tr"};
  order.insert(order.end(), last.begin(), last.end());
  return order;
}

// Starts from a copy of the Spanish list and lays page 7's own entries over it by object name. For
// beat06 the entry is replaced and x goes from 1479 to 1471; btuba has no match and is appended,
// which turns 29 pictures into 30.
std::vector<Picture> englishPictures() {
  std::vector<Picture> pictures = kSpanishPictures;
  for (const auto& own : kEnglishOwnPictures) {
    bool replaced = false;
    for (auto& p : pictures)
      if (p.object == own.object) p = own, replaced = true;
    // Without this step an object that page 2 has no picture for would be lost, and overviewPage
    // would throw when the order list asks for it.
    if (!replaced) pictures.push_back(own);
  }
  return pictures;
}

// The Spanish row comes first and oldOverviewPages keeps that order. The action names are not the
// same in both rows, for example but_ftrav against but_travflute, so a binding should not be
// copied from one row to the other unread.
std::vector<OverviewData> table() {
  using Tab = OldEditionBarData::Tab;
  return {
      {.language = OldLanguage::Spanish,
       .number = 2,
       .pictures = kSpanishPictures,
       .stills = spanishStills(),
       .order = pictureOrder(false),
       .backcoverX = 1030,
       .languageAction = "c_goEnglish",
       .tabs = {Tab{F::Wind, "but_vientos"}, Tab{F::Voices, "but_voces"},
                Tab{F::Strings, "but_cuerdas"}, Tab{F::Percussion, "but_percuss"}},
       .sounds = {sound("sound01", {.file = "sound01.mp3", .stopChannel = 3}),
                  sound("sound03", {.file = "sound03.mp3", .stopChannel = 4}),
                  sound("esp_cards_0203", {.file = "ESP_cards_0203.mp3",
                                           .stream = true,
                                           .stopChannel = 5,
                                           .start = folio::SoundLayer::Start::AtShow,
                                           .volume = 1})},
       .bindings = {{"bpiano", "but_piano"},
                    {"btuba", "but_tuba"},
                    {"bpandeiro", "but_pandeiro"},
                    {"b_flauto_tr", "but_ftrav"},
                    {"budu", "but_udu"},
                    {"bsax", "but_sax"},
                    {"btimpani", "but_timpani"},
                    {"bclave", "but_clave"},
                    {"clavicembalo", "but_harps"},
                    {"bhorn", "but_horn"},
                    {"trombone", "but_trombon"},
                    {"bcello", "but_cello"},
                    {"bdrums", "but_drums"},
                    {"btrumpet01", "but_trumpet01"},
                    {"bclash", "but_clash"},
                    {"b_flute", "but_flute"},
                    {"bviolin", "but_violin"},
                    {"contrabass", "but_contrabass"},
                    {"bviola", "but_viola"}},
       .windEventOrder = {"bapito", "btrumpet02", "bsax", "b_flute", "bhorn", "trombone", "btuba",
                          "btrumpet01", "b_flauto_tr"}},
      {.language = OldLanguage::English,
       .number = 7,
       .pictures = englishPictures(),
       .stills = englishStills(),
       .order = pictureOrder(true),
       .backcoverX = 1023,
       .languageAction = "c_GOspanish",
       .tabs = {Tab{F::Voices, "but_voces"}, Tab{F::Strings, "but_cuerdas"},
                Tab{F::Wind, "but_vientos"}, Tab{F::Percussion, "but_percuss"}},
       .sounds = {sound("sound01", {.file = "sound01.mp3", .stopChannel = 1}),
                  sound("sound03", {.file = "sound03.mp3", .stopChannel = 4}),
                  sound("eng_cards_0103", {.file = "ENG_cards_0103.mp3",
                                           .stream = true,
                                           .stopChannel = 5,
                                           .start = folio::SoundLayer::Start::AtShow,
                                           .volume = 1})},
       // The flute's second binding takes the place of the first when the page is shown.
       .bindings = {{"bpiano", "but_piano"},
                    {"bpandeiro", "but_pandeiro"},
                    {"budu", "but_udu"},
                    {"b_flauto_tr", "but_travflute"},
                    {"btimpani", "but_timapni"},
                    {"bclave", "but_clave"},
                    {"bsax", "but_sax"},
                    {"bcello", "but_cello"},
                    {"bdrums", "but_drums"},
                    {"clavicembalo", "but_harps"},
                    {"bhorn", "but_horn"},
                    {"trombone", "but_trombon"},
                    {"btrumpet01", "but_trumpet01"},
                    {"bclash", "but_clash"},
                    {"bviolin", "but_violin"},
                    {"contrabass", "but_contrabass"},
                    {"bviola", "but_viola"},
                    {"b_flauto_tr", "but_flutetr"},
                    {"b_flute", "but_recorder"}},
       .windEventOrder = {"bapito", "btrumpet02", "btuba", "bsax", "b_flute", "bhorn", "trombone",
                          "btrumpet01", "b_flauto_tr"}},
  };
}

// Layers come first, and while they are added the map of taps collects the names of the tappable
// ones. The events are made from that map afterwards, so every button and binding must be in place
// before toFamily runs.
folio::PageData overviewPage(const OverviewData& d) {
  folio::PageData page{.number = d.number, .layers = {}, .events = {}};
  auto& layers = page.layers;
  layers.push_back(rect("backcover", {.x = d.backcoverX, .y = 766, .width = 2063, .height = 1547}));

  // Every picture's tap layers (its own button, or the bindings on its sprite), by object.
  std::map<std::string, std::vector<std::string>> taps;
  // Used to check the event lists against the tables. Since emplace keeps an existing entry, the
  // first family recorded for an object stands.
  std::map<std::string, OldFamily> families;
  for (const auto& p : d.pictures) families.emplace(p.object, p.family);
  for (const auto& s : d.stills) families.emplace(s.object, s.family);
  // Walks the stacking order and searches both lists for each name. A picture or still that the
  // order list does not mention is never drawn.
  for (const auto& object : d.order) {
    bool found = false;
    for (const auto& p : d.pictures)
      if (p.object == object) {
        layers.push_back(pictureLayer(p));
        // The name is read back from the layer just added, so this must directly follow the push.
        taps[object].push_back(layers.back().name);
        found = true;
      }
    for (const auto& s : d.stills)
      if (s.object == object) {
        // No tap name is stored here; a sprite gets it from the bindings further down. A sprite
        // with no binding makes taps.at throw std::out_of_range when its event is built.
        layers.push_back(sprite(s.object, s.data));
        found = true;
      }
    // A misspelt name in the order list stops the build of the page here, so the page cannot come
    // out with a picture silently missing.
    if (!found) throw std::logic_error("no picture " + object + " for the overview page");
  }

  // The family is left empty because an overview belongs to none of the four. The returned bar
  // carries both its layers and the matching events, which are added separately below.
  const OldEditionBar bar = oldEditionBar({.language = d.language,
                                           .family = std::nullopt,
                                           .languageAction = d.languageAction,
                                           .tabs = d.tabs});
  layers.push_back(bar.bar);
  layers.push_back(bar.languageTab);
  for (const auto& tab : bar.tabs) layers.push_back(tab);
  layers.push_back(homeCloseButton());
  for (const auto& s : d.sounds) layers.push_back(s);
  // The name goes into a list because an object may be bound more than once: on page 7 b_flauto_tr
  // collects two names and so gets two events.
  for (const auto& [object, action] : d.bindings) {
    layers.push_back(binding(object, action));
    taps[object].push_back(layers.back().name);
  }
  if (d.language == OldLanguage::Spanish)
    // Names a menu group that this page does not build: shown, it finds nothing to move.
    layers.push_back(tween("gp_menu", "menu_start", {.alpha = 1, .duration = 1}));

  auto& events = page.events;
  // Adds one jump for each tap name of each listed object, all to the family's page in this page's
  // language. It reads the two maps by reference, so they have to be complete before the first
  // call.
  auto toFamily = [&](OldFamily family, const std::vector<std::string>& objects) {
    const int target = oldFamilyPage(d.language, family);
    for (const auto& object : objects) {
      // Guards against an object in the wrong list, which would send the reader to another family:
      // btuba among the strings would throw here. A name unknown to the page throws
      // std::out_of_range from at() instead.
      if (families.at(object) != family)
        throw std::logic_error(object + " is listed with another family's pictures");
      for (const auto& name : taps.at(object))
        events.push_back({.name = name,
                          .actions = {folio::GotoPage{
                              .page = target, .effect = "", .delayMs = 0, .timeMs = 0}}});
    }
  };
  toFamily(F::Percussion, kPercussionEvents);
  toFamily(F::Strings, kStringsEvents);
  toFamily(F::Voices, kVoicesEvents);
  toFamily(F::Wind, d.windEventOrder);
  // Asks for the tab events by family, so their order is the same on both pages even though the
  // tabs themselves are arranged differently.
  for (F f : {F::Percussion, F::Strings, F::Voices, F::Wind}) events.push_back(bar.tabEvent(f));
  events.push_back(bar.languageEvent);
  // The button is built a second time only to read its name, which has to equal that of the close
  // button layer added above.
  events.push_back(
      {.name = homeCloseButton().name,
       .actions = {folio::GotoPage{.page = kCover, .effect = "", .delayMs = 0, .timeMs = 0}}});
  // Comes after the last layer and event, since it works on the page as a whole.
  addTweenRelays(page);
  return page;
}

}  // namespace

// Returns page 2 and then page 7. A std::logic_error from a table that does not add up is not
// caught here, so it reaches the caller and no partial list is returned.
std::vector<folio::PageData> oldOverviewPages() {
  std::vector<folio::PageData> pages;
  for (const auto& d : table()) pages.push_back(overviewPage(d));
  return pages;
}

}  // namespace book
