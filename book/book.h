// The 58 pages of the book, as data.
#pragma once

#include <vector>

#include "folio/page_data.h"

namespace book {

constexpr int kPages = 58;

// Every page 1..58 in page order; a page not written yet has no layers and no events.
std::vector<folio::PageData> pages();

}  // namespace book
