// The old edition's navigation: the page-number table by language and family, and the bar along
// the bottom with the language tab and the four family tabs, the tick over the page's own tab
// and the back button. The overview pages show the bar without tick and back button, and the
// pond maps take its language tab alone.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "folio/page_data.h"

namespace book {

enum class OldLanguage { Spanish, English };
enum class OldFamily { Percussion, Strings, Voices, Wind };

OldLanguage otherLanguage(OldLanguage language);
int oldOverviewPage(OldLanguage language);                  // 2, 7
int oldFamilyPage(OldLanguage language, OldFamily family);  // 3-6, 8-11

// The language tab shown on a page of `shown`: it leads to the other language.
folio::Layer oldLanguageTab(OldLanguage shown, const std::string& action);

struct OldEditionBarData {
  OldLanguage language = OldLanguage::Spanish;
  // The page's own family: its tab is a plain image under the tick, the language tab leads to
  // the twin family page and a back button leads to the overview. None on the overview pages,
  // whose language tab leads to the other overview.
  std::optional<OldFamily> family{};
  std::string languageAction;  // event word of the language tab
  struct Tab {
    OldFamily family = OldFamily::Percussion;
    std::string action;  // event word; unused for the own tab
  };
  std::vector<Tab> tabs;  // in the page's building order
};

struct OldEditionBar {
  folio::Layer bar, languageTab;
  std::vector<folio::Layer> tabs;  // as the data lists them
  std::optional<folio::Layer> tick, back;
  // The command of every button: language tab, each tab button, back button.
  folio::EventCommand languageEvent;
  std::vector<std::pair<OldFamily, folio::EventCommand>> tabEvents;
  std::optional<folio::EventCommand> backEvent;

  const folio::EventCommand& tabEvent(OldFamily family) const;
};

OldEditionBar oldEditionBar(const OldEditionBarData& data);

}  // namespace book
