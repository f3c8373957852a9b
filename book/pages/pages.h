// The pages written as data, by page number.
#pragma once

#include <vector>

#include "folio/page_data.h"

namespace book {

folio::PageData coverPage();                                  // page 1
std::vector<folio::PageData> pondMapPages();                  // pages 12, 13
std::vector<folio::PageData> pondScenePages();                // pages 14, 17
std::vector<folio::PageData> listeningPages();                // pages 15, 18
std::vector<folio::PageData> keyboardPages();                 // pages 16, 19
std::vector<folio::PageData> promotionPages();                // pages 20, 21
std::vector<folio::PageData> familyPages();                   // pages 23, 26, 27, 30, 31, 32
std::vector<folio::PageData> italianPortugueseFamilyPages();  // pages 35, 36, 37, 41, 42, 43
std::vector<folio::PageData> startPages();                    // pages 24, 28, 34, 40, 46, 52
std::vector<folio::PageData> overviewPages();                 // pages 25, 29, 39, 45, 51, 57
folio::PageData creditsPage();                                // page 58
std::vector<folio::PageData> bingoPages();                    // pages 22, 33, 38, 44, 50, 56

// The old edition.
std::vector<folio::PageData> oldOverviewPages();    // pages 2, 7
std::vector<folio::PageData> oldPercussionPages();  // pages 3, 8
std::vector<folio::PageData> oldStringsPages();     // pages 4, 9
std::vector<folio::PageData> oldVoicesPages();      // pages 5, 11
std::vector<folio::PageData> oldWindPages();        // pages 6, 10

// Pages 47, 48, 49 (FR) and 53, 54, 55 (CA).
std::vector<folio::PageData> frenchCatalanFamilyPages();

}  // namespace book
