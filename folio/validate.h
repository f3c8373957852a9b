// Checks pages as data before the framework turns them into modules: what the framework would
// silently skip or get wrong (a name of no kind, an object that is never made, an event that
// no one maps) is reported here, one fault per finding.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

#include "folio/page_data.h"

namespace folio {

struct Fault {
  enum class Subject { Layer, Event };
  int page = 0;
  Subject subject = Subject::Layer;
  std::string name;     // the layer's or the event's name
  std::string message;  // what is wrong, plainly
};

std::vector<Fault> validate(const std::vector<PageData>& pages);

// "page 25, layer n_violin_spritesheet_: ..."
std::string describe(const Fault& fault);
// One fault per line.
void printFaults(std::ostream& out, const std::vector<Fault>& faults);

// What the start-up wiring maps for these pages: every page event is one mapping (a name mapped
// again counts once in names), plus the application's own start-up commands; one mediator per
// page and one for the application view.
struct Totals {
  std::size_t commandNames = 0, mappings = 0, mediators = 0;
};
Totals totals(const std::vector<PageData>& pages);

}  // namespace folio
