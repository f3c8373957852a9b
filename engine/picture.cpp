#include "engine/picture.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <thread>

#include "engine/picture_file.h"
#include "engine/system.h"

namespace engine {

std::size_t budgetCeilingFor(std::size_t base, double outputScale) {
  // 25 MiB more for each 1024 x 768 output pixels, up to four of them (2048 x 1536). At 1024 x
  // 768 the costliest pages around one come to about 90 MiB of pictures plus their sounds; at
  // 2048 x 1536 to about 390 MiB, more than the program can hold besides its other memory
  // (the window's surface, pictures being decoded and uploaded), so there the costliest pages
  // take the room; with 30 MiB the program peaked just over 450 MiB there.
  constexpr std::size_t kPerScreen = std::size_t{25} << 20;
  const double screens = outputScale > 0 ? std::min(4.0, outputScale * outputScale * 4) : 4.0;
  return base + static_cast<std::size_t>(kPerScreen * screens);
}

int pictureDecodeThreads() {
  const unsigned cores = std::thread::hardware_concurrency();
  // Half the cores, two to four: with more, the decoding of pages ahead took the cores that
  // draw (the main thread, a software renderer's own threads) and turns got slower.
  return static_cast<int>(std::clamp(cores / 2, 2u, 4u));
}

PictureCache::PictureCache() : own_(std::make_unique<AssetService>()), service_(*own_) {
  trimRank = 1;  // after sounds, which decode again faster
  handsOn = true;
  endThread = endPictureDecoderThread;
  kind_ = service_.addKind(*this);
}

PictureCache::PictureCache(AssetService& service) : service_(service) {
  trimRank = 1;
  handsOn = true;
  endThread = endPictureDecoderThread;
  kind_ = service_.addKind(*this);
}

PictureCache::~PictureCache() {
  if (own_) own_->stopWorkers();
  service_.removeKind(kind_);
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

AssetProbe PictureCache::probe(const std::string& path, bool ahead) {
  std::optional<std::pair<double, double>> want;
  {
    std::lock_guard lock(mutex_);
    want = wantedLocked(path);
  }
  AssetProbe p;
  // Nobody waits for the size of a picture decoded here at the file's own size: its header is
  // left to the decoder. What a header says is remembered for weighing pages.
  if (!ahead && !want) return p;
  const auto size = readPictureFileSize(path);
  sizes_.tell(path, size);
  if (!size) return p;
  if (want) p.plan = shrinkFor(size->width, size->height, want->first, want->second);
  p.width = shrunkSide(size->width, p.plan);
  p.height = shrunkSide(size->height, p.plan);
  return p;
}

AssetDecoded PictureCache::decode(const std::string& path, const AssetProbe& probe) {
  AssetDecoded d;
  PictureHandle pic = decodePicture(path, probe.plan);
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
  {
    std::lock_guard lock(mutex_);
    work = whileWaiting_;
  }
  AssetService::WaitWork wait;
  if (work) wait = [&](int w, int h) { return work(path, w, h); };
  return std::static_pointer_cast<const Picture>(service_.get(kind_, path, wait).value);
}

void PictureCache::preload(const std::vector<std::string>& paths) {
  service_.preload(kind_, paths);
}

void PictureCache::prefetch(const std::vector<std::string>& paths) {
  // Cheapest first by the pixels to decode, as far as the headers told them (read ahead).
  std::vector<std::pair<std::string, double>> withCost;
  withCost.reserve(paths.size());
  for (const auto& p : paths) {
    const auto size = sizes_.of(p);
    withCost.emplace_back(p, size ? size->pixels() : 0);
  }
  service_.prefetch(kind_, withCost);
}

void PictureCache::startWorkers(int count) {
  {
    std::lock_guard lock(mutex_);
    if (started_ || count <= 0) return;
    started_ = true;
  }
  preparePictureDecoders();
  service_.decodeAhead(kind_, true);
  service_.addWorkers(count);
}

bool PictureCache::loading() const {
  return service_.loading(kind_);
}

void PictureCache::waitLoaded() {
  service_.waitLoaded(kind_);
}

std::vector<PictureHandle> PictureCache::takePreloaded() {
  std::vector<PictureHandle> out;
  for (auto& v : service_.takeDecodedAhead(kind_))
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
  std::lock_guard lock(mutex_);
  const auto want = wantedLocked(path);
  const int shrink = want ? shrinkFor(file.width, file.height, want->first, want->second) : 1;
  return static_cast<std::size_t>(shrunkSide(file.width, shrink)) *
         shrunkSide(file.height, shrink) * 4;
}

void PictureCache::setBudget(std::size_t bytes) {
  service_.setBudget(bytes);
}

std::size_t PictureCache::budget() const {
  return service_.budget();
}

void PictureCache::trim(bool wantedToo) {
  service_.trim(wantedToo);
}

std::size_t PictureCache::size() const {
  return service_.size(kind_);
}

std::size_t PictureCache::bytes() const {
  return service_.bytes(kind_);
}

void PictureCache::clear() {
  service_.clear(kind_);
  sizes_.forget();
}

}  // namespace engine
