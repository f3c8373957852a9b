// The new-edition family pages without spoken names, French (47, 48, 49) and Catalan (53, 54,
// 55): the eight instruments of one family on its painting, under the close button and the blue
// menu bar with back button, family tabs, bingo button, marker and title. A tap plays the
// instrument's sound and tap sequence at once; the controls lead on at once. One builder over
// three tables: the two languages, the three families and the six pages.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "book/library/instruments.h"
#include "engine/display.h"
#include "folio/page_data.h"

namespace book::frca {

enum class Language { French, Catalan };

// What the furniture looks like in one language.
struct LanguageData {
  Language language = Language::French;
  int overview = 0, bingo = 0, wind = 0, strings = 0, percussion = 0;  // its pages
  struct Picture {
    std::string object, file;
  };
  std::vector<std::pair<Family, Picture>> tabs;  // wind, strings, percussion
  Picture bingoButton;
  double tabY = 0, bingoY = 0;             // the tabs share one row
  std::optional<folio::Layer> lowerTitle;  // under the tabs
  folio::Layer topTitle;                   // over the tabs and the marker
};

// A family page's own form of an instrument's sprite: the instrument's sheet with the page's
// sequences and, where given, another frame order or centre. `library` keeps the instrument's
// own sprite.
struct FamilySprite {
  std::string number;
  engine::Sequence idle{}, tap{};
  std::vector<engine::FrameRect> frames{};  // empty: the instrument's own
  std::optional<folio::Point> centre{};
  bool library = false;
};

// What a tap on an instrument does, besides playing its sprite's tap sequence.
struct Tap {
  std::string number;
  bool soundFirst = false;
  int loops = 0;  // 1 plays the sound twice
  double volume = 0.8;
};

// What one family's page holds, the same in both languages.
struct FamilyData {
  Family family = Family::Wind;
  bool whiteBackground = true;
  folio::Layer painting;
  std::vector<FamilySprite> sprites;                              // in list order
  InstrumentOrder sounds;                                         // in list order
  InstrumentOrder bindings;                                       // in list order
  std::vector<std::pair<std::string, std::string>> tapActions{};  // the family's own bindings
  std::vector<std::string> streamedSounds{};  // instruments whose sound is a stream here
  std::vector<Tap> taps;                      // in the page's event order
};

// One page: what its furniture names and where its marker and bar stand.
struct PageRow {
  int number = 0;
  Language language = Language::French;
  Family family = Family::Wind;
  double barWidth = 0;
  std::string closeAction;                                 // "plkb_close_button_<action>"
  std::vector<std::pair<Family, std::string>> tabActions;  // the two other families
  std::string bingoAction;
  folio::Point marker;
};

const LanguageData& languageData(Language language);
const FamilyData& familyData(Family family);
// 47, 48, 49, 53, 54, 55.
const std::vector<PageRow>& pageRows();

folio::PageData familyPage(const PageRow& row);

}  // namespace book::frca
