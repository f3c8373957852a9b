/*
 * Builds the whole book by making an empty slot for each page number and moving every written page
 * into the slot its number names. The order of the groups therefore does not affect the result.
 */
#include "book/book.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "book/pages/pages.h"

namespace book {

folio::PageData firstPage() {
  return coverPage();
}

std::vector<folio::PageData> pages() {
  std::vector<folio::PageData> all;
  for (int n = 1; n <= kPages; ++n) all.push_back(folio::PageData{n, {}, {}});
  // Page 58 goes to slot 57; a number outside 1..kPages makes at() throw.
  auto put = [&all](folio::PageData page) {
    folio::PageData& slot = all.at(static_cast<std::size_t>(page.number - 1));
    if (!slot.layers.empty() || !slot.events.empty())
      throw std::logic_error("page " + std::to_string(page.number) + " is written twice");
    slot = std::move(page);
  };
  // Goes through firstPage() so that the two cannot differ.
  put(firstPage());
  put(creditsPage());
  for (auto* group : {pondMapPages, pondScenePages, listeningPages, keyboardPages, promotionPages,
                      familyPages, italianPortugueseFamilyPages, startPages, overviewPages,
                      bingoPages, frenchCatalanFamilyPages})
    for (auto& page : group()) put(std::move(page));
  for (auto* group :
       {oldOverviewPages, oldPercussionPages, oldStringsPages, oldWindPages, oldVoicesPages})
    for (auto& page : group()) put(std::move(page));
  return all;
}

}  // namespace book
