#include "app/resource_checks.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <deque>
#include <filesystem>
#include <map>
#include <set>
#include <string_view>

#include "common/plan.h"
#include "engine/assets/resource_path.h"
#include "engine/base/format.h"
#include "engine/base/system.h"
#include "engine/pictures/picture.h"
#include "engine/pictures/picture_sizes.h"
#include "engine/sound/audio.h"
#include "engine/sound/sound_file.h"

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

// How near a file of the folder comes to a name that the pages give, nearest first: spelt
// otherwise (letter case, ".jpeg", a near-miss of a folder's name), under another extension in
// the same folder, or in another folder of the same kind (another page's).
enum Nearness { kSpelt, kExtension, kFolder, kNearnesses };

constexpr std::string_view kAssets = "assets/";

// The book's folders inside "assets/", whose files a misplaced one is looked for among.
bool kindFolder(std::string_view name) {
  return name == "images" || name == "sprites" || name == "audios";
}

// A meant name (meantName's) as it is looked up at each nearness; empty where it has none.
std::array<std::string, kNearnesses> keysOf(const std::string& meant) {
  std::array<std::string, kNearnesses> keys;
  keys[kSpelt] = meant;
  const std::size_t slash = meant.rfind('/') + 1;  // 0 without a folder
  const std::string stem = meant.substr(slash, meant.find('.', slash) - slash);
  if (stem.empty()) return keys;
  keys[kExtension] = meant.substr(0, slash) + stem;
  const std::size_t kind = meant.find('/', kAssets.size());
  if (meant.starts_with(kAssets) && kind != std::string::npos &&
      kindFolder(std::string_view(meant).substr(kAssets.size(), kind - kAssets.size())))
    keys[kFolder] = meant.substr(0, kind) + "//" + stem;  // no name holds "//"
  return keys;
}

// The folders a file is found in, below the book's folder of its kind ("assets/images/p1/a.png":
// 1); -1 for a path outside those.
int depthInKind(const std::string& meant) {
  const std::array<std::string, kNearnesses> keys = keysOf(meant);
  if (keys[kFolder].empty()) return -1;
  const std::size_t kind = keys[kFolder].find("//");
  return static_cast<int>(
      std::count(meant.begin() + static_cast<long>(kind) + 1, meant.end(), '/'));
}

// What the extension of a file name says, in lower case: "a.PNG.png" -> "png.png".
std::string extensionOf(const std::string& name) {
  const std::size_t slash = name.rfind('/') + 1;
  const std::size_t dot = name.find('.', slash);
  return dot == std::string::npos ? "" : lower(std::string_view(name).substr(dot + 1));
}

// Whether the book would use the file under a name it expects: what takes its sounds and
// pictures takes it (a sound is decoded as the book decodes it, a picture at its smallest), by
// its content, whatever its name says.
bool theBookReads(const std::string& path, bool sound) {
  if (!sound) return engine::decodePicture(path, engine::kMaxShrink) != nullptr;
  engine::Sound taken;
  taken.path = path;
  return engine::readSound(taken);
}

struct NearMiss {
  std::string file, expected;  // expected: "a" or "a or b"
};

