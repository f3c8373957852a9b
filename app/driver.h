// The scripted headless driver: runs a book from a script and prints a trace.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "folio/page_data.h"

namespace folio {
class Runtime;
}

namespace app {

struct DriverOptions {
  std::string resources;
  std::string documents;  // empty: a fresh temporary folder, removed at the end
  std::string caches;
  std::string platform = "Linux";
  // Runs after the book's modules are defined and before the entry module loads (tests use it).
  std::function<void(folio::Runtime&)> setup;
};

// Runs `script` against `pages`; the trace goes to `out`, errors to `err`.
// Returns 0 at the end of the script or at `quit`, 2 on a line it cannot understand.
int runDriver(const std::vector<folio::PageData>& pages, const DriverOptions& options,
              std::istream& script, std::ostream& out, std::ostream& err);

// Parses the command line (without the program name); false with a message on a bad one.
bool parseDriverArgs(const std::vector<std::string>& args, DriverOptions& options,
                     std::string& scriptFile, std::string& error);

}  // namespace app
