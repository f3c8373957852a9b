// The new-edition family pages with spoken names (ES 23, 26, 27; EN 30, 31, 32): the eight
// instruments of one family on its painting under the blue menu bar. A tap plays the
// instrument's sound and tap sequence and, after a delay, its spoken name; the tabs, bingo, back
// and close buttons lead on at once. One builder over a table of page data; each page lists its
// layers and events in an order of its own, given as slots.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "book/library/instruments.h"
#include "engine/display.h"
#include "folio/page_data.h"

namespace book {

enum class Language { Spanish, English };

// What a tap on one instrument does on a family page, in both languages.
struct SpokenName {
  std::string number;  // the instrument
  // File names without ".mp3"; the sound key is the name cut to 15 characters.
  std::string spanish, english;
  int channel = 0;  // the same on both pages
  double spanishDelayMs = 2000, englishDelayMs = 2000;
  int soundLoops = 0;  // of the instrument's own sound
  double soundVolume = 0.8;
  std::string spanishTimer, englishTimer;  // names in the timer registry
};
const std::vector<SpokenName>& spokenNames();  // in instrument order
const SpokenName& spokenName(const std::string& number);

// "A02_ES_triangulo" -> "A02_ES_triangul".
std::string spokenNameKey(const std::string& fileStem);

// A family page's own sprite of an instrument: the instrument's sheet and frames with the
// page's sequences and, where given, another centre or frame order.
struct FamilySprite {
  std::string number;
  engine::Sequence idle, tap;
  std::vector<engine::FrameRect> frames{};  // empty: the instrument's own
  bool moved = false;
  folio::Point centre{};
};

// One place in a page's layer list or event list.
struct Slot {
  enum class Kind {
    Background,
    Painting,
    Sprite,
    Close,
    Bar,
    Back,
    Bingo,
    Tab,  // the tab of another family
    OwnTab,
    Marker,
    Title,
    Sound,       // the instrument's sound
    SpokenName,  // the instrument's spoken name
    Intro,
    Binding,  // in the event list: the instrument's tap
  };
  Kind kind;
  std::string number{};  // the instrument, for Sprite, Sound, SpokenName and Binding
  Family family{};       // Tab
};

// The order of a tap's three steps: S the tap sequence, I the instrument sound, N the
// delayed spoken name.
enum class Steps { SIN, NIS, INS, ISN };

struct FamilyControl {
  folio::Layer layer;
  int target = 0;
};

struct FamilyPage {
  int number = 0;
  Language language = Language::Spanish;
  Family family = Family::Wind;
  folio::Layer painting;
  double barWidth = 0;
  FamilyControl close, back, bingo;
  std::vector<std::pair<Family, FamilyControl>> tabs;
  folio::Layer ownTab, marker, title;
  std::string intro;  // its key; the file adds ".mp3"
  int introChannel = 0;
  std::vector<FamilySprite> sprites;                              // the eight, any order
  std::vector<std::pair<std::string, std::string>> tapActions{};  // the page's own bindings
  std::vector<std::string> streamedSounds{};  // instruments whose sound is a stream here
  Steps steps = Steps::SIN;
  std::vector<std::pair<std::string, Steps>> ownSteps{};
  std::vector<Slot> layers;  // after page_common
  std::vector<Slot> events;
};

// 23, 26, 27, 30, 31, 32.
const std::vector<FamilyPage>& familyPageTable();

folio::PageData familyPage(const FamilyPage& page);
std::vector<folio::PageData> familyPages();

}  // namespace book