// Walks the folders of `resources` that may hold a near-miss of a `missing` name of the book's
// `names`, breadth first, through links as the book reads through them, each folder once; `cut`
// when it stopped at kMaxEntries. A file is told at the nearest of its nearnesses that meets a
// name, only when that name is missing.
std::vector<NearMiss> nearMisses(const std::string& resources,
                                 const std::vector<std::string>& names,
                                 const std::vector<std::string>& missing, bool& cut) {
  struct Named {
    std::string name;
    bool missing = false;
  };
  const std::set<std::string> absent(missing.begin(), missing.end());
  const std::set<std::string> given(names.begin(), names.end());
  std::array<std::map<std::string, std::vector<Named>>, kNearnesses> byKey;
  std::set<std::string> folders;       // meant folders that may hold a missing file
  std::map<std::string, int> deepest;  // the folder of a kind -> its missing files' depth
  for (const std::string& name : names) {
    const std::string meant = meantName(name, false);
    const bool lacks = absent.contains(name);
    const auto keys = keysOf(meant);
    for (int n = 0; n < kNearnesses; ++n)
      if (!keys[n].empty()) byKey[n][keys[n]].push_back({name, lacks});
    if (!lacks) continue;
    for (auto slash = meant.find('/'); slash != std::string::npos;
         slash = meant.find('/', slash + 1))
      folders.insert(meant.substr(0, slash));
    if (const int depth = depthInKind(meant); depth >= 0) {
      const std::string kind = keys[kFolder].substr(0, keys[kFolder].find("//"));
      deepest[kind] = std::max(deepest[kind], depth);
    }
  }
  // Any folder of a kind as deep as its missing files lie: another page's may hold one.
  auto entered = [&](const std::string& meant) {
    if (folders.contains(meant)) return true;
    const int depth = depthInKind(meant + "/x");
    if (depth < 0) return false;
    const auto kind = deepest.find(meant.substr(0, meant.find('/', kAssets.size())));
    return kind != deepest.end() && depth <= kind->second;
  };
  std::vector<NearMiss> out;
  std::size_t entries = 0;
  cut = false;
  const fs::path root = resources.empty() ? fs::path(".") : fs::path(resources);
  // Folders to read, relative to `resources`: the folder's own first, then those reached through
  // a link (the book reads through links), each folder once.
  std::deque<std::string> queue{""}, linked;
  std::set<std::pair<dev_t, ino_t>> read;
  while ((!queue.empty() || !linked.empty()) && !cut) {
    std::deque<std::string>& from = queue.empty() ? linked : queue;
    const std::string rel = from.front();
    from.pop_front();
    struct stat st {};
    if (::stat((root / rel).c_str(), &st) != 0 || !read.insert({st.st_dev, st.st_ino}).second)
      continue;
    std::error_code ec;
    fs::directory_iterator it(root / rel, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
      if (++entries > kMaxEntries) {
        cut = true;
        break;
      }
      const std::string name = join(rel, it->path().filename().string());
      std::error_code typeEc;
      const bool link = it->is_symlink(typeEc);
      if (it->is_directory(typeEc)) {
        if (entered(meantName(name, true))) (link ? linked : queue).push_back(name);
        continue;
      }
      if (given.contains(name)) continue;
      const auto keys = keysOf(meantName(name, false));
      for (int n = 0; n < kNearnesses; ++n) {
        const auto found = keys[n].empty() ? byKey[n].end() : byKey[n].find(keys[n]);
        if (found == byKey[n].end()) continue;
        // Near one that is there: another copy of it, not meant for a missing one.
        if (std::any_of(found->second.begin(), found->second.end(),
                        [](const Named& m) { return !m.missing; }))
          break;
        std::string expected;
        for (const Named& m : found->second) expected += (expected.empty() ? "" : " or ") + m.name;
        out.push_back({name, expected});
        break;
      }
    }
  }
  std::sort(out.begin(), out.end(),
            [](const NearMiss& a, const NearMiss& b) { return a.file < b.file; });
  return out;
}

// What a near-miss's line adds: that renaming it is enough, where it holds what the book reads
// (a link: where what it leads to does, as the book reads through it), and why, where its
// extension is not the one expected.
std::string renamingTail(const std::string& resources, const NearMiss& miss) {
  const std::string path = join(resources, miss.file);
  const bool sound = miss.expected.starts_with(asset_plan::kSoundFolder);
  if (!theBookReads(path, sound)) return {};
  if (extensionOf(miss.file) == extensionOf(miss.expected)) return "; renaming it is enough";
  return std::string("; renaming it is enough: ") + (sound ? "sounds" : "pictures") +
         " are read by their content, not their extension";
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
  const std::string where =
      " in " + (resources.empty() ? std::string(".") : engine::shownName(resources));
  const std::vector<Expected> expected = expectedFiles(rt);
  std::vector<std::string> lines;

  std::vector<std::string> names;
  for (const Expected& e : expected) names.push_back(e.file);
  if (const auto missing = engine::missingResources(resources, names); !missing.empty()) {
    bool cut = false;
    const std::vector<NearMiss> misses = nearMisses(resources, names, missing, cut);
    for (std::size_t i = 0; i < misses.size() && i < kLinesShown; ++i)
      lines.push_back(engine::shownName(misses[i].file) + where +
                      " is named by no page; the book expects " + misses[i].expected +
                      renamingTail(resources, misses[i]));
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
