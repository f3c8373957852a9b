// The pages written as data, by page number.
#pragma once

#include <vector>

#include "folio/page_data.h"

namespace book {

folio::PageData coverPage();                   // page 1
std::vector<folio::PageData> startPages();     // pages 24, 28, 34, 40, 46, 52
folio::PageData creditsPage();                 // page 58
std::vector<folio::PageData> overviewPages();  // pages 25, 29

// Pages 47, 48, 49 (FR) and 53, 54, 55 (CA).
std::vector<folio::PageData> frenchCatalanFamilyPages();

}  // namespace book
