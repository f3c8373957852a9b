#include "book/book.h"

namespace book {

std::vector<folio::PageData> pages() {
  std::vector<folio::PageData> all;
  for (int n = 1; n <= kPages; ++n) all.push_back(folio::PageData{n, {}, {}});
  return all;
}

}  // namespace book
