// The new-edition overview pages: all 24 instruments on one page under the blue menu bar. A tap
// on an instrument plays it and, after its delay, leads to its family page; the tabs, bingo,
// back and close buttons lead on at once. One page built from a table of language data.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "book/library/instruments.h"
#include "folio/page_data.h"

namespace book {

// What a layer or an event of the page is for, where the name differs by language.
enum class OverviewRole { Close, Back, Bingo, WindTab, StringsTab, PercussionTab, Title };

// One entry of a page's event list: a family's action event, a button, or the tap on the
// instrument of that number.
using OverviewEvent = std::variant<Family, OverviewRole, std::string>;

struct OverviewLanguage {
  std::string code;  // "ES", "EN", "IT", "PT", "FR", "CA"
  int page = 0;
  double barWidth = 0;
  folio::Point recorderCentre;  // the recorder's place differs by a pixel between pages
  InstrumentOrder spriteOrder;  // drawing order, the first at the bottom
  InstrumentOrder bindingOrder;
  struct BarLayer {
    OverviewRole role;
    folio::Layer layer;
  };
  std::vector<BarLayer> barLayers;  // bingo button, tabs and titles, in building order
  // Spanish tabs change the page themselves; English ones raise the page's action events.
  enum class TabRoute { GotoPage, ActionEvent };
  TabRoute tabRoute = TabRoute::GotoPage;
  struct Narration {
    std::string key, file;
    int channel = 0;
  };
  std::optional<Narration> narration;  // plays once when the page is shown
  struct TapDelays {
    double usual = 0;
    double longer = 0;
    InstrumentOrder longerFor;
  };
  TapDelays tapDelays;  // seconds from an instrument tap to its family page
  std::vector<OverviewEvent> events;
  int windPage = 0, stringsPage = 0, percussionPage = 0, bingoPage = 0, startPage = 0;
};

// ES (25), EN (29), IT (39), PT (45), FR (51), CA (57).
const std::vector<OverviewLanguage>& overviewLanguages();

folio::PageData overviewPage(const OverviewLanguage& language);
std::vector<folio::PageData> overviewPages();

}  // namespace book
