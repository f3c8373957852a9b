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
  const auto at = layer.find(marker);
  return at == std::string::npos || at == 0 ? layer : layer.substr(0, at);
}

// A relative path that stays inside its folder.
bool plainPath(const std::string& file) {
  if (file.empty() || file.front() == '/') return false;
  if (file.find('\\') != std::string::npos || file.find('\0') != std::string::npos) return false;
  std::size_t start = 0;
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
  if (!(units >= 1)) return 1;  // also catches NaN
  if (units > kMaxSide) return 0;
  return static_cast<int>(std::lround(units));
}

// Whether an image, where its layer places it, covers the whole content area (to a unit).
bool coversContent(const folio::ImageLayer& im) {
  const double s = im.scale.value_or(1.0);
  const double halfW = im.width * s / 2, halfH = im.height * s / 2;
  return im.x - halfW <= 1 && im.y - halfH <= 1 && im.x + halfW >= engine::kContentWidth - 1 &&
         im.y + halfH >= engine::kContentHeight - 1;
}

bool sameFrames(const std::vector<engine::FrameRect>& a, const std::vector<engine::FrameRect>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].width != b[i].width ||
        a[i].height != b[i].height)
      return false;
  }
  return true;
}

// A file and every different way the layers name it, in the order they were met.
template <typename Job>
struct Entry {
  Job job;
  std::string chosenBy;
  std::vector<std::string> variants;  // "200x100 (page 5, layer b_image_)"
  bool differs = false;
  std::string background{}, cutout{};  // pictures: the first use of each kind ("page 3, layer x")
};

class Planner {
 public:
  void picture(int page, const std::string& layer, const std::string& object,
               const std::string& file, double width, double height, PictureKind kind) {
    if (!checkName(page, layer, file, kImageFolder)) return;
    const int w = pixels(width), h = pixels(height);
    if (!checkSize(page, layer, file, kImageFolder, w, h)) return;
    PictureJob job{file, w, h, object, page, kind};
    const std::string variant = sizeText(w, h) + " (" + where(page, layer) + ")";
    auto [it, fresh] =
        pictures_.try_emplace(file, Entry<PictureJob>{job, where(page, layer), {variant}});
    Entry<PictureJob>& e = it->second;
    std::string& firstOfKind = kind == PictureKind::Background ? e.background : e.cutout;
    if (firstOfKind.empty()) firstOfKind = where(page, layer);
    if (fresh) return;
    if (e.job.width == w && e.job.height == h) return;
    e.differs = true;
    e.variants.push_back(variant);
    if (static_cast<long>(w) * h > static_cast<long>(e.job.width) * e.job.height) {
      e.job.width = w;
      e.job.height = h;
    }
  }

  void sheet(int page, const std::string& layer, const folio::SpriteLayer& sprite) {
    const std::string& file = sprite.sheet;
    if (!checkName(page, layer, file, kSpriteFolder)) return;
    const int w = std::max(sprite.sheetWidth, 1), h = std::max(sprite.sheetHeight, 1);
    if (!checkSize(page, layer, file, kSpriteFolder, w, h)) return;
    for (std::size_t i = 0; i < sprite.frames.size(); ++i) {
      const engine::FrameRect& f = sprite.frames[i];
      if (f.x < 0 || f.y < 0 || f.width <= 0 || f.height <= 0 || f.x + f.width > w ||
          f.y + f.height > h)
        plan_.notes.push_back(std::string(kSpriteFolder) + file + ": frame " +
                              std::to_string(i + 1) + " of " + where(page, layer) +
                              " is empty or lies outside the " + sizeText(w, h) + " sheet");
    }
    SheetJob job{file, w, h, sprite.frames, page};
    const std::string variant = sizeText(w, h) + " with " + std::to_string(sprite.frames.size()) +
                                " frames (" + where(page, layer) + ")";
    auto [it, fresh] =
        sheets_.try_emplace(file, Entry<SheetJob>{job, where(page, layer), {variant}});
    if (fresh) return;
    Entry<SheetJob>& e = it->second;
    if (e.job.width == w && e.job.height == h && sameFrames(e.job.frames, sprite.frames)) return;
    e.differs = true;
    e.variants.push_back(variant);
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
    const std::string variant =
        std::string(sound_role::roleName(role)) + " (" + where(page, layer) + ")";
    auto [it, fresh] =
        sounds_.try_emplace(file, Entry<SoundJob>{job, where(page, layer), {variant}});
    if (fresh) return;
    Entry<SoundJob>& e = it->second;
    if (e.job.role == role) return;
    e.differs = true;
    e.variants.push_back(variant);
    // The role that asks for the longer sound wins, so that no layer's sound ends too soon.
    if (sound_role::lengthRange(role).maxMs > sound_role::lengthRange(e.job.role).maxMs)
      e.job = job;
  }

