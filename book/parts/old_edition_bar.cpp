/*
 * Builds the navigation of an old-edition page as layers together with the events that belong to
 * them, leaving it to the caller to place both in a page. oldEditionBar first settles the language
 * tab, then turns each listed family into a plain image or a button, and adds tick and back button
 * only when the page has a family of its own. Each event takes its name from the finished button
 * layer, and its target from the two page-number functions.
 */
#include "book/parts/old_edition_bar.h"

#include <stdexcept>

#include "book/build.h"

namespace book {

namespace {

// One size for the eight family tabs and the two language tabs; tabImage applies it to all ten.
constexpr double kTabWidth = 304, kTabHeight = 168;
// Used for each move to a family page, from a tab or from the language tab.
constexpr const char kCrossFade[] = "crossFade";
// Used only between the two overview pages.
constexpr const char kFlip[] = "flipFadeOutIn";

struct TabLook {
  std::string object, file;
  double x = 0, y = 0;
};

// The Spanish and the English tab of one slot stand a few pixels apart.
TabLook tabLook(OldLanguage language, OldFamily family) {
  const bool es = language == OldLanguage::Spanish;
  switch (family) {
    case OldFamily::Wind:
      return es ? TabLook{"plkb_VIENTO", "plkb_viento.png", 636, 1446}
                : TabLook{"plkWIND", "plkwind.png", 628, 1452};
    case OldFamily::Strings:
      return es ? TabLook{"plkb_CUERDA", "plkb_cuerda.png", 1024, 1446}
                : TabLook{"plkSTRING", "plkstring.png", 1022, 1452};
    case OldFamily::Percussion:
      return es ? TabLook{"plkb_PERCU", "plkb_percu.png", 1423, 1446}
                : TabLook{"plkPERCUSSION", "plkpercussion.png", 1426, 1456};
    case OldFamily::Voices:
      return es ? TabLook{"plkb_VOCES", "plkb_voces.png", 1805, 1446}
                : TabLook{"plkVOICES", "plkvoices.png", 1808, 1452};
  }
  throw std::logic_error("unknown old-edition family");
}

// One x serves both languages, 124 to 131 left of the Spanish tab's centre: for Wind, 636 - 505 =
// 131.
double tickX(OldFamily family) {
  switch (family) {
    case OldFamily::Wind:
      return 505;
    case OldFamily::Strings:
      return 900;
    case OldFamily::Percussion:
      return 1294;
    case OldFamily::Voices:
      return 1681;
  }
  throw std::logic_error("unknown old-edition family");
}

folio::ImageLayer tabImage(const TabLook& look) {
  return {.file = look.file, .width = kTabWidth, .height = kTabHeight, .x = look.x, .y = look.y};
}

folio::EventCommand go(const folio::Layer& button, int page, const std::string& effect) {
  return {.name = button.name,
          .actions = {folio::GotoPage{.page = page, .effect = effect, .delayMs = 0, .timeMs = 0}}};
}

}  // namespace

OldLanguage otherLanguage(OldLanguage language) {
  return language == OldLanguage::Spanish ? OldLanguage::English : OldLanguage::Spanish;
}

int oldOverviewPage(OldLanguage language) {
  return language == OldLanguage::Spanish ? 2 : 7;
}

// The English numbers are not the Spanish ones plus five: Voices goes from 5 to 11 and Wind from 6
// to 10. Hence a table and no arithmetic.
int oldFamilyPage(OldLanguage language, OldFamily family) {
  const bool es = language == OldLanguage::Spanish;
  switch (family) {
    case OldFamily::Percussion:
      return es ? 3 : 8;
    case OldFamily::Strings:
      return es ? 4 : 9;
    case OldFamily::Voices:
      return es ? 5 : 11;
    case OldFamily::Wind:
      return es ? 6 : 10;
  }
  throw std::logic_error("unknown old-edition family");
}

// The picture names the language it leads to, so a Spanish page gets the ENG tab.
folio::Layer oldLanguageTab(OldLanguage shown, const std::string& action) {
  const TabLook look = shown == OldLanguage::Spanish
                           ? TabLook{"plkB_ENG_large", "plkb_eng_large.png", 242, 1446}
                           : TabLook{"plkB_ESP_large_", "plkb_esp_large_.png", 243, 1452};
  return button(look.object, action, {.image = tabImage(look), .taps = 1});
}

// Throws for the page's own family as well, since that tab is an image without an event. The
// reference points into this bar and lasts no longer than it does.
const folio::EventCommand& OldEditionBar::tabEvent(OldFamily family) const {
  for (const auto& [f, event] : tabEvents)
    if (f == family) return event;
  throw std::out_of_range("the bar has no tab button for this family");
}

OldEditionBar oldEditionBar(const OldEditionBarData& data) {
  const OldLanguage other = otherLanguage(data.language);
  OldEditionBar bar{
      .bar = image("plkbarra",
                   {.file = "plkbarra.png", .width = 2054, .height = 216, .x = 1024, .y = 1428}),
      .languageTab = oldLanguageTab(data.language, data.languageAction),
      .tabs = {},
      .tick = std::nullopt,
      .back = std::nullopt,
      .languageEvent = {},
      .tabEvents = {},
      .backEvent = std::nullopt,
  };
  // Spanish Strings, page 4, leads to its twin on page 9; without a family, page 2 leads to page
  // 7.
  bar.languageEvent = data.family
                          ? go(bar.languageTab, oldFamilyPage(other, *data.family), kCrossFade)
                          : go(bar.languageTab, oldOverviewPage(other), kFlip);
  for (const auto& tab : data.tabs) {
    const TabLook look = tabLook(data.language, tab.family);
    // An empty optional equals no family, so on an overview page every tab becomes a button.
    if (data.family == tab.family) {
      bar.tabs.push_back(image(look.object, tabImage(look)));
      continue;
    }
    folio::Layer layer = button(look.object, tab.action, {.image = tabImage(look), .taps = 1});
    // The event reads the layer's name, so it has to be made before the layer is moved into the
    // list below.
    bar.tabEvents.emplace_back(tab.family,
                               go(layer, oldFamilyPage(data.language, tab.family), kCrossFade));
    bar.tabs.push_back(std::move(layer));
  }
  // Tick, back button and back event are set together or not at all; oldFamilyPage relies on this.
  if (data.family) {
    // The tick's centre, 1362, is the top edge of a Spanish tab: 1446 less half of 168.
    bar.tick = image(
        "check",
        {.file = "check.png", .width = 80, .height = 100, .x = tickX(*data.family), .y = 1362});
    bar.back = button(
        "plkb_back", "but_gotodos",
        {.image = {.file = "plkb_back.png", .width = 200, .height = 154, .x = 1936, .y = 107},
         .taps = 1});
    bar.backEvent = go(*bar.back, oldOverviewPage(data.language), "");
  }
  return bar;
}

}  // namespace book
