/*
 * Gives every page number from 1 to kPageCount its modules: first from the data passed in, then as
 * empty pages for the numbers left over. The first entry for a number wins; duplicates and numbers
 * out of range are dropped silently.
 */
#include "folio/book_setup.h"

#include "folio/actions/page_commands.h"
#include "folio/layers/layers.h"
#include "folio/runtime.h"

namespace folio {

PageFactories standardFactories() {
  return PageFactories{makeLayerModule, makeCommandModule};
}

void defineBook(Runtime& rt, const std::vector<PageData>& pages, const PageFactories& factories) {
  // One slot more than there are pages, so a page number is its own index.
  std::vector<bool> seen(kPageCount + 1, false);
  for (const auto& p : pages) {
    if (p.number < 1 || p.number > kPageCount || seen[static_cast<std::size_t>(p.number)]) continue;
    seen[static_cast<std::size_t>(p.number)] = true;
    definePage(rt, std::make_shared<const PageData>(p), factories);
  }
  for (int n = 1; n <= kPageCount; ++n)
    if (!seen[static_cast<std::size_t>(n)])
      definePage(rt, std::make_shared<const PageData>(PageData{n, {}, {}}), factories);
}

}  // namespace folio
