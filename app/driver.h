// The scripted headless driver: runs a book from a script and prints a trace.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "common/command_line.h"
#include "engine/base/system.h"
#include "folio/page_data.h"

namespace folio {
class Runtime;
}
namespace engine::headless {
struct HeadlessEngine;
}

namespace app {

struct DriverOptions {
  std::string resources;
  // Files that stand in for those the resources lack or cannot use (--placeholders); empty
  // (the default): none, and such a file is left out.
  std::string placeholders;
  std::string documents;  // empty: a fresh temporary folder, removed at the end
  std::string caches;
  std::string platform = "Linux";
  // Runs after the book's modules are defined and before the entry module loads (tests use it).
  std::function<void(folio::Runtime&)> setup;
};

// One run of the book on the headless backend, fed one script line at a time (runDriver's
// engine; checks that choose their next line from what is on screen use it directly).
class DriverSession {
 public:
  DriverSession(const std::vector<folio::PageData>& pages, const DriverOptions& options,
                const engine::Folders& folders, std::ostream& out);
  ~DriverSession();
  // Runs one line (not blank, not a comment); empty on success, else why it failed.
  std::string run(const std::string& line, bool& quit);
  folio::Runtime& runtime();
  engine::headless::HeadlessEngine& headless();

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

// Runs `script` against `pages`; the trace goes to `out`, errors to `err`.
// Returns 0 at the end of the script or at `quit`, 2 on a line it cannot understand.
int runDriver(const std::vector<folio::PageData>& pages, const DriverOptions& options,
              std::istream& script, std::ostream& out, std::ostream& err);

// Parses the command line (without the program name); Bad with a message on a bad one.
command_line::Parsed parseDriverArgs(const std::vector<std::string>& args, DriverOptions& options,
                                     std::string& scriptFile, std::string& error);

}  // namespace app
