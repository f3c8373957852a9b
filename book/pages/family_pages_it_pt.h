// The new-edition family pages without narration (IT 35, 36, 37; PT 41, 42, 43): the eight
// instruments of one family on its painting under the blue menu bar. A tap plays the
// instrument's sound and tap sequence at once and nothing follows; the tabs, bingo, back and
// close buttons lead on at once. One builder over three tables: the two languages, the three
// families and the six pages, each page listing its bar and its events in an order of its own.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "book/library/instruments.h"
#include "engine/display.h"
#include "folio/page_data.h"

namespace book::family_it_pt {

// A language's controls on the bar, the pages they lead to and its title.
struct Language {
  std::string code;  // "IT", "PT"
  int overview = 0, bingo = 0;
  int wind = 0, strings = 0, percussion = 0;
  struct Tab {
    Family family;
    std::string object, file, action;  // the button is "<object>_button_<action>"
    folio::Point centre;
  };
  std::vector<Tab> tabs;  // wind, strings, percussion
  std::string bingoObject, bingoFile;
  folio::Point bingoCentre;
  std::string titleObject, titleFile;
  double titleWidth = 0, titleHeight = 0;
  folio::Point titleCentre;
};
const std::vector<Language>& languages();  // IT, PT

// A family page's own sprite of an instrument: the instrument's sheet and frames with the
// family pages' sequences and, where given, another frame order or centre.
struct FamilySprite {
  std::string number;
  engine::Sequence idle, tap;
  std::vector<engine::FrameRect> frames{};  // empty: the instrument's own
  bool moved = false;
  folio::Point centre{};
};

// What a tap on an instrument does: its sound at once, with its tap sequence.
struct InstrumentTap {
  std::string number;
  int loops = 0;
  double volume = 0.8;
  bool soundFirst = false;  // the order of the command's two calls
};

// What the Italian and the Portuguese page of one family share.
struct FamilyData {
  Family family;
  folio::Layer painting;
  std::vector<FamilySprite> sprites;  // in building order
  InstrumentOrder sounds, bindings;   // building order of the sound layers and tap bindings
  std::vector<InstrumentTap> taps;
  std::vector<std::pair<std::string, std::string>> tapActions{};  // the family's own bindings
  std::vector<std::string> streamedSounds{};  // instruments whose sound is a stream here
  std::string closeAction;                    // "plkb_close_button_<closeAction>"
  double barWidth = 0;
};
const std::vector<FamilyData>& families();  // wind, strings, percussion

// One place in a page's bar or event list.
struct Slot {
  enum class Kind { Close, Back, Bingo, Tab, OwnTab, Marker, Title, Instruments };
  Kind kind;
  Family family{};  // Tab
};

struct PageRow {
  int number = 0;
  std::string language;  // code
  Family family = Family::Wind;
  bool background = true;  // the white rectangle under the painting
  double barWidth = 0;     // 0: the family's
  folio::Point marker;     // over the page's own tab
  std::vector<Slot> bar;   // after the back button: tabs, bingo, marker and title
  std::vector<Slot> events;
  std::vector<std::pair<Family, std::string>> tabActions{};  // where a tab's event is named apart
};
const std::vector<PageRow>& pageRows();  // 35, 36, 37, 41, 42, 43

folio::PageData familyPage(const PageRow& row);

}  // namespace book::family_it_pt
