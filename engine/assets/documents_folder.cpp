#include "engine/assets/documents_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "engine/base/format.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// The folder an environment variable names, when it is an absolute path of one that exists.
std::optional<fs::path> existingFolder(const char* variable) {
  const char* value = std::getenv(variable);
  if (!value || value[0] != '/') return std::nullopt;
  struct stat st {};
  if (::stat(value, &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  return fs::path(value);
}

bool makeFolder(const fs::path& path) {
  if (::mkdir(path.c_str(), 0700) == 0) return true;
  struct stat st {};
  return errno == EEXIST && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string userDataFolder(const std::string& org, const std::string& app) {
  fs::path folder;
  if (auto data = existingFolder("XDG_DATA_HOME")) {
    folder = *data;
  } else if (auto home = existingFolder("HOME")) {
    folder = *home;
    for (const char* part : {".local", "share"})
      if (!makeFolder(folder /= part)) return {};
  } else {
    return {};
  }
  for (const std::string& part : {org, app})
    if (!part.empty() && !makeFolder(folder /= part)) return {};
  return folder.lexically_normal().string();
}

std::string makeFolderToKeepIn(const std::string& folder) {
  // Each missing folder of the path made for the user alone, as create_directories would not.
  fs::path made;
  for (const fs::path& part : fs::path(folder)) {
    made /= part;
    // A file where a folder should be says "File exists", which the user cannot act on.
    if (!makeFolder(made)) return std::strerror(errno == EEXIST ? ENOTDIR : errno);
  }
  // A folder that exists already may still refuse writing (read-only, another user's).
  if (::access(folder.c_str(), W_OK) != 0) return std::strerror(errno);
  return {};
}

std::string makeDocumentsFolder(const std::string& folder) {
  if (std::string why = makeFolderToKeepIn(folder); !why.empty()) return why;
  return makeFolderToKeepIn((fs::path(folder) / "caches").string());
}

std::string cannotKeepNotice(const std::string& folder, const std::string& why) {
  return "cannot keep files in " + shownName(folder) + " (" + why +
         "): nothing will be kept between runs";
}

}  // namespace engine
