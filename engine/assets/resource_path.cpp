/*
 * Chooses the file to read for a resource name: the resource folder's own file when it is present
 * and has no current verdict against it, else the placeholder folder's file of that name if there
 * is one. Verdicts sit in one process-wide table that markUnusable writes and unusableWhy reads,
 * with a stamp of the file so that a changed file loses its verdict. resourceFileOf and
 * placeholderFor go from a path in one folder to its counterpart in the other by comparing path
 * text, without resolving links or dots.
 */
#include "engine/assets/resource_path.h"

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <tuple>

#include "engine/base/format.h"

namespace engine {

namespace {

std::string join(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : folder + "/" + name;
}

// The name under `folder` of a path in it; false for a path elsewhere.
bool nameUnder(const std::string& folder, const std::string& path, std::string& name) {
  // The slash test turns away a sibling that shares the prefix: for folder "art", "art2/a.png"
  // fails on the character at index 3, while "art/a.png" gives "a.png". The size test turns away
  // "art/", so a match has a name that is not empty.
  if (folder.empty() || path.size() <= folder.size() + 1 ||
      path.compare(0, folder.size(), folder) != 0 || path[folder.size()] != '/')
    return false;
  name = path.substr(folder.size() + 1);
  return true;
}

// What tells one version of a file from another.
using Stamp = std::tuple<dev_t, ino_t, off_t, std::int64_t, std::int64_t>;

bool stampOf(const std::string& path, Stamp& stamp) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  auto ns = [](const timespec& t) { return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; };
  // The inode and the status change time tell apart a replacement that kept the old size and
  // modification time.
  stamp = {st.st_dev, st.st_ino, st.st_size, ns(st.st_mtim), ns(st.st_ctim)};
  return true;
}

struct Verdict {
  Stamp stamp;
  std::string why;
};

struct Verdicts {
  std::mutex mutex;
  std::map<std::string, Verdict> byPath;
};

Verdicts& verdicts() {
  static Verdicts v;
  return v;
}

}  // namespace

bool resourcePresent(const std::string& path) {
  // With an error_code a failed lookup counts as absent instead of throwing.
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

std::string resourcePath(const std::string& resources, const std::string& placeholders,
                         const std::string& name) {
  std::string path = join(resources, name);
  if (placeholders.empty() || placeholders == resources) return path;
  if (resourcePresent(path) && unusableWhy(path).empty()) return path;
  std::string standIn = join(placeholders, name);
  return resourcePresent(standIn) ? standIn : path;
}

std::vector<std::string> missingResources(const std::string& resources,
                                          const std::vector<std::string>& names) {
  std::vector<std::string> out;
  for (const auto& n : names)
    if (!resourcePresent(join(resources, n))) out.push_back(n);
  return out;
}

void markUnusable(const std::string& path, const std::string& why) {
  Stamp stamp;
  if (!stampOf(path, stamp)) return;  // gone: missing, not unusable
  Verdicts& v = verdicts();
  std::lock_guard lock(v.mutex);
  v.byPath[path] = Verdict{stamp, why};
}

std::string unusableWhy(const std::string& path) {
  Verdicts& v = verdicts();
  std::unique_lock lock(v.mutex);
  auto it = v.byPath.find(path);
  if (it == v.byPath.end()) return {};
  // Copied so that the lock can be dropped: the stat call may be slow and should not hold up other
  // threads.
  const Verdict known = it->second;
  lock.unlock();
  Stamp now;
  if (stampOf(path, now) && now == known.stamp) return known.why;
  lock.lock();
  it = v.byPath.find(path);
  // The lock was off, so another thread may have stored a newer verdict; the entry goes only if it
  // still carries the stamp found out of date.
  if (it != v.byPath.end() && it->second.stamp == known.stamp) v.byPath.erase(it);
  return {};
}

std::string resourceFileOf(const std::string& resources, const std::string& placeholders,
                           const std::string& path) {
  std::string own, held;
  const bool inResources = nameUnder(resources, path, own);
  // A folder inside the other: the longer one holds the path.
  if (!nameUnder(placeholders, path, held) ||
      (inResources && resources.size() >= placeholders.size()))
    return path;
  // With "res" and "res/gen", the path "res/gen/a.png" lies in both; 3 is less than 7, so it
  // counts as a placeholder's and gives "res/a.png".
  return join(resources, held);
}

std::string placeholderFor(const std::string& resources, const std::string& placeholders,
                           const std::string& path) {
  if (path.empty() || placeholders.empty() || placeholders == resources) return {};
  // When `resources` is empty the path is itself the name, as join leaves it.
  std::string name = path;
  if (!resources.empty() && !nameUnder(resources, path, name)) return {};
  if (resourceFileOf(resources, placeholders, path) != path) return {};  // a placeholder's own
  std::string standIn = join(placeholders, name);
  return resourcePresent(standIn) ? standIn : std::string();
}

std::string unusableLine(const std::string& kind, const std::string& path, const std::string& why,
                         bool standsIn) {
  return kind + " " + shownName(path) + " " + why + (standsIn ? "; the placeholder stands in" : "");
}

}  // namespace engine
