#include "folio/page_files.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <set>

#include "engine/assets/resource_path.h"
#include "folio/layers/layers.h"
#include "folio/runtime.h"

namespace folio {

namespace {

void addOnce(std::vector<std::string>& list, std::set<std::string>& seen, std::string file) {
  if (seen.insert(file).second) list.push_back(std::move(file));
}

// What tweens do to each object's scale: a tween of the object sets it (to the scale it
// names), a tween of a group it belongs to multiplies it.
struct TweenScales {
  std::map<std::string, double> set, factor;
};

TweenScales tweenScales(const PageData& page) {
  std::map<std::string, std::vector<std::string>> groups;
  for (const auto& l : page.layers)
    if (const auto* g = std::get_if<GroupLayer>(&l.data))
      groups[splitLayerName(l.name).rest] = g->members;
  TweenScales out;
  auto raise = [](std::map<std::string, double>& m, const std::string& object, double s) {
    double& v = m.try_emplace(object, s).first->second;
    v = std::max(v, s);
  };
  for (const auto& l : page.layers) {
    const auto* t = std::get_if<TweenLayer>(&l.data);
    if (!t || (!t->xScale && !t->yScale)) continue;
    const double s = std::max(std::abs(t->xScale.value_or(0.0)), std::abs(t->yScale.value_or(0.0)));
    const std::string object = splitLayerName(l.name).object;
    raise(out.set, object, s);
    if (auto g = groups.find(object); g != groups.end())
      for (const auto& m : g->second) raise(out.factor, m, std::max(1.0, s));
  }
  return out;
}

}  // namespace

std::string AssetFolders::image(const std::string& file) const {
  return engine::resourcePath(resources, placeholders, images + file);
}

std::string AssetFolders::sprite(const std::string& file) const {
  return engine::resourcePath(resources, placeholders, sprites + file);
}

AssetFolders assetFolders(const Runtime& rt) {
  return {rt.app.systemDir, rt.engine.system().folders().placeholders, rt.app.imgDir,
          rt.app.spriteDir};
}

std::vector<std::string> picturesOf(const Runtime& rt, const PageData& page) {
  return picturesOf(assetFolders(rt), page);
}

std::vector<engine::PictureUse> pictureUsesOf(const Runtime& rt, const PageData& page) {
  return pictureUsesOf(assetFolders(rt), page);
}

std::vector<LayerFile> layerFiles(const PageData& page) {
  using K = LayerFile::Kind;
  std::vector<LayerFile> out;
  for (const auto& l : page.layers) {
    if (auto* i = std::get_if<ImageLayer>(&l.data))
      out.push_back({K::Picture, &l, &i->file, i->width, i->height, i->scale});
    if (auto* b = std::get_if<ButtonLayer>(&l.data)) {
      using V = ButtonLayer::Variant;
      const ImageLayer& im = b->image;
      if (b->variant == V::Image || b->variant == V::Key)
        out.push_back({K::Picture, &l, &im.file, im.width, im.height, im.scale});
      if (b->variant == V::Key)
        out.push_back({K::Picture, &l, &b->pressedFile, im.width, im.height, im.scale, true});
    }
    if (auto* sp = std::get_if<SpriteLayer>(&l.data))
      out.push_back(
          {K::Sheet, &l, &sp->sheet, double(sp->sheetWidth), double(sp->sheetHeight), sp->scale});
    if (auto* so = std::get_if<SoundLayer>(&l.data)) out.push_back({K::Sound, &l, &so->file});
  }
  return out;
}

const char* assetDir(LayerFile::Kind kind) {
  switch (kind) {
    case LayerFile::Kind::Picture:
      return kImgDir;
    case LayerFile::Kind::Sheet:
      return kSpriteDir;
    case LayerFile::Kind::Sound:
      return kAudioDir;
  }
  return "";
}

namespace {
// Where a picture the layer names is read from; nothing for a sound or an empty name.
std::optional<std::string> picturePath(const AssetFolders& folders, const LayerFile& f) {
  if (f.file->empty() || f.kind == LayerFile::Kind::Sound) return std::nullopt;
  return f.kind == LayerFile::Kind::Picture ? folders.image(*f.file) : folders.sprite(*f.file);
}
}  // namespace

std::vector<std::string> picturesOf(const AssetFolders& folders, const PageData& page) {
  std::vector<std::string> files;
  std::set<std::string> seen;
  for (const LayerFile& f : layerFiles(page))
    if (auto path = picturePath(folders, f)) addOnce(files, seen, *path);
  return files;
}

FirstSight picturesBySight(const AssetFolders& folders, const PageData& page) {
  // A picture shown at its smaller copy's size or less (a card parked small until it flies)
  // looks no better than that copy, and a key's pressed picture waits for a press: the
  // pictures seen at full size first.
  std::vector<std::string> files;
  std::set<std::string> seen, seenLarge;
  for (const LayerFile& f : layerFiles(page)) {
    auto path = picturePath(folders, f);
    if (!path) continue;
    addOnce(files, seen, *path);
    if (!f.pressed &&
        !(f.scale && std::abs(*f.scale) * engine::PictureCache::kSmallerCopySide <= 1))
      seenLarge.insert(*path);
  }
  FirstSight out;
  for (auto& f : files) (seenLarge.count(f) ? out.first : out.later).push_back(std::move(f));
  return out;
}

std::vector<std::string> picturesByFirstSight(const AssetFolders& folders, const PageData& page,
                                              engine::PictureSizes& sizes) {
  FirstSight sight = picturesBySight(folders, page);
  // The page is sharp once its last file is, and the workers take them in this order: the
  // longest to decode started first ends the soonest. A file of unknown size weighs nothing.
  std::vector<std::pair<double, std::string>> bySize;
  for (auto& f : sight.first) {
    const auto size = sizes.of(f);
    bySize.emplace_back(size ? size->pixels() : 0, std::move(f));
  }
  std::stable_sort(bySize.begin(), bySize.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  for (std::size_t i = 0; i < bySize.size(); ++i) sight.first[i] = std::move(bySize[i].second);
  sight.first.insert(sight.first.end(), sight.later.begin(), sight.later.end());
  return sight.first;
}

std::vector<engine::PictureUse> pictureUsesOf(const AssetFolders& folders, const PageData& page) {
  const auto tweens = tweenScales(page);
  // The larger of the layer's own scale and what its tweens set, times its groups' tweens.
  auto scaleOf = [&](const std::string& layerName, std::optional<double> own) {
    const std::string object = splitLayerName(layerName).object;
    double s = std::abs(own.value_or(1.0));
    if (auto it = tweens.set.find(object); it != tweens.set.end()) s = std::max(s, it->second);
    if (auto it = tweens.factor.find(object); it != tweens.factor.end()) s *= it->second;
    return s;
  };
  std::vector<engine::PictureUse> out;
  for (const LayerFile& f : layerFiles(page)) {
    auto path = picturePath(folders, f);
    // A sheet without its own units is drawn at the file's size: nothing to record.
    if (!path || (f.kind == LayerFile::Kind::Sheet && (f.width <= 0 || f.height <= 0))) continue;
    const double s = scaleOf(f.layer->name, f.scale);
    out.push_back({*path, f.width * s, f.height * s});
  }
  return out;
}

std::vector<std::string> soundsOf(const Runtime& rt, const PageData& page) {
  std::vector<std::string> files;
  std::set<std::string> seen;
  for (const LayerFile& f : layerFiles(page))
    if (f.kind == LayerFile::Kind::Sound)
      addOnce(files, seen, rt.resourcePath(rt.app.audioDir + *f.file));
  return files;
}

std::vector<std::string> filesOf(const PageData& page) {
  std::vector<std::string> files;
  std::set<std::string> seen;
  for (const LayerFile& f : layerFiles(page))
    if (!f.file->empty()) addOnce(files, seen, assetDir(f.kind) + *f.file);
  return files;
}

std::vector<int> linkedPages(const PageData& page) {
  std::vector<int> out;
  for (const auto& e : page.events)
    for (const auto& a : e.actions)
      if (const auto* g = std::get_if<GotoPage>(&a);
          g && g->page != page.number && std::find(out.begin(), out.end(), g->page) == out.end())
        out.push_back(g->page);
  return out;
}

void preparePage(Runtime& rt, const PageData& page) {
  rt.engine.pictures().use(pictureUsesOf(rt, page));
  rt.engine.pictures().preload(
      picturesByFirstSight(assetFolders(rt), page, rt.engine.pictures().sizes()));
  // On the workers with the pictures: the page's layers would decode them one by one.
  rt.engine.audio().cache().preloadAhead(soundsOf(rt, page));
}

void prefetchAround(Runtime& rt, const PageData& shown) {
  // A file the next pages want: its pixels to decode, the bytes it keeps at the drawn size, and
  // how many pages show it at first (a turn shows smaller copies until those are sharp).
  struct Wanted {
    std::string path;
    double pixels = 0;
    std::size_t bytes = 0;
    int pagesFirst = 0;
    bool fits = false;
    bool passed = false;  // no room was left for it
  };
  // Each next page's files, by index into wanted: those it shows at first, then the rest.
  struct Next {
    std::vector<std::size_t> first, later;
  };
  engine::PictureCache& pictures = rt.engine.pictures();
  const AssetFolders folders = assetFolders(rt);
  std::vector<Wanted> wanted;
  std::vector<Next> nexts;
  std::map<std::string, std::size_t> index;  // into wanted
  std::vector<std::string> sounds;
  const auto own = picturesOf(folders, shown);
  const std::set<std::string> ownSet(own.begin(), own.end());
  // Sizes are read once a run: a stat or a header per file on every turn cost the turn.
  auto keptBytes = [&](const std::string& f) {
    const auto size = pictures.sizes().of(f);
    return size ? pictures.keptBytes(f, *size) : 0;
  };
  std::size_t ownBytes = 0;
  for (const auto& f : own) ownBytes += keptBytes(f);
  for (int n : linkedPages(shown)) {
    if (n < 0 || static_cast<std::size_t>(n) >= rt.pages.size() || !rt.pages[n]) continue;
    const PageData& page = *rt.pages[n];
    pictures.use(pictureUsesOf(folders, page));
    for (auto& f : soundsOf(rt, page)) sounds.push_back(std::move(f));
    const FirstSight sight = picturesBySight(folders, page);
    Next& next = nexts.emplace_back();
    for (const auto& [files, first] : {std::pair{&sight.first, true}, {&sight.later, false}})
      for (const std::string& f : *files) {
        if (ownSet.count(f)) continue;
        auto [at, added] = index.try_emplace(f, wanted.size());
        (first ? next.first : next.later).push_back(at->second);
        if (added) {
          const auto size = pictures.sizes().of(f);
          wanted.push_back({f, size ? size->pixels() : 0, keptBytes(f)});
        }
        wanted[at->second].pagesFirst += first ? 1 : 0;
      }
  }
  // Where not all fit, the page with the most pixels left to decode gets room for its largest
  // file next, what pages show at first before what they show later: a turn waits for what its
  // page has left, so the room evens that out. A file that pages share takes its room once, and
  // one that more of them show at first goes before the page's others: a turn with any file
  // left shows a smaller copy for a frame at least, however small the file.
  // The next pages' sounds first: the sounds of the page before, which they replace, leave room.
  rt.engine.audio().cache().prefetch(sounds);
  std::size_t room = rt.engine.memoryLeftBesides(ownBytes);
  std::size_t neededBytes = ownBytes;
  for (auto part : {&Next::first, &Next::later}) {
    for (;;) {
      Wanted* largest = nullptr;
      double most = -1;
      for (const Next& next : nexts) {
        double left = 0;
        Wanted* its = nullptr;
        for (std::size_t i : next.*part) {
          Wanted& w = wanted[i];
          if (w.fits || w.passed) continue;
          left += w.pixels;
          if (!its || std::pair{w.pagesFirst, w.bytes} > std::pair{its->pagesFirst, its->bytes})
            its = &w;
        }
        if (its && left > most) most = left, largest = its;
      }
      if (!largest) break;
      if (largest->bytes > room) {
        largest->passed = true;
        continue;
      }
      room -= largest->bytes;
      neededBytes += largest->bytes;
      largest->fits = true;
    }
  }
  // The files seen at first are decoded before those seen later; those without room are shown
  // at once from smaller copies, where the window keeps them.
  std::vector<std::string> first, later, smallerCopiesOnly;
  for (auto& w : wanted)
    (!w.fits ? smallerCopiesOnly : w.pagesFirst > 0 ? first : later).push_back(std::move(w.path));
  // Grown before the prefetch, so that the workers find the room; shrunk after it has marked
  // what to keep, so that only the rest goes.
  if (neededBytes > rt.engine.memoryBudget()) rt.engine.keepRoomFor(neededBytes);
  pictures.prefetch(first, smallerCopiesOnly, later);
  rt.engine.keepRoomFor(neededBytes);
}

}  // namespace folio
