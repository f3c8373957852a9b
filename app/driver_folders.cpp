#include "app/driver_folders.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>

#include "app/resource_folder.h"
#include "engine/assets/documents_folder.h"
#include "engine/base/format.h"

namespace app {

namespace fs = std::filesystem;

DriverFolders::DriverFolders(const DriverOptions& options) {
  folders_.resources = options.resources;
  folders_.placeholders = options.placeholders;
  folders_.documents = options.documents.empty() ? makeTemporary("documents") : options.documents;
  folders_.caches = options.caches.empty() ? makeTemporary("caches") : options.caches;
  if (!error_.empty()) return;
  for (auto [folder, given] : {std::pair{&folders_.documents, &options.documents},
                               std::pair{&folders_.caches, &options.caches}}) {
    if (given->empty()) continue;
    // The book then runs as without the folder, rather than failing at every write.
    if (const std::string why = engine::makeFolderToKeepIn(*folder); !why.empty()) {
      // One folder given for both is told once.
      std::string line = engine::cannotKeepNotice(*folder, why);
      if (std::find(notices_.begin(), notices_.end(), line) == notices_.end())
        notices_.push_back(std::move(line));
      folder->clear();
    }
  }
  if (std::string line = folderNotice(folders_.resources, !folders_.placeholders.empty());
      !line.empty())
    notices_.push_back(std::move(line));
}

DriverFolders::~DriverFolders() {
  removeTemporary();
}

void DriverFolders::removeTemporary() {
  for (const std::string& folder : temporary_) {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  temporary_.clear();
}

std::string DriverFolders::makeTemporary(const std::string& tag) {
  if (!error_.empty()) return {};
  std::error_code ec;
  const fs::path base = fs::temp_directory_path(ec);
  if (ec) {
    error_ = "no temporary folder for the " + tag + ": " + ec.message();
    return {};
  }
  std::string pattern = (base / ("tunevale-" + tag + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data())) {
    error_ =
        "cannot make a temporary folder for the " + tag + " in " + engine::shownName(base.string());
    return {};
  }
  temporary_.push_back(pattern);
  return pattern;
}

}  // namespace app
