#include "app/resource_checks.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <filesystem>
#include <map>
#include <set>
#include <string_view>

#include "common/plan.h"
#include "engine/assets/resource_path.h"
#include "engine/pictures/picture_sizes.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// Lines told of each kind; a count tells the rest.
constexpr std::size_t kLinesShown = 10;
// Entries read at most while looking for near-misses: many times what a full folder holds.
constexpr std::size_t kMaxEntries = 20000;

// Folder names that an artist may give for the book's own.
struct FolderAlias {
  std::string_view given, meant;
};
constexpr FolderAlias kFolderAliases[] = {
    {"asset", "assets"}, {"audio", "audios"}, {"sound", "audios"},    {"sounds", "audios"},
    {"image", "images"}, {"img", "images"},   {"pictures", "images"}, {"sprite", "sprites"},
};

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The name the book would give a path of the folder if it was meant for one of its own:
// in lower case, near-miss folders as the book's, ".jpeg" as ".jpg", and "assets/" in front of
// a path that starts with one of the folders inside it. `folder`: every part is a folder.
std::string meantName(std::string_view path, bool folder) {
  std::vector<std::string> parts;
  for (std::size_t start = 0; start <= path.size();) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    parts.push_back(lower(path.substr(start, end - start)));
    start = end + 1;
  }
  const std::size_t folders = folder ? parts.size() : parts.size() - 1;
  for (std::size_t i = 0; i < folders; ++i)
    for (const FolderAlias& a : kFolderAliases)
      if (parts[i] == a.given) parts[i] = a.meant;
  if (!folder && parts.back().ends_with(".jpeg"))
    parts.back().replace(parts.back().size() - 5, 5, ".jpg");
  const bool inner =
      folders > 0 && (parts[0] == "images" || parts[0] == "sprites" || parts[0] == "audios");
  std::string out = inner ? "assets/" : "";
  for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? "/" : "") + parts[i];
  return out;
}

std::string join(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : folder + "/" + name;
}

struct NearMiss {
  std::string file, expected;
};

// Walks the folders of `resources` that may hold a near-miss of a `missing` name, breadth first,
// through no link; `cut` when it stopped at kMaxEntries.
std::vector<NearMiss> nearMisses(const std::string& resources,
                                 const std::vector<std::string>& missing, bool& cut) {
  std::map<std::string, std::string> wanted;  // meant name -> the name the book expects
  std::set<std::string> folders;              // meant folders that may hold one of them
  for (const std::string& name : missing) {
    const std::string meant = meantName(name, false);
    wanted.try_emplace(meant, name);
    for (auto slash = meant.find('/'); slash != std::string::npos;
         slash = meant.find('/', slash + 1))
      folders.insert(meant.substr(0, slash));
  }
  std::vector<NearMiss> out;
  std::size_t entries = 0;
  cut = false;
  std::deque<std::string> queue{""};  // folders to read, relative to `resources`
  while (!queue.empty() && !cut) {
    const std::string rel = queue.front();
    queue.pop_front();
    std::error_code ec;
    fs::directory_iterator it(resources.empty() ? fs::path(".") : fs::path(resources) / rel,
                              fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
      if (++entries > kMaxEntries) {
        cut = true;
        break;
      }
      const std::string name = join(rel, it->path().filename().string());
      std::error_code typeEc;
      const fs::file_type type = it->symlink_status(typeEc).type();
      if (type == fs::file_type::directory) {
        if (folders.contains(meantName(name, true))) queue.push_back(name);
      } else if (auto w = wanted.find(meantName(name, false));
                 w != wanted.end() && w->second != name) {
        out.push_back({name, w->second});
      }
    }
  }
  std::sort(out.begin(), out.end(),
            [](const NearMiss& a, const NearMiss& b) { return a.file < b.file; });
  return out;
}

struct Expected {
  std::string file;
  int width = 0, height = 0;  // 0 for sounds
};

std::vector<Expected> expectedFiles(const folio::Runtime& rt) {
  std::vector<folio::PageData> pages;
  for (const auto& page : rt.pages)
    if (page) pages.push_back(*page);
  const asset_plan::Plan plan = asset_plan::planAssets(pages);
  std::vector<Expected> out;
  for (const auto& p : plan.pictures)
    out.push_back({asset_plan::kImageFolder + p.file, p.width, p.height});
  for (const auto& s : plan.sheets)
    out.push_back({asset_plan::kSpriteFolder + s.file, s.width, s.height});
  for (const auto& s : plan.sounds) out.push_back({asset_plan::kSoundFolder + s.file});
  return out;
}

std::string sizeText(int width, int height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

}  // namespace

std::vector<std::string> resourceNotices(const folio::Runtime& rt) {
  const std::string resources = rt.engine.system().folders().resources;
  const std::string where = " in " + (resources.empty() ? std::string(".") : resources);
  const std::vector<Expected> expected = expectedFiles(rt);
  std::vector<std::string> lines;

  std::vector<std::string> names;
  for (const Expected& e : expected) names.push_back(e.file);
  if (const auto missing = engine::missingResources(resources, names); !missing.empty()) {
    bool cut = false;
    const std::vector<NearMiss> misses = nearMisses(resources, missing, cut);
    for (std::size_t i = 0; i < misses.size() && i < kLinesShown; ++i)
      lines.push_back(misses[i].file + where + " is named by no page; the book expects " +
                      misses[i].expected);
    if (misses.size() > kLinesShown)
      lines.push_back(std::to_string(misses.size() - kLinesShown) + " more files" + where +
                      " are named by no page but look meant for files the book expects");
    if (cut)
      lines.push_back("stopped looking for misnamed files" + where + " after " +
                      std::to_string(kMaxEntries) + " entries");
  }

  std::size_t resized = 0;
  for (const Expected& e : expected) {
    if (e.width == 0) continue;
    const std::string path = join(resources, e.file);
    if (!engine::resourcePresent(path)) continue;
    const auto size = engine::readPictureFileSize(path);
    if (!size || (size->width == e.width && size->height == e.height)) continue;
    if (++resized <= kLinesShown)
      lines.push_back(e.file + where + " is " + sizeText(size->width, size->height) + ", not the " +
                      sizeText(e.width, e.height) + " the pages expect; it is drawn stretched");
  }
  if (resized > kLinesShown)
    lines.push_back(std::to_string(resized - kLinesShown) + " more pictures" + where +
                    " are not of the size the pages expect");
  return lines;
}

}  // namespace app
