// Puts a book's pages into a run: every page's modules, with the layer and command makers.
#pragma once

#include <memory>
#include <vector>

#include "folio/page_data.h"
#include "folio/page_scene.h"

namespace folio {

class Runtime;

// The layer kinds and the actions library of the framework.
PageFactories standardFactories();

// Defines the modules of every page (pages 1..58; a page without data is empty).
void defineBook(Runtime& rt, const std::vector<PageData>& pages,
                const PageFactories& factories = standardFactories());

}  // namespace folio
