/*
 * Makes a uniquely named temporary folder and registers it, so that it goes with the object or
 * when a signal ends the program.
 */
#include "app/temp_dir.h"

#include <stdlib.h>

#include <filesystem>

#include "app/quit_signals.h"
#include "engine/base/format.h"

namespace app {

namespace fs = std::filesystem;

TempDir::TempDir(const std::string& tag, bool wanted) {
  if (!wanted) return;
  std::error_code ec;
  const fs::path base = fs::temp_directory_path(ec);
  if (ec) {
    error_ = "no temporary folder for the " + tag + ": " + ec.message();
    return;
  }
  std::string tmpl = (base / ("tunevale-" + tag + "-XXXXXX")).string();
  // mkdtemp writes the final name over the X's, hence the writable string.
  if (char* made = mkdtemp(tmpl.data())) {
    path_ = made;
    addOwnFolder(path_);
  } else {
    error_ =
        "cannot make a temporary folder for the " + tag + " in " + engine::shownName(base.string());
  }
}

TempDir::~TempDir() {
  remove();
}

void TempDir::remove() {
  // Empty after a failure or an earlier remove(), so repeating is harmless.
  if (!path_.empty()) removeOwnFolder(path_);
  path_.clear();
}

}  // namespace app
