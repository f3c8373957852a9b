// The keyboard pages, Spanish (page 16) and English (page 19): seven white keys over the pond
// that play the notes C to B on release, swell the key's note on the staff and send its
// syllable up off the screen; three narrations, an endless ambience and drifting lilies and
// leaves; the close button leaves the pond pages.
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "book/build.h"
#include "book/pages/pages.h"
#include "book/parts/pond_instruments.h"

namespace book {

namespace {

using folio::SoundLayer;
using folio::TweenLayer;

struct KeyboardLanguage {
  int page = 0;
  std::string text;  // object of the text picture at the top left
  folio::ImageLayer textImage;
  std::string pressedFolder;  // where the keys' pressed images lie
  // The three narrations and the ambience, in building order.
  std::vector<folio::Layer> voices;
  int close = 0;  // the close button's target
};

// A narration or the ambience: a stream that goes with the page.
folio::Layer stream(const std::string& key, const std::string& file, int channel,
                    double delayMs = 0, const std::string& timer = "", int loops = 0) {
  return sound(key,
               {.file = file,
                .stream = true,
                .stopChannel = channel,
                .start = delayMs > 0 ? SoundLayer::Start::AfterDelay : SoundLayer::Start::AtShow,
                .delayMs = delayMs,
                .timerName = timer,
                .volume = 1,
                .loops = loops,
                .release = SoundLayer::Release::Always});
}

folio::Layer ambience() {
  return stream("amb_campo", "amb_campo.mp3", 11, 0, "", -1);
}

std::vector<KeyboardLanguage> table() {
  return {
      {.page = 16,
       .text = "text_GAME_03",
       .textImage =
           {.file = "p16/text_game_03.png", .width = 890, .height = 284, .x = 427, .y = 119},
       .pressedFolder = "p16/",
       .voices = {stream("a04_es_03", "A04_ES_03.mp3", 10),
                  stream("a01_es_09", "A01_ES_09.mp3", 12, 20000, "newTimer_161"),
                  stream("a01_es_10", "A01_ES_10.mp3", 8, 40000, "newTimer_162"), ambience()},
       // The pond path starts at the map of the language.
       .close = 12},
      {.page = 19,
       .text = "ENtext03",
       .textImage = {.file = "p19/entext03.png", .width = 894, .height = 304, .x = 414, .y = 120},
       .pressedFolder = "p19/",
       .voices = {ambience(), stream("b04_eng_03", "B04_ENG_03.mp3", 9),
                  stream("b01_eng_10", "B01_ENG_10.mp3", 10, 20000, "newTimer_191"),
                  stream("b01_eng_09", "B01_ENG_09.mp3", 12, 40000, "newTimer_192")},
       .close = 13},
  };
}

// One white key with its note, its staff note and its syllable.
struct Key {
  char letter;             // 'C' .. 'B'
  int number;              // 1 .. 7, from the left
  double x;                // the key's centre; every key stands at y 1266
  std::string syllable;    // "DO" .. "SI"
  folio::ImageLayer note;  // the staff note
  bool noteStaysLarge;     // C stays swollen; the others swell and shrink back
  folio::ImageLayer syllableImage;
  folio::Point syllableEnd;    // above the top edge
  int channel;                 // its letter's place counted from A
  bool syllableFirst = false;  // its command starts the syllable before the staff note
};

folio::ImageLayer picture(std::string file, double width, double height, double x, double y,
                          double alpha = 1) {
  return {
      .file = std::move(file), .width = width, .height = height, .x = x, .y = y, .alpha = alpha};
}

const std::vector<Key>& keys() {
  static const std::vector<Key> all = {
      {'C',
       1,
       258,
       "DO",
       picture("plkdo_nota.png", 142, 294, 250, 792),
       true,
       picture("plkdo.png", 181, 104, 261, 1206, 0),
       {261.5, -112},
       3},
      {'D',
       2,
       507,
       "RE",
       picture("plkre_nota.png", 96, 292, 499, 764),
       false,
       picture("plkre.png", 166, 101, 502, 1208, 0),
       {502, -113.5},
       4},
      {'E',
       3,
       762,
       "MI",
       picture("plkmi_nota.png", 96, 292, 764, 736),
       false,
       picture("plkmi.png", 127, 101, 767, 1208, 0),
       {767.5, -113.5},
       5},
      {'F',
       4,
       1014,
       "FA",
       picture("plkfa_nota.png", 96, 292, 1023, 685),
       false,
       picture("plkfa.png", 159, 101, 1028, 1208, 0),
       {1028.5, -113.5},
       6},
      {'G',
       5,
       1266,
       "SOL",
       picture("plksol_nota.png", 96, 292, 1262, 639),
       false,
       picture("plksol.png", 247, 104, 1264, 1206, 0),
       {1264.5, -112},
       7},
      {'A',
       6,
       1518,
       "LA",
       picture("plkla_nota.png", 96, 296, 1514, 606),
       false,
       picture("plkla.png", 153, 101, 1518, 1208, 0),
       {1518.5, -113.5},
       1},
      {'B',
       7,
       1776,
       "SI",
       picture("plksi_nota.png", 96, 292, 1787, 568),
       false,
       picture("plksi.png", 109, 104, 1783, 1206, 0),
       {1783.5, -112},
       2,
       true},
  };
  return all;
}

const Key& key(char letter) {
  for (const auto& k : keys())
    if (k.letter == letter) return k;
  throw std::logic_error(std::string("no key ") + letter);
}

std::string lower(char letter) {
  return std::string(1, static_cast<char>(letter - 'A' + 'a'));
}
std::string noteObject(const Key& k) {
  return "plk" + k.syllable + "_NOTA";
}
std::string syllableObject(const Key& k) {
  return "plk" + k.syllable;
}
std::string noteTween(const Key& k) {
  return std::string("nota_") + k.letter;
}
std::string syllableTween(const Key& k) {
  return "linear_" + k.syllable;
}
std::string keyObject(const Key& k) {
  return "plkT_0" + std::to_string(k.number);
}
std::string keyAction(const Key& k) {
  return std::string("but_") + k.letter;
}

folio::Layer keyLayer(const Key& k, const std::string& pressedFolder) {
  const std::string digit = std::to_string(k.number);
  return button(keyObject(k), keyAction(k),
                {.variant = folio::ButtonLayer::Variant::Key,
                 .image = picture("plkt_0" + digit + ".png", 258, 542, k.x, 1266),
                 .pressedFile = pressedFolder + "plkt_" + digit + digit + ".png"});
}

// Loaded whole at the first visit and kept for the rest of the run.
folio::Layer noteSound(const Key& k) {
  return sound(lower(k.letter), {.file = std::string(1, k.letter) + ".mp3",
                                 .stream = false,
                                 .stopChannel = k.channel,
                                 .start = SoundLayer::Start::None,
                                 .release = SoundLayer::Release::Never});
}

// Swells to 1.1 about its centre after 0.1 s; all but C shrink back.
folio::Layer noteSwell(const Key& k) {
  return tween(noteObject(k), noteTween(k),
               {.x = k.note.x,
                .y = k.note.y,
                .alpha = 1,
                .rotation = 0,
                .xScale = 1.1,
                .yScale = 1.1,
                .duration = 0.2,
                .delay = 0.1,
                .repeat = k.noteStaysLarge ? 1 : 2,
                .reflect = !k.noteStaysLarge,
                .paused = true});
}

// Rises from behind its key, fading in, until it has left over the top edge.
folio::Layer syllableFlight(const Key& k) {
  return tween(syllableObject(k), syllableTween(k),
               {.x = k.syllableEnd.x,
                .y = k.syllableEnd.y,
                .alpha = 1,
                .rotation = 0,
                .xScale = 1,
                .yScale = 1,
                .duration = 2,
                .delay = 0.2,
                .repeat = 1,
                .reflect = false,
                .paused = true});
}

TweenLayer driftLeft(double x, double y, double seconds, double delay, double scale, int repeat) {
  return {.x = x,
          .y = y,
          .alpha = 1,
          .rotation = 0,
          .xScale = scale,
          .yScale = scale,
          .duration = seconds,
          .delay = delay,
          .repeat = repeat,
          .reflect = false};
}

folio::PageData keyboardPage(const KeyboardLanguage& lang) {
  const folio::Layer close =
      button("plkb_close", "but_cerrar",
             {.image = {.file = "plkb_close.png", .width = 182, .height = 154, .x = 1942, .y = 106},
              .taps = 1});
  folio::PageData page{.number = lang.page, .layers = {}, .events = {}};
  auto add = [&page](folio::Layer l) { page.layers.push_back(std::move(l)); };

  add(pondBackground());
  add(image("plkninfea_01", picture("plkninfea_01.png", 814, 314, 1655, 264)));
  add(image("plkninfea_02", picture("plkninfea_02.png", 814, 314, 2469, 341)));
  folio::ImageLayer leaf = picture("plkleaf.png", 1828, 688, 662, 600);
  leaf.scale = 0.4;
  add(image("plkleaf", leaf));
  folio::ImageLayer secondLeaf = picture("plkleaf_copy.png", 1828, 688, 2561, 615);
  secondLeaf.scale = 0.3;
  add(image("plkleaf_copy", secondLeaf));
  add(image(lang.text, lang.textImage));
  for (const auto& k : keys()) add(image(noteObject(k), k.note));
  add(image("plkchiave", picture("plkchiave.png", 2298, 534, 908, 689)));
  add(close);
  for (const auto& k : keys()) add(image(syllableObject(k), k.syllableImage));
  add(image("plkT_0", picture("plkt_0.png", 258, 542, 0, 1266)));
  for (const auto& k : keys()) add(keyLayer(k, lang.pressedFolder));
  add(image("plkT_00", picture("plkt_00.png", 258, 542, 2031, 1266)));
  // Pictures without listeners over the keys: a touch on them reaches the key beneath.
  add(image("plkLETRAS", picture("plkletras.png", 1604, 94, 1013, 1446)));
  add(image("plkteclasnegras", picture("plkteclasnegras.png", 1466, 324, 1015, 1154)));
  for (const auto& v : lang.voices) add(v);
  for (char letter : {'A', 'B', 'C', 'D', 'E', 'F', 'G'}) add(noteSound(key(letter)));
  for (char letter : {'C', 'D', 'E', 'F', 'G'}) add(noteSwell(key(letter)));
  add(syllableFlight(key('B')));
  for (char letter : {'C', 'D', 'E', 'F', 'G', 'A'}) add(syllableFlight(key(letter)));
  add(noteSwell(key('B')));
  add(noteSwell(key('A')));
  add(tween("plkninfea_01", "linear_ninfea", driftLeft(-661, 274, 100, 0.1, 1, 1)));
  add(tween("plkninfea_02", "linear_ninfea2",
            driftLeft(-488, 118, 100, 40, 0.8, TweenLayer::kEndless)));
  add(tween("plkleaf", "linear_leaf", driftLeft(-1019, 321, 40, 0.1, 0.35, 1)));
  add(tween("plkleaf_copy", "linear_leaf2",
            driftLeft(-1099, 771, 80, 80, 0.3, TweenLayer::kEndless)));

  page.events.push_back(
      {.name = close.name,
       .actions = {folio::GotoPage{.page = lang.close, .effect = "", .delayMs = 0, .timeMs = 0}}});
  for (char letter : {'B', 'C', 'D', 'E', 'F', 'G', 'A'}) {
    const Key& k = key(letter);
    const folio::PlayAnimation swell{noteTween(k)}, flight{syllableTween(k)};
    folio::EventCommand ev{.name = keyLayer(k, lang.pressedFolder).name, .actions = {}};
    // The note keeps the channel that its play reports.
    ev.actions.push_back(folio::PlayAudio{.sound = lower(letter),
                                          .channel = k.channel,
                                          .keepChannel = true,
                                          .delayMs = 0,
                                          .loops = 0,
                                          .volume = 1});
    if (k.syllableFirst) {
      ev.actions.push_back(flight);
      ev.actions.push_back(swell);
    } else {
      ev.actions.push_back(swell);
      ev.actions.push_back(flight);
    }
    page.events.push_back(std::move(ev));
  }
  addTweenRelays(page);
  return page;
}

}  // namespace

std::vector<folio::PageData> keyboardPages() {
  std::vector<folio::PageData> pages;
  for (const auto& lang : table()) pages.push_back(keyboardPage(lang));
  return pages;
}

}  // namespace book
