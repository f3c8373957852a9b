#include "book/book.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "book/pages/pages.h"

namespace book {

std::vector<folio::PageData> pages() {
  std::vector<folio::PageData> all;
  for (int n = 1; n <= kPages; ++n) all.push_back(folio::PageData{n, {}, {}});
  auto put = [&all](folio::PageData page) {
    folio::PageData& slot = all.at(static_cast<std::size_t>(page.number - 1));
    if (!slot.layers.empty() || !slot.events.empty())
      throw std::logic_error("page " + std::to_string(page.number) + " is written twice");
    slot = std::move(page);
  };
  put(coverPage());
  for (auto& page : startPages()) put(std::move(page));
  for (auto& page : overviewPages()) put(std::move(page));
  for (auto& page : familyPages()) put(std::move(page));
  for (auto& page : oldOverviewPages()) put(std::move(page));
  for (auto& page : oldPercussionPages()) put(std::move(page));
  for (auto& page : oldStringsPages()) put(std::move(page));
  for (auto& page : oldWindPages()) put(std::move(page));
  for (auto& page : oldVoicesPages()) put(std::move(page));
  put(creditsPage());
  return all;
}

}  // namespace book
