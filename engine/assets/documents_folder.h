// Where the book keeps its files on a desktop: the user's data folder as the XDG rules name it,
// taken only from an absolute path of a folder that exists.
#pragma once

#include <string>

namespace engine {

// $XDG_DATA_HOME/ORG/APP, else $HOME/.local/share/ORG/APP, the folders below the base made
// when missing (for the user alone). A relative, empty or missing XDG_DATA_HOME is passed over;
// without an absolute, existing HOME (or when a folder cannot be made) the result is empty:
// nothing is kept, rather than a folder made at the root or under the working folder.
std::string userDataFolder(const std::string& org, const std::string& app);

// Makes `folder` when missing, and each missing folder above it, for the user alone. Empty when
// the book can write in it, else why it cannot (the system's words).
std::string makeFolderToKeepIn(const std::string& folder);

// Makes `folder` and the caches folder in it as makeFolderToKeepIn does. Empty when the book can
// write in both, else why it cannot.
std::string makeDocumentsFolder(const std::string& folder);

// The line that tells the user of a folder the book cannot keep its files in, and why.
std::string cannotKeepNotice(const std::string& folder, const std::string& why);

}  // namespace engine
