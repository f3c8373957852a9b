/*
 * Settles where a run keeps its files: folders named in the options are used, unnamed ones become
 * temporary, and problems are collected instead of printed. The constructor does all the work, so
 * callers look at error() first and then at notices(). Temporary folders last until
 * removeTemporary() or the destructor.
 */
#include "app/driver_folders.h"

#include <algorithm>
#include <memory>

#include "app/resource_folder.h"
#include "engine/assets/documents_folder.h"
#include "engine/base/format.h"

namespace app {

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
      // Clears the entry in folders_ itself, through the pointer; the options keep the name as
      // given.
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
  temporary_.clear();
}

std::string DriverFolders::makeTemporary(const std::string& tag) {
  // After one failure nothing more is made, so error_ keeps the first reason and is not
  // overwritten by a later success.
  if (!error_.empty()) return {};
  const TempDir& made = *temporary_.emplace_back(std::make_unique<TempDir>(tag, true));
  error_ = made.error();
  return made.path();
}

}  // namespace app
