#include "engine/sdl/window_folders.h"

#include <SDL.h>

#include "engine/assets/documents_folder.h"
#include "engine/sdl/sdl_system.h"

namespace engine::sdl {

namespace {

// Folders are named without a closing slash; the book adds its own.
std::string plain(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string programFolder() {
  char* base = SDL_GetBasePath();
  if (!base) return {};
  std::string folder = base;
  SDL_free(base);
  return folder;
}

}  // namespace

Folders windowFolders(const SdlOptions& options, std::vector<std::string>& notes) {
  Folders folders;
  folders.resources = plain(options.resources.empty() ? programFolder() : options.resources);
  if (!options.placeholders.empty()) folders.placeholders = plain(options.placeholders);
  folders.documents = plain(options.documents.empty() ? documentsFolder(options.org, options.app)
                                                      : options.documents);
  if (folders.documents.empty()) {
    notes.push_back("no documents folder: nothing will be kept between runs");
  } else if (const std::string why = makeDocumentsFolder(folders.documents); !why.empty()) {
    // The book then runs as without a folder, rather than failing at every write.
    notes.push_back(cannotKeepNotice(folders.documents, why));
    folders.documents.clear();
  } else {
    folders.caches = folders.documents + "/caches";
  }
  return folders;
}

}  // namespace engine::sdl
