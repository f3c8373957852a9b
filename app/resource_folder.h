// The program's own pictures and sounds, found from where the program is, and what a resource
// folder given to it lacks.
#pragma once

#include <string>

#include "folio/runtime.h"

namespace app {

// The generated placeholders that belong to this program: `assets` beside it in the build
// folder, `../share/tunevale` once installed; empty when neither is there.
std::string ownResources();

// The one line that tells what is wrong with the resource folder as a whole ("" when nothing
// is, and for "", the current folder): it does not exist, is not a folder, or is the assets
// folder itself (holding images/, sprites/ or audios/) or a folder inside one named "assets",
// when the folder above that is meant.
// `placeholders`: whether they stand in for its files.
std::string folderNotice(const std::string& resources, bool placeholders);

// The one line that tells which of the files the book's pages name its resource folder lacks
// ("" when none), and whether placeholders stand in for them.
std::string missingNotice(const folio::Runtime& rt);

}  // namespace app
