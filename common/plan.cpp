/*
 * Turns the pages' layers into one job per picture, sheet and sound file, with notes on files that
 * layers name differently and errors for names or sizes that cannot be made. planAssets walks each
 * page's files in order, decides whether a picture lies at the bottom, and passes each file to a
 * Planner. The Planner gathers, under the file name, the job to make and the distinct ways the
 * layers describe it. Its finish step, which must come last, settles the picture kinds, writes the
 * notes and moves the plan out.
 */
#include "common/plan.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string_view>

#include "common/jpeg_file.h"
#include "engine/base/content.h"
#include "folio/page_files.h"

namespace asset_plan {

namespace {

// The object a layer makes: its name before the kind marker ("fondo_image_" -> "fondo").
std::string objectName(const std::string& layer, std::string_view marker) {
  // A name without the marker, or one that starts with it, is kept whole, so a non-empty layer
  // name does not become an empty object name.
  const auto at = layer.find(marker);
  return at == std::string::npos || at == 0 ? layer : layer.substr(0, at);
}

// A relative path that stays inside its folder.
bool plainPath(const std::string& file) {
  // Refuses the empty name and absolute paths; the loop below then checks each part between
  // slashes.
  if (file.empty() || file.front() == '/') return false;
  if (file.find('\\') != std::string::npos || file.find('\0') != std::string::npos) return false;
  std::size_t start = 0;
  // The bound includes the size itself, so that a trailing slash is caught: for "a/" the second
  // round starts at 2, finds an empty part and refuses the name.
  while (start <= file.size()) {
    std::size_t end = file.find('/', start);
    if (end == std::string::npos) end = file.size();
    const std::string_view part(file.data() + start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

std::string sizeText(int w, int h) {
  return std::to_string(w) + "x" + std::to_string(h);
}

std::string where(int page, const std::string& layer) {
  return "page " + std::to_string(page) + ", layer " + layer;
}

// Whole pixels for a size in content units: rounded, at least 1; 0 when too large to make.
int pixels(double units) {
  // Examples: 0.4 gives 1, 99.5 gives 100, and 16384.4 gives 0, which checkSize later turns into
  // an error. Testing the limit before rounding also keeps huge values away from the cast.
  if (!(units >= 1)) return 1;  // also catches NaN
  if (units > kMaxSide) return 0;
  return static_cast<int>(std::lround(units));
}

// Whether an image, where its layer places it, covers the whole content area (to a unit).
bool coversContent(const folio::ImageLayer& im) {
  // The layer's x and y are the picture's centre, and a missing scale counts as 1. A picture 1000
  // wide at scale 0.5 and x 250 spans 0 to 500.
  const double s = im.scale.value_or(1.0);
  const double halfW = im.width * s / 2, halfH = im.height * s / 2;
  return im.x - halfW <= 1 && im.y - halfH <= 1 && im.x + halfW >= engine::kContentWidth - 1 &&
         im.y + halfH >= engine::kContentHeight - 1;
}

bool sameRect(const engine::FrameRect& a, const engine::FrameRect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

bool sameFrames(const std::vector<engine::FrameRect>& a, const std::vector<engine::FrameRect>& b) {
  // With both ends given, std::equal also compares the lengths, so a list that merely begins like
  // the other is not the same. Order counts too.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameRect);
}

// One way that layers name a file: what they say of it, the first of them, how many more.
struct Way {
  // Zero for sounds, which are told apart by role alone.
  int width = 0, height = 0;
  std::vector<engine::FrameRect> frames;  // a sheet's
  sound_role::SoundRole role = sound_role::SoundRole::Instrument;
  std::string first;  // "page 5, layer b_image_"
  // Layers that said the same after the first one; the way stands for 1 + more layers.
  int more = 0;
};

// A file and the ways the layers name it, each once, in the order they were met.
template <typename Job>
struct Entry {
  Job job;
  // The layer whose job is made. Only sheets keep it up to date and name it in their note.
  std::string chosenBy;
  std::vector<Way> ways;
  // Pages in the order they were met, which is the order of the list given to planAssets, not
  // sorted by number.
  int firstPage = 0, lastPage = 0;
  std::string background{}, cutout{};  // pictures: the first use of each kind ("page 3, layer x")
};

// Counts the way in, as one more of an equal one met before.
template <typename Job, typename Same>
void addWay(Entry<Job>& e, Way way, int page, Same same) {
  // Set before the search, so that a repeat of a known way also moves the last page on.
  e.lastPage = page;
  for (Way& w : e.ways)
    if (same(w, way)) {
      // The way already stored keeps its own first layer; the new one leaves nothing but this
      // count.
      ++w.more;
      return;
    }
  e.ways.push_back(std::move(way));
}

// Ways told one by one at most; more are summed up.
constexpr std::size_t kWaysTold = 3;

// Ways with 2 and 0 more stand for 3 + 1 = 4 layers.
int layersOf(const std::vector<Way>& ways) {
  int n = 0;
  for (const Way& w : ways) n += 1 + w.more;
  return n;
}

std::string placesOf(const Way& way) {
  return " (" + way.first + (way.more ? ", and " + std::to_string(way.more) + " more" : "") + ")";
}

// "a", "a or b", "a, b or c".
std::string alternatives(const std::vector<std::string>& texts) {
  std::string out;
  for (std::size_t i = 0; i < texts.size(); ++i)
    out += (i == 0 ? "" : i + 1 == texts.size() ? " or " : ", ") + texts[i];
  return out;
}

template <typename Job>
std::string pagesOf(const Entry<Job>& e) {
  return " (pages " + std::to_string(e.firstPage) + " to " + std::to_string(e.lastPage) + ")";
}

// Collects jobs while the pages are walked. Call picture, sheet and sound as often as needed, then
// finish once, since it moves the plan out. A file with a refused name or size adds an error and
// does not enter the maps by that call.
class Planner {
 public:
  void picture(int page, const std::string& layer, const std::string& object,
               const std::string& file, double width, double height, PictureKind kind) {
    if (!checkName(page, layer, file, kImageFolder)) return;
    const int w = pixels(width), h = pixels(height);
    if (!checkSize(page, layer, file, kImageFolder, w, h)) return;
    PictureJob job{file, w, h, object, page, kind};
    // try_emplace leaves an existing entry as it is, so the object and page of a picture stay
    // those of the first layer that names it.
    auto [it, fresh] =
        pictures_.try_emplace(file, Entry<PictureJob>{job, where(page, layer), {}, page, page});
    Entry<PictureJob>& e = it->second;
    addWay(e, Way{w, h, {}, {}, where(page, layer)}, page,
           [](const Way& a, const Way& b) { return a.width == b.width && a.height == b.height; });
    // Recorded before the early return below, so that the very first use counts as well. finish
    // reads both texts to decide the kind.
    std::string& firstOfKind = kind == PictureKind::Background ? e.background : e.cutout;
    if (firstOfKind.empty()) firstOfKind = where(page, layer);
    if (fresh) return;
    // The larger area wins and a tie keeps the earlier size: after 200x100 (20000), 150x150
    // (22500) replaces it. Only the size changes, not the object or page.
    if (static_cast<long>(w) * h > static_cast<long>(e.job.width) * e.job.height) {
      e.job.width = w;
      e.job.height = h;
    }
  }

  void sheet(int page, const std::string& layer, const folio::SpriteLayer& sprite) {
    const std::string& file = sprite.sheet;
    if (!checkName(page, layer, file, kSpriteFolder)) return;
    // A sheet side below 1 becomes 1 here, so checkSize can refuse a sheet only for being too
    // large.
    const int w = std::max(sprite.sheetWidth, 1), h = std::max(sprite.sheetHeight, 1);
    if (!checkSize(page, layer, file, kSpriteFolder, w, h)) return;
    // A bad frame earns a note, not an error: the sheet is still planned with its frames
    // unchanged. On a sheet 64 wide, a frame at x 48 and 32 wide ends at 80 and is noted.
    for (std::size_t i = 0; i < sprite.frames.size(); ++i) {
      const engine::FrameRect& f = sprite.frames[i];
      if (f.x < 0 || f.y < 0 || f.width <= 0 || f.height <= 0 || f.x + f.width > w ||
          f.y + f.height > h)
        plan_.notes.push_back(std::string(kSpriteFolder) + file + ": frame " +
                              std::to_string(i + 1) + " of " + where(page, layer) +
                              " is empty or lies outside the " + sizeText(w, h) + " sheet");
    }
    SheetJob job{file, w, h, sprite.frames, page};
    auto [it, fresh] =
        sheets_.try_emplace(file, Entry<SheetJob>{job, where(page, layer), {}, page, page});
    Entry<SheetJob>& e = it->second;
    addWay(e, Way{w, h, sprite.frames, {}, where(page, layer)}, page,
           [](const Way& a, const Way& b) {
             return a.width == b.width && a.height == b.height && sameFrames(a.frames, b.frames);
           });
    if (fresh) return;
    // The whole job is replaced, unlike a picture's, because the frames belong to the sheet size
    // they were given with. chosenBy must change along with it.
    if (static_cast<long>(w) * h > static_cast<long>(e.job.width) * e.job.height) {
      e.job = job;
      e.chosenBy = where(page, layer);
    }
  }

  void sound(int page, const std::string& layer, const folio::SoundLayer& data) {
    const std::string& file = data.file;
    if (!checkName(page, layer, file, kSoundFolder)) return;
    const sound_role::SoundRole role = sound_role::soundRole(data);
    SoundJob job{file, role, sound_role::soundLengthMs(file, role), page};
    auto [it, fresh] =
        sounds_.try_emplace(file, Entry<SoundJob>{job, where(page, layer), {}, page, page});
    Entry<SoundJob>& e = it->second;
    // Sounds with equal roles are one way, whatever else their layers say.
    addWay(e, Way{0, 0, {}, role, where(page, layer)}, page,
           [](const Way& a, const Way& b) { return a.role == b.role; });
    if (fresh) return;
    // The role that asks for the longer sound wins, so that no layer's sound ends too soon.
    if (sound_role::lengthRange(role).maxMs > sound_role::lengthRange(e.job.role).maxMs)
      e.job = job;
  }

  Plan finish() {
    // The maps are walked in key order, which gives the plan's lists their sorting by file.
    for (auto& [file, e] : pictures_) {
      if (e.ways.size() > 1) pictureNote(file, e);
      // One use as a cut-out outweighs any number of background uses.
      e.job.kind = e.cutout.empty() ? PictureKind::Background : PictureKind::Cutout;
      if (!e.cutout.empty() && !e.background.empty())
        plan_.notes.push_back(std::string(kImageFolder) + file + ": the background of " +
                              e.background + " and drawn above other objects on " + e.cutout +
                              "; made as a cut-out");
      // Must follow the choice above, because it overrides it: a cut-out with a JPEG name goes
      // back to the opaque kind.
      if (e.job.kind == PictureKind::Cutout && jpeg_file::jpegName(file)) {
        plan_.notes.push_back(std::string(kImageFolder) + file + ": drawn above other objects on " +
                              e.cutout + ", but a JPEG holds no clear pixels; made opaque");
        e.job.kind = PictureKind::Background;
      }
      plan_.pictures.push_back(e.job);
    }
    for (auto& [file, e] : sheets_) {
      if (e.ways.size() > 1) sheetNote(file, e);
      plan_.sheets.push_back(e.job);
    }
    for (auto& [file, e] : sounds_) {
      if (e.ways.size() > 1) soundNote(file, e);
      plan_.sounds.push_back(e.job);
    }
    // Leaves plan_ moved from, so nothing may be added or finished afterwards.
    return std::move(plan_);
  }

 private:
  // Returns false after storing the error, and the caller then drops the layer's file.
  bool checkName(int page, const std::string& layer, const std::string& file, const char* folder) {
    if (plainPath(file)) return true;
    plan_.errors.push_back(where(page, layer) + ": the file name \"" + file +
                           "\" is not a path inside " + folder);
    return false;
  }

  bool checkSize(int page, const std::string& layer, const std::string& file, const char* folder,
                 int w, int h) {
    // The tests for zero matter for pictures: pixels gives 0 for a side too large to make, so the
    // message about size fits that case as well.
    if (w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide) return true;
    plan_.errors.push_back(where(page, layer) + ": " + folder + file + " would be larger than " +
                           std::to_string(kMaxSide) + " pixels on a side");
    return false;
  }

  // Each note one line, whatever the number of layers: each way told once, with its first
  // layer and how many more.
  void pictureNote(const std::string& file, const Entry<PictureJob>& e) {
    std::string ways;
    // Up to three sizes are listed one by one; from four on, the smallest and largest by area
    // stand for all.
    if (e.ways.size() <= kWaysTold) {
      std::vector<std::string> texts;
      for (const Way& w : e.ways) texts.push_back(sizeText(w.width, w.height) + placesOf(w));
      ways = alternatives(texts);
    } else {
      // Hides the function of the same name inside this block: here it is the area of a way, used
      // to order them.
      auto pixels = [](const Way& w) { return static_cast<long>(w.width) * w.height; };
      auto [least, most] =
          std::minmax_element(e.ways.begin(), e.ways.end(),
                              [&](const Way& a, const Way& b) { return pixels(a) < pixels(b); });
      ways = "at " + std::to_string(e.ways.size()) + " sizes from " +
             sizeText(least->width, least->height) + " to " + sizeText(most->width, most->height) +
             pagesOf(e);
    }
    plan_.notes.push_back(std::string(kImageFolder) + file + ": " +
                          std::to_string(layersOf(e.ways)) + " layers name it " + ways + "; made " +
                          sizeText(e.job.width, e.job.height));
  }

  // What all the ways share is said once, before what tells them apart.
  void sheetNote(const std::string& file, const Entry<SheetJob>& e) {
    // Comparing each way with the first is enough, since equality with it makes them equal to each
    // other.
    const Way& one = e.ways.front();
    auto all = [&](auto same) {
      return std::all_of(e.ways.begin(), e.ways.end(), [&](const Way& w) { return same(w, one); });
    };
    const bool sameSize =
        all([](const Way& a, const Way& b) { return a.width == b.width && a.height == b.height; });
    const bool sameCount =
        all([](const Way& a, const Way& b) { return a.frames.size() == b.frames.size(); });
    const bool sameRects =
        all([](const Way& a, const Way& b) { return sameFrames(a.frames, b.frames); });
    auto frameCount = [](const Way& w) {
      return "with " + std::to_string(w.frames.size()) +
             (w.frames.size() == 1 ? " frame" : " frames");
    };
    // Cells numbered as the list numbers those of the frames made, then any others met.
    std::vector<engine::FrameRect> cells = distinctFrames(e.job.frames);
    // Adds unknown rectangles to the shared cells, so numbers stay the same from one way to the
    // next. If the made frames are A B A, the cells are A and B; a way with B C reads "2 3", and C
    // remains 3 for later ways.
    auto frameCells = [&](const Way& w) {
      std::string out = "frame cells";
      for (const engine::FrameRect& f : w.frames) {
        std::size_t n = 0;
        while (n < cells.size() && !sameRect(cells[n], f)) ++n;
        if (n == cells.size()) cells.push_back(f);
        out += " " + std::to_string(n + 1);
      }
      return out;
    };
    // Holds what needs no repeating, such as "64x32 with 2 frames". Each way's text below then
    // leaves those parts out.
    std::string common;
    if (sameSize) common = sizeText(one.width, one.height);
    if (sameCount) common += (common.empty() ? "" : " ") + frameCount(one);
    std::string ways;
    if (e.ways.size() <= kWaysTold) {
      std::vector<std::string> texts;
      for (const Way& w : e.ways) {
        // If size and count agree, the rectangles must differ, as addWay has merged equal ways;
        // the text then begins with the cells.
        std::string text = sameSize ? "" : sizeText(w.width, w.height);
        if (!sameCount) text += (text.empty() ? "" : " ") + frameCount(w);
        if (!sameRects) text += (text.empty() ? "" : ", ") + frameCells(w);
        texts.push_back(text + placesOf(w));
      }
      ways = (common.empty() ? "" : common + ", ") + alternatives(texts);
    } else {
      ways = (common.empty() ? "" : common + " ") + "in " + std::to_string(e.ways.size()) +
             " ways" + pagesOf(e);
    }
    // The size made is told only when sizes differ; otherwise the common part has already given
    // it.
    plan_.notes.push_back(std::string(kSpriteFolder) + file + ": " +
                          std::to_string(layersOf(e.ways)) + " layers name it " + ways + "; made " +
                          (sameSize ? "" : sizeText(e.job.width, e.job.height) + " ") +
                          "with the frames of " + e.chosenBy);
  }

  // Needs no summing up: each way has its own role, so the list is no longer than the number of
  // roles.
  void soundNote(const std::string& file, const Entry<SoundJob>& e) {
    std::vector<std::string> texts;
    for (const Way& w : e.ways)
      texts.push_back("as " + std::string(sound_role::roleName(w.role)) + placesOf(w));
    plan_.notes.push_back(std::string(kSoundFolder) + file + ": " +
                          std::to_string(layersOf(e.ways)) + " layers name it " +
                          alternatives(texts) + "; made as " +
                          std::string(sound_role::roleName(e.job.role)));
  }

  Plan plan_;
  // Keyed by file name, one entry per file however many layers name it.
  std::map<std::string, Entry<PictureJob>> pictures_;
  std::map<std::string, Entry<SheetJob>> sheets_;
  std::map<std::string, Entry<SoundJob>> sounds_;
};

}  // namespace

// Takes each page in two passes: first the group members, then the files. The group pass must be
// complete beforehand, because a group may be listed after the layers it lifts.
Plan planAssets(const std::vector<folio::PageData>& pages) {
  Planner planner;
  for (const folio::PageData& page : pages) {
    // A group lifts its members above what was built before it: never a page's bottom.
    std::set<std::string> grouped;
    for (const folio::Layer& layer : page.layers)
      if (const auto* group = std::get_if<folio::GroupLayer>(&layer.data))
        grouped.insert(group->members.begin(), group->members.end());
    // Whether something other than a plain rectangle is drawn below the next layer.
    bool overSomething = false;
    // Reads overSomething as it stands at the call, so it has to run before the current picture
    // sets the flag. All three conditions must hold for a background.
    auto kindOf = [&](const std::string& object, const folio::ImageLayer& im) {
      const bool bottom = !overSomething && !grouped.contains(object) && coversContent(im);
      return bottom ? PictureKind::Background : PictureKind::Cutout;
    };
    const int n = page.number;
    // Goes by file rather than by layer, since a pressed picture comes as an entry of its own.
    for (const folio::LayerFile& f : folio::layerFiles(page)) {
      const folio::Layer& layer = *f.layer;
      switch (f.kind) {
        case folio::LayerFile::Kind::Picture: {
          const auto* button = std::get_if<folio::ButtonLayer>(&layer.data);
          // The object name must be cut the same way as group members are written, or the lookup
          // in grouped misses it.
          const std::string object = objectName(layer.name, button ? "_button_" : "_image_");
          const folio::ImageLayer& im =
              button ? button->image : std::get<folio::ImageLayer>(layer.data);
          // A key's pressed picture is drawn over the key itself.
          const PictureKind kind = f.pressed ? PictureKind::Cutout : kindOf(object, im);
          planner.picture(n, layer.name, f.pressed ? object + " (pressed)" : object, *f.file,
                          f.width, f.height, kind);
          // Set by any picture, even a background, so at most one picture a page can be its
          // bottom.
          overSomething = true;
          break;
        }
        case folio::LayerFile::Kind::Sheet:
          planner.sheet(n, layer.name, std::get<folio::SpriteLayer>(layer.data));
          overSomething = true;
          break;
        // A sound draws nothing and leaves overSomething alone, so a picture after it can still be
        // the bottom.
        case folio::LayerFile::Kind::Sound:
          planner.sound(n, layer.name, std::get<folio::SoundLayer>(layer.data));
          break;
      }
    }
  }
  return planner.finish();
}

const char* kindName(PictureKind kind) {
  return kind == PictureKind::Background ? "background" : "cut-out";
}

// Keeps the first of equal rectangles: A B A C gives A B C. Position plus one is the cell number
// that a sheet's note uses. Each frame is compared with the whole result so far, so the work grows
// with frames times distinct frames.
std::vector<engine::FrameRect> distinctFrames(const std::vector<engine::FrameRect>& frames) {
  std::vector<engine::FrameRect> out;
  for (const auto& f : frames) {
    if (std::none_of(out.begin(), out.end(),
                     [&](const engine::FrameRect& g) { return sameRect(g, f); }))
      out.push_back(f);
  }
  return out;
}

}  // namespace asset_plan
