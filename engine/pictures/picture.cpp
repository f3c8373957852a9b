#include "engine/pictures/picture.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <thread>

#include "engine/assets/resource_path.h"
#include "engine/base/cores.h"
#include "engine/base/system.h"
#include "engine/codecs/codecs.h"

namespace engine {

bool allOpaque(const std::uint8_t* rgba, std::size_t bytes) {
  std::uint8_t all = 255;
  for (std::size_t i = 3; i < bytes; i += 4) all &= rgba[i];
  return all == 255;
}

WriteResult savePngFile(const Picture& picture, const std::string& path, WriteTo to) {
  const auto bytes = encodePng(picture.width, picture.height, picture.rgba);
  if (!bytes) return {"the picture could not be encoded as PNG"};
  return writeFile(path, *bytes, to);
}

int pictureDecodeThreads() {
  const auto cores = static_cast<unsigned>(usableCores());
  // Half the cores, two to four: with more, the decoding of pages ahead took the cores that
  // draw (the main thread, a software renderer's own threads) and turns got slower.
  return static_cast<int>(std::clamp(cores / 2, 2u, 4u));
}

CopyGivenOut::CopyGivenOut(PictureHandle copy) : copy_(std::move(copy)) {
  path = copy_->path;
  width = copy_->width;
  height = copy_->height;
  sourceWidth = copy_->sourceWidth;
  sourceHeight = copy_->sourceHeight;
  opaque = copy_->opaque;
  smallerCopy = true;
  pixels = Pixels::released;  // its copy's are drawn
}

PictureCache::PictureCache() : own_(std::make_unique<AssetService>()), service_(*own_) {
  registerKinds();
}

PictureCache::PictureCache(AssetService& service) : service_(service) {
  registerKinds();
}

void PictureCache::registerKinds() {
  // Before sounds: a page waits for its sounds, while smaller copies may stand in for pictures.
  trimRank = 1;
  handsOn = true;
  kind_ = service_.addKind(*this);
  smallerCopies_.handsOn = true;
  smallerCopyKind_ = service_.addKind(smallerCopies_);
}

PictureCache::~PictureCache() {
  if (own_) own_->stopWorkers();
  service_.removeKind(kind_);
  service_.removeKind(smallerCopyKind_);
}

std::optional<std::pair<double, double>> PictureCache::wantedLocked(const std::string& path) const {
  if (outputScale_ <= 0) return std::nullopt;
  auto it = uses_.find(path);
  if (it == uses_.end()) return std::nullopt;
  return std::pair{it->second.first * outputScale_, it->second.second * outputScale_};
}

bool PictureCache::tooSmallLocked(const Picture& p) const {
  if (p.width >= p.fileWidth() && p.height >= p.fileHeight()) return false;
  auto it = uses_.find(p.path);
  if (it == uses_.end()) return true;  // wanted at the file's own size
  const int shrink = shrinkFor(p.fileWidth(), p.fileHeight(), it->second.first * outputScale_,
                               it->second.second * outputScale_);
  return shrunkSide(p.fileWidth(), shrink) > p.width;
}

int PictureCache::planFor(const std::string& path, const PictureFileSize& size) const {
  std::lock_guard lock(mutex_);
  const auto want = wantedLocked(path);
  return want ? shrinkFor(size.width, size.height, want->first, want->second) : 1;
}

namespace {

// A file of that size decoded with blocks of `shrink`.
AssetProbe probeShrunk(const PictureFileSize& size, int shrink) {
  AssetProbe p;
  p.plan = shrink;
  p.width = shrunkSide(size.width, shrink);
  p.height = shrunkSide(size.height, shrink);
  p.bytes = static_cast<std::size_t>(p.width) * p.height * 4;
  return p;
}

}  // namespace

AssetProbe PictureCache::probe(const std::string& path, bool ahead) {
  AssetProbe p;
  // Nobody waits for the size of a picture decoded here at the file's own size: its header is
  // left to the decoder. What a header says is remembered for weighing pages.
  if (!ahead && !drawnSize(path)) return p;
  const auto size = readPictureFileSize(path);
  sizes_.tell(path, size);
  if (!size) return p;
  return probeShrunk(*size, planFor(path, *size));
}

namespace {

PictureHandle decodeUsable(const std::string& path, int shrink, SmallerCopy* copy = nullptr) {
  // A file found unusable is not decoded again while it is as it was.
  if (!unusableWhy(path).empty()) return nullptr;
  std::string why;
  PictureHandle pic = decodePicture(path, shrink, &why, copy);
  if (!pic) markUnusable(path, why);
  return pic;
}

// A smaller copy just decoded, that nobody else holds yet, marked as one that stands in.
PictureHandle standingIn(PictureHandle copy) {
  if (copy) std::const_pointer_cast<Picture>(copy)->smallerCopy = true;
  return copy;
}

}  // namespace

AssetDecoded PictureCache::decode(const std::string& path, const AssetProbe& probe) {
  AssetDecoded d;
  // The copy is made of the rows as they are decoded: from the file it would cost a decode.
  SmallerCopy copy{kSmallerCopySide, nullptr};
  const bool wantCopy = smallerCopiesOn() && !service_.peek(smallerCopyKind_, path);
  PictureHandle pic = decodeUsable(path, probe.plan, wantCopy ? &copy : nullptr);
  if (!pic) return d;
  if (copy.picture && !service_.peek(smallerCopyKind_, path))
    service_.put(smallerCopyKind_, path, standingIn(copy.picture), copy.picture->bytes());
  d.bytes = pic->bytes();
  d.value = std::move(pic);
  return d;
}

AssetProbe PictureCache::SmallerCopies::probe(const std::string& path, bool) {
  AssetProbe p;
  const auto size = cache_.sizes_.of(path);
  if (!size) return p;
  return probeShrunk(*size, std::min(kMaxShrink, cache_.planFor(path, *size) * kSmallerCopySide));
}

AssetDecoded PictureCache::SmallerCopies::decode(const std::string& path, const AssetProbe& probe) {
  AssetDecoded d;
  if (probe.width <= 0) return d;  // no header: not a picture to stand in for
  PictureHandle pic = standingIn(decodeUsable(path, probe.plan));
  if (!pic) return d;
  d.bytes = pic->bytes();
  d.value = std::move(pic);
  return d;
}

bool PictureCache::serves(const std::string&, const void* value) {
  std::lock_guard lock(mutex_);
  return !tooSmallLocked(*static_cast<const Picture*>(value));
}

PictureHandle PictureCache::get(const std::string& path) {
  WaitWork work;
  bool copies = false;
  {
    std::lock_guard lock(mutex_);
    work = whileWaiting_;
    copies = smallerCopiesOn_;
  }
  if (copies && !service_.peek(kind_, path)) {
    if (auto small =
            std::static_pointer_cast<const Picture>(service_.peek(smallerCopyKind_, path))) {
      service_.request(kind_, path);
      return smallerCopyFor(path, small);
    }
  }
  AssetService::WaitWork wait;
  if (work) wait = [&](int w, int h) { return work(path, w, h); };
  return std::static_pointer_cast<const Picture>(service_.get(kind_, path, wait));
}

PictureHandle PictureCache::smallerCopyFor(const std::string& path, const PictureHandle& kept) {
  std::lock_guard lock(mutex_);
  std::weak_ptr<const CopyGivenOut>& known = smallerCopiesGiven_[path];
  if (auto shown = known.lock()) return shown;
  // One of its own over the copy: what it is sharpened to goes with those who hold it, not
  // with the cache. It draws the copy itself, whose texture was made ahead.
  auto copy = std::make_shared<const CopyGivenOut>(kept);
  known = copy;
  std::erase_if(smallerCopiesGiven_, [](const auto& kv) { return kv.second.expired(); });
  return copy;
}

void PictureCache::sharpen(const PictureHandle& picture) {
  if (!picture || picture->smallerCopy) return;
  std::lock_guard lock(mutex_);
  auto it = smallerCopiesGiven_.find(picture->path);
  if (it == smallerCopiesGiven_.end()) return;
  auto copy = it->second.lock();
  if (copy && picture->width <= copy->width) return;
  if (copy) copy->sharpen(picture);
  smallerCopiesGiven_.erase(it);
}

namespace {

bool decodedFromFile(const Picture& p) {
  return !p.path.empty() && p.sourceWidth > 0 && p.sourceHeight > 0;
}

}  // namespace

void PictureCache::uploaded(const Picture& picture) {
  if (!decodedFromFile(picture)) return;
  std::vector<std::uint8_t>().swap(picture.rgba);
  picture.pixels = Picture::Pixels::released;
}

PictureHandle PictureCache::pixelsAgain(const Picture& p) const {
  if (!decodedFromFile(p)) return nullptr;
  const int fileW = p.sourceWidth, fileH = p.sourceHeight;
  // The block its uses ask now, or a smaller copy's of it; else (its uses grew since) the
  // smallest that gives its size.
  const int plan = planFor(p.path, {fileW, fileH});
  int shrink = 0;
  for (const int s : {plan, std::min(kMaxShrink, plan * kSmallerCopySide)})
    if (!shrink && shrinkGives(s, fileW, fileH, p.width, p.height)) shrink = s;
  for (int s = 1; !shrink && s <= kMaxShrink; ++s)
    if (shrinkGives(s, fileW, fileH, p.width, p.height)) shrink = s;
  if (!shrink) return nullptr;
  PictureHandle again = decodePicture(p.path, shrink);
  return again && again->width == p.width && again->height == p.height ? again : nullptr;
}

void PictureCache::setSmallerCopies(bool on) {
  bool started = false;
  {
    std::lock_guard lock(mutex_);
    smallerCopiesOn_ = on;
    started = started_;
  }
  service_.setSmallerCopyKind(kind_, on ? smallerCopyKind_ : -1);
  if (started) service_.decodeAhead(smallerCopyKind_, on);
}

bool PictureCache::smallerCopiesOn() const {
  std::lock_guard lock(mutex_);
  return smallerCopiesOn_;
}

void PictureCache::preload(const std::vector<std::string>& paths) {
  service_.preload(kind_, paths);
}

void PictureCache::prefetch(const std::vector<std::string>& paths,
                            const std::vector<std::string>& smallerCopiesOnly,
                            const std::vector<std::string>& later) {
  // Cheapest first by the pixels to decode, as far as the headers told them (read ahead).
  auto withCost = [&](const std::vector<std::string>& files, double after) {
    std::vector<std::pair<std::string, double>> out;
    out.reserve(files.size());
    for (const auto& p : files) {
      const auto size = sizes_.of(p);
      out.emplace_back(p, after + (size ? size->pixels() : 0));
    }
    return out;
  };
  auto wanted = withCost(paths, 0);
  // After every file of `paths`: none costs more than they all do together.
  double all = 0;
  for (const auto& w : wanted) all += w.second;
  for (auto& w : withCost(later, all)) wanted.push_back(std::move(w));
  service_.prefetch(kind_, wanted);
  if (!smallerCopiesOn()) return;
  // The copies of `paths` are wanted with them (AssetService::setSmallerCopyKind).
  service_.prefetch(smallerCopyKind_, withCost(smallerCopiesOnly, 0), AssetPriority::Spare);
}

void PictureCache::startWorkers(int count) {
  {
    std::lock_guard lock(mutex_);
    if (started_ || count <= 0) return;
    started_ = true;
  }
  service_.decodeAhead(kind_, true);
  service_.decodeAhead(smallerCopyKind_, smallerCopiesOn());
  service_.addWorkers(count);
}

bool PictureCache::loading() const {
  return service_.loading(kind_) || service_.loading(smallerCopyKind_);
}

void PictureCache::waitLoaded() {
  service_.waitLoaded(kind_);
  service_.waitLoaded(smallerCopyKind_);
}

std::vector<PictureHandle> PictureCache::takePreloaded() {
  std::vector<PictureHandle> out;
  for (const AssetService::Kind k : {kind_, smallerCopyKind_})
    for (auto& v : service_.takeDecodedAhead(k))
      out.push_back(std::static_pointer_cast<const Picture>(std::move(v)));
  return out;
}

void PictureCache::setWhileWaiting(WaitWork work) {
  std::lock_guard lock(mutex_);
  whileWaiting_ = std::move(work);
}

void PictureCache::setOutputScale(double pixelsPerUnit) {
  std::lock_guard lock(mutex_);
  outputScale_ = std::max(0.0, pixelsPerUnit);
}

double PictureCache::outputScale() const {
  std::lock_guard lock(mutex_);
  return outputScale_;
}

std::optional<std::pair<double, double>> PictureCache::drawnSize(const std::string& path) const {
  std::lock_guard lock(mutex_);
  return wantedLocked(path);
}

void PictureCache::use(const std::vector<PictureUse>& uses) {
  std::lock_guard lock(mutex_);
  for (const auto& u : uses) {
    auto& [w, h] = uses_[u.path];
    w = std::max(w, u.width);
    h = std::max(h, u.height);
  }
}

std::size_t PictureCache::keptBytes(const std::string& path, const PictureFileSize& file) const {
  return probeShrunk(file, planFor(path, file)).bytes;
}

void PictureCache::setBudget(std::size_t bytes) {
  service_.setBudget(bytes);
}

std::size_t PictureCache::size() const {
  return service_.size(kind_);
}

std::size_t PictureCache::bytes() const {
  return service_.bytes(kind_) + service_.bytes(smallerCopyKind_);
}

void PictureCache::clear() {
  service_.clear(kind_);
  service_.clear(smallerCopyKind_);
  sizes_.forget();
}

}  // namespace engine
