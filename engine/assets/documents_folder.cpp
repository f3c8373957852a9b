#include "engine/assets/documents_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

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

std::string makeDocumentsFolder(const std::string& folder) {
  const fs::path caches = fs::path(folder) / "caches";
  // Each missing folder of the path made for the user alone, as create_directories would not.
  fs::path made;
  for (const fs::path& part : caches) {
    made /= part;
    if (!makeFolder(made)) return std::strerror(errno == EEXIST ? ENOTDIR : errno);
  }
  // A folder that exists already may still refuse writing (read-only, another user's).
  for (const fs::path& p : {fs::path(folder), caches})
    if (::access(p.c_str(), W_OK) != 0) return std::strerror(errno);
  return {};
}

}  // namespace engine
