// The new-edition overview pages: all 24 instruments on one page under the blue menu bar. A tap
// on an instrument plays it and, after its delay, leads to its family page; the tabs, bingo,
// back and close buttons lead on at once. One page built from a table of language data.
#pragma once

#include <string>
#include <vector>

#include "book/library/instruments.h"
#include "folio/page_data.h"

namespace book {

struct OverviewLanguage {
  std::string code;  // "ES", "EN"
  int page = 0;
  double barWidth = 0;
  folio::Point recorderCentre;  // the recorder's place differs by a pixel between pages
  folio::Layer bingoButton;
  struct Tab {
    Family family;
    folio::Layer layer;
  };
  std::vector<Tab> tabs;  // in building order
  // Spanish tabs change the page themselves; English ones raise the page's action events.
  enum class TabRoute { GotoPage, ActionEvent };
  TabRoute tabRoute = TabRoute::GotoPage;
  folio::Layer title;
  std::string narrationKey, narrationFile;
  int narrationChannel = 0;
  int windPage = 0, stringsPage = 0, percussionPage = 0, bingoPage = 0, startPage = 0;
};

// ES (25), EN (29).
const std::vector<OverviewLanguage>& overviewLanguages();

folio::PageData overviewPage(const OverviewLanguage& language);
std::vector<folio::PageData> overviewPages();

}  // namespace book
