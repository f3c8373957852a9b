/*
 * Finds the program's own placeholder folder from where the executable lies, and words one-line
 * notices about the resource folder in use. folderNotice judges that folder as a whole,
 * missingNotice the files that the pages name in it; each gives an empty string when it has
 * nothing to tell.
 */
#include "app/resource_folder.h"

#include <filesystem>
#include <set>

#include "engine/assets/resource_path.h"
#include "engine/base/format.h"
#include "folio/page_files.h"

namespace app {

namespace fs = std::filesystem;

namespace {
// Names shown of the missing files; the count tells the rest.
constexpr std::size_t kNamesShown = 3;

// Whether the folder holds one of those inside the book's assets folder.
bool holdsTheBooksFolders(const fs::path& folder) {
  std::error_code ec;
  for (const char* inner : {"images", "sprites", "audios"})
    if (fs::is_directory(folder / inner, ec)) return true;
  return false;
}

// Without "." and "..", nor a trailing slash.
fs::path normal(const fs::path& folder) {
  fs::path out = folder.lexically_normal();
  // A trailing slash leaves the filename empty: "art/assets/" becomes "art/assets", so that
  // parent_path() later gives "art" and not the same folder again.
  return out.has_filename() ? out : out.parent_path();
}

// As a line names a folder.
std::string shown(const fs::path& folder) {
  return folder.empty() ? "." : engine::shownName(folder.string());
}
}  // namespace

std::string ownResources() {
  std::error_code ec;
  const fs::path program = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  const fs::path dir = program.parent_path();
  // A program in /usr/bin tries /usr/bin/assets, then /usr/share/tunevale. Either counts only if
  // it holds a folder "assets" itself, as the book's file names start with that.
  for (const fs::path& candidate : {dir / "assets", dir.parent_path() / "share" / "tunevale"})
    if (fs::is_directory(candidate / "assets", ec)) return candidate.lexically_normal().string();
  return {};
}

std::string folderNotice(const std::string& resources, bool placeholders) {
  if (resources.empty()) return {};
  const std::string tail =
      placeholders ? "; placeholders stand in for every file" : "; every file stays missing";
  const std::string folder = "the resource folder " + engine::shownName(resources);
  std::error_code ec;
  const fs::file_type type = fs::status(resources, ec).type();
  // Tested before `ec` is looked at, since status() may set it for a missing path too.
  if (type == fs::file_type::not_found) return folder + " does not exist" + tail;
  if (type != fs::file_type::directory)
    return folder + (ec ? " cannot be read: " + ec.message() : " is not a folder") + tail;
  if (fs::exists(fs::path(resources) / "assets", ec)) return {};
  const fs::path given = normal(resources);
  // From the root where the name as given has nothing above it to name ("." and "..").
  const fs::path whole = normal(fs::absolute(given, ec));
  // "." has no parent to name, so from /art/assets the notice takes "/art" off the absolute path;
  // "art/assets" keeps the caller's form and gives "art".
  const bool relativeOnly = given.filename() == "." || given.filename() == "..";
  if (holdsTheBooksFolders(given))
    return folder + " looks like the assets folder itself; the folder above it, " +
           shown((relativeOnly ? whole : given).parent_path()) + ", is meant" + tail;
  // A folder deeper in the tree.
  for (const fs::path& path : {given, whole}) {
    // For "assets/images/p1" this tries "assets/images", then "assets", and names "." as the
    // folder meant. The absolute path comes second, for a relative one given from inside the
    // assets folder.
    for (fs::path up = path.parent_path(); up.has_relative_path(); up = up.parent_path()) {
      if (up.filename() != "assets" || !holdsTheBooksFolders(up)) continue;
      return folder + " lies inside the assets folder " + shown(up) + "; the folder above it, " +
             shown(up.parent_path()) + ", is meant" + tail;
    }
  }
  return {};
}

std::string missingNotice(const folio::Runtime& rt) {
  const engine::Folders folders = rt.engine.system().folders();
  const std::string& resources = folders.resources;
  std::vector<std::string> named;
  // Files shared by pages count once, in the order the pages first name them.
  std::set<std::string> seen;
  for (const auto& page : rt.pages)
    if (page)
      for (auto& f : folio::filesOf(*page))
        if (seen.insert(f).second) named.push_back(std::move(f));
  const auto missing = engine::missingResources(resources, named);
  if (missing.empty()) return {};
  std::string line = std::to_string(missing.size()) + " of " + std::to_string(named.size()) +
                     " files missing in " + shown(resources) + " (";
  // Five missing files show as "(a, b, c, ...)", three as "(a, b, c)".
  for (std::size_t i = 0; i < missing.size() && i < kNamesShown; ++i)
    line += (i ? ", " : "") + missing[i];
  line += missing.size() > kNamesShown ? ", ...)" : ")";
  line += !folders.placeholders.empty() ? "; placeholders stand in for them" : "; they stay blank";
  return line;
}

}  // namespace app
