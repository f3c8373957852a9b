// The 58 pages of the book, as data.
#pragma once

#include <vector>

#include "folio/config.h"
#include "folio/page_data.h"

namespace book {

// As many pages as the framework keeps a place for.
constexpr int kPages = folio::kPageCount;

// Every page 1..58 in page order; a page not written yet has no layers and no events.
std::vector<folio::PageData> pages();

// Page 1 as pages() has it, made alone in a fraction of the time: its files can decode while
// the rest of the book is made.
folio::PageData firstPage();

}  // namespace book
