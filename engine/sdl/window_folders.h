// The window program's folders: where it reads the book's files and where it keeps its own.
#pragma once

#include <string>
#include <vector>

#include "engine/base/system.h"
#include "engine/sdl/sdl_options.h"

namespace engine::sdl {

// The folders `options` name, SDL's where they name none. A documents folder that cannot be made
// is none, with a line for the user in `notes`.
Folders windowFolders(const SdlOptions& options, std::vector<std::string>& notes);

}  // namespace engine::sdl