  Plan finish() {
    for (auto& [file, e] : pictures_) {
      if (e.differs)
        note(kImageFolder, file, e.variants, "made " + sizeText(e.job.width, e.job.height));
      e.job.kind = e.cutout.empty() ? PictureKind::Background : PictureKind::Cutout;
      if (!e.cutout.empty() && !e.background.empty())
        plan_.notes.push_back(std::string(kImageFolder) + file + ": the background of " +
                              e.background + " and drawn above other objects on " + e.cutout +
                              "; made as a cut-out");
      if (e.job.kind == PictureKind::Cutout && jpeg_file::jpegName(file)) {
        plan_.notes.push_back(std::string(kImageFolder) + file + ": drawn above other objects on " +
                              e.cutout + ", but a JPEG holds no clear pixels; made opaque");
        e.job.kind = PictureKind::Background;
      }
      plan_.pictures.push_back(e.job);
    }
    for (auto& [file, e] : sheets_) {
      if (e.differs)
        note(kSpriteFolder, file, e.variants,
             "made " + sizeText(e.job.width, e.job.height) + " with the frames of " + e.chosenBy);
      plan_.sheets.push_back(e.job);
    }
    for (auto& [file, e] : sounds_) {
      if (e.differs)
        note(kSoundFolder, file, e.variants,
             "made as " + std::string(sound_role::roleName(e.job.role)));
      plan_.sounds.push_back(e.job);
    }
    return std::move(plan_);
  }

 private:
  bool checkName(int page, const std::string& layer, const std::string& file, const char* folder) {
    if (plainPath(file)) return true;
    plan_.errors.push_back(where(page, layer) + ": the file name \"" + file +
                           "\" is not a path inside " + folder);
    return false;
  }

  bool checkSize(int page, const std::string& layer, const std::string& file, const char* folder,
                 int w, int h) {
    if (w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide) return true;
    plan_.errors.push_back(where(page, layer) + ": " + folder + file + " would be larger than " +
                           std::to_string(kMaxSide) + " pixels on a side");
    return false;
  }

  void note(const char* folder, const std::string& file, const std::vector<std::string>& variants,
            const std::string& outcome) {
    std::string text = std::string(folder) + file + ": named as ";
    for (std::size_t i = 0; i < variants.size(); ++i) text += (i ? "; " : "") + variants[i];
    plan_.notes.push_back(text + "; " + outcome);
  }

  Plan plan_;
  std::map<std::string, Entry<PictureJob>> pictures_;
  std::map<std::string, Entry<SheetJob>> sheets_;
  std::map<std::string, Entry<SoundJob>> sounds_;
};

}  // namespace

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
    auto kindOf = [&](const std::string& object, const folio::ImageLayer& im) {
      const bool bottom = !overSomething && !grouped.contains(object) && coversContent(im);
      return bottom ? PictureKind::Background : PictureKind::Cutout;
    };
    const int n = page.number;
    for (const folio::LayerFile& f : folio::layerFiles(page)) {
      const folio::Layer& layer = *f.layer;
      switch (f.kind) {
        case folio::LayerFile::Kind::Picture: {
          const auto* button = std::get_if<folio::ButtonLayer>(&layer.data);
          const std::string object = objectName(layer.name, button ? "_button_" : "_image_");
          const folio::ImageLayer& im =
              button ? button->image : std::get<folio::ImageLayer>(layer.data);
          // A key's pressed picture is drawn over the key itself.
          const PictureKind kind = f.pressed ? PictureKind::Cutout : kindOf(object, im);
          planner.picture(n, layer.name, f.pressed ? object + " (pressed)" : object, *f.file,
                          f.width, f.height, kind);
          overSomething = true;
          break;
        }
        case folio::LayerFile::Kind::Sheet:
          planner.sheet(n, layer.name, std::get<folio::SpriteLayer>(layer.data));
          overSomething = true;
          break;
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

std::vector<engine::FrameRect> distinctFrames(const std::vector<engine::FrameRect>& frames) {
  std::vector<engine::FrameRect> out;
  for (const auto& f : frames) {
    if (std::none_of(out.begin(), out.end(), [&](const engine::FrameRect& g) {
          return g.x == f.x && g.y == f.y && g.width == f.width && g.height == f.height;
        }))
      out.push_back(f);
  }
  return out;
}

}  // namespace asset_plan
