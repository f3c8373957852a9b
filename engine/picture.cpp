#include "engine/picture.h"

#include <algorithm>
#include <cmath>
#include <optional>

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

PictureCache::~PictureCache() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  changed_.notify_all();
  for (auto& t : workers_) t.join();
}

std::optional<std::pair<double, double>> PictureCache::wantedLocked(const std::string& path) const {
  if (outputScale_ <= 0) return std::nullopt;
  auto it = uses_.find(path);
  if (it == uses_.end()) return std::nullopt;
  return std::pair{it->second.first * outputScale_, it->second.second * outputScale_};
}

namespace {
// How a file is decoded: the block side, and the picture's size when the header tells it.
struct Plan {
  int shrink = 1, width = 0, height = 0;
};

// Reads the file's header (PNG or JPEG): without the cache's lock, which a slow disk would hold
// up. What it says is remembered for weighing pages.
Plan planOf(const std::string& path, const std::optional<std::pair<double, double>>& want,
            PictureSizes& sizes) {
  Plan p;
  const auto size = readPictureFileSize(path);
  sizes.tell(path, size);
  if (!size) return p;
  if (want) p.shrink = shrinkFor(size->width, size->height, want->first, want->second);
  p.width = shrunkSide(size->width, p.shrink);
  p.height = shrunkSide(size->height, p.shrink);
  return p;
}
}  // namespace

bool PictureCache::tooSmallLocked(const Picture& p) const {
  if (p.width >= p.fileWidth() && p.height >= p.fileHeight()) return false;
  auto it = uses_.find(p.path);
  if (it == uses_.end()) return true;  // wanted at the file's own size
  const int shrink = shrinkFor(p.fileWidth(), p.fileHeight(), it->second.first * outputScale_,
                               it->second.second * outputScale_);
  return shrunkSide(p.fileWidth(), shrink) > p.width;
}

PictureHandle PictureCache::get(const std::string& path) {
  std::unique_lock lock(mutex_);
  for (bool more = true, toldSize = false;;) {
    auto it = entries_.find(path);
    if (it == entries_.end() || !it->second.decoding) break;
    const int w = it->second.width, h = it->second.height;
    if (whileWaiting_ && (more || !preloaded_.empty() || (w > 0 && !toldSize))) {
      const auto work = whileWaiting_;
      toldSize = w > 0;
      lock.unlock();
      more = work(path, w, h);
      lock.lock();
    } else {
      changed_.wait(lock);
    }
  }
  auto it = entries_.find(path);
  if (it != entries_.end()) {
    if (!tooSmallLocked(*it->second.picture)) {
      it->second.lastUse = ++useCounter_;
      return it->second.picture;
    }
    bytes_ -= it->second.picture->bytes();
    entries_.erase(it);
  }
  entries_[path].decoding = true;
  const auto want = wantedLocked(path);
  lock.unlock();
  // Nobody waits for its size here: at the file's own size the header is left to the decoder.
  PictureHandle pic = decodePicture(path, want ? planOf(path, want, sizes_).shrink : 1);
  lock.lock();
  store(path, pic);
  changed_.notify_all();
  lock.unlock();
  afterStore();
  return pic;
}

void PictureCache::store(const std::string& path, PictureHandle picture) {
  if (!picture) {
    entries_.erase(path);
    return;
  }
  Entry& e = entries_[path];
  e.decoding = false;
  e.lastUse = ++useCounter_;
  bytes_ += picture->bytes();
  e.picture = std::move(picture);
  trimLocked(!makeRoom_);
}

bool PictureCache::overBudgetLocked() const {
  return budget_ > 0 && bytes_ + sharedBytes() > budget_;
}

void PictureCache::afterStore() {
  std::function<void()> makeRoom;
  {
    std::lock_guard lock(mutex_);
    if (!makeRoom_ || !overBudgetLocked()) return;
    makeRoom = makeRoom_;
  }
  makeRoom();
}

std::size_t PictureCache::sharedBytes() const {
  return shared_ ? shared_() : 0;
}

void PictureCache::trimLocked(bool wantedToo) {
  const std::size_t other = sharedBytes();
  while (budget_ > 0 && bytes_ + other > budget_) {
    auto victim = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      const Entry& e = it->second;
      // Only the cache holds it: no object shows it and nobody is about to.
      if (!e.picture || e.picture.use_count() != 1 || (e.prefetched && !wantedToo)) continue;
      if (victim == entries_.end() || e.prefetched < victim->second.prefetched ||
          (e.prefetched == victim->second.prefetched && e.lastUse < victim->second.lastUse))
        victim = it;
    }
    if (victim == entries_.end()) return;
    bytes_ -= victim->second.picture->bytes();
    entries_.erase(victim);
  }
}

bool PictureCache::roomForPrefetchLocked() const {
  if (budget_ == 0) return true;
  std::size_t freeable = 0;
  for (const auto& [_, e] : entries_)
    if (e.picture && !e.prefetched && e.picture.use_count() == 1) freeable += e.picture->bytes();
  return bytes_ + sharedBytes() < budget_ + freeable;
}

void PictureCache::preload(const std::vector<std::string>& paths) {
  {
    std::lock_guard lock(mutex_);
    if (!workers_.empty()) {
      // Before any prefetch: the page that is being built needs these now.
      std::size_t at = 0;
      while (at < queue_.size() && !queue_[at].prefetch) ++at;
      for (const auto& p : paths)
        queue_.insert(queue_.begin() + static_cast<std::ptrdiff_t>(at++), Job{p, false});
    }
  }
  if (workers_.empty()) {
    for (const auto& p : paths) decodeQueued(Job{p, false}, false);
  } else {
    changed_.notify_all();
  }
}

void PictureCache::prefetch(const std::vector<std::string>& paths) {
  {
    std::lock_guard lock(mutex_);
    for (auto& [_, e] : entries_) e.prefetched = false;
    std::erase_if(queue_, [](const Job& j) { return j.prefetch; });
    for (const auto& p : paths) {
      auto it = entries_.find(p);
      if (it != entries_.end()) {
        it->second.prefetched = true;
        continue;
      }
      if (!workers_.empty()) queue_.push_back(Job{p, true});
    }
  }
  changed_.notify_all();
}

void PictureCache::decodeQueued(const Job& job, bool fromWorker) {
  std::unique_lock lock(mutex_);
  auto it = entries_.find(job.path);
  if (it != entries_.end()) {
    if (it->second.picture) {
      if (!job.prefetch) it->second.lastUse = ++useCounter_;
      it->second.prefetched = it->second.prefetched || job.prefetch;
    }
    if (it->second.decoding || !tooSmallLocked(*it->second.picture)) return;
    bytes_ -= it->second.picture->bytes();
    entries_.erase(it);
  }
  // Prefetching stops where it would push out what is shown or about to be.
  if (job.prefetch && !roomForPrefetchLocked()) return;
  entries_[job.path].decoding = true;
  const auto want = wantedLocked(job.path);
  lock.unlock();
  const Plan plan = planOf(job.path, want, sizes_);
  lock.lock();
  if (auto e = entries_.find(job.path); e != entries_.end() && e->second.decoding) {
    e->second.width = plan.width;
    e->second.height = plan.height;
    changed_.notify_all();  // for a thread that waits for it
  }
  lock.unlock();
  PictureHandle pic = decodePicture(job.path, plan.shrink);
  lock.lock();
  if (pic && fromWorker) preloaded_.push_back(pic);
  store(job.path, std::move(pic));
  if (job.prefetch) {
    auto stored = entries_.find(job.path);
    if (stored != entries_.end()) stored->second.prefetched = true;
  }
  changed_.notify_all();
  lock.unlock();
  afterStore();
}

void PictureCache::startWorkers(int count) {
  std::lock_guard lock(mutex_);
  if (!workers_.empty() || count <= 0) return;
  preparePictureDecoders();
  for (int i = 0; i < count; ++i) workers_.emplace_back([this] { workerLoop(); });
}

void PictureCache::workerLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (stopping_) {
      endPictureDecoderThread();
      return;
    }
    Job job = std::move(queue_.front());
    queue_.pop_front();
    ++busy_;
    lock.unlock();
    decodeQueued(job, true);
    lock.lock();
    --busy_;
    changed_.notify_all();
  }
}

bool PictureCache::loading() const {
  std::lock_guard lock(mutex_);
  return !queue_.empty() || busy_ > 0;
}

void PictureCache::waitLoaded() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return stopping_ || (queue_.empty() && busy_ == 0); });
}

std::vector<PictureHandle> PictureCache::takePreloaded() {
  std::lock_guard lock(mutex_);
  std::vector<PictureHandle> out;
  for (auto& w : preloaded_)
    if (auto p = w.lock()) out.push_back(std::move(p));
  preloaded_.clear();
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
  std::lock_guard lock(mutex_);
  budget_ = bytes;
  trimLocked(true);
}

std::size_t PictureCache::budget() const {
  std::lock_guard lock(mutex_);
  return budget_;
}

void PictureCache::trim(bool wantedToo) {
  std::lock_guard lock(mutex_);
  trimLocked(wantedToo);
}

void PictureCache::shareBudget(std::function<std::size_t()> shared,
                               std::function<void()> makeRoom) {
  std::lock_guard lock(mutex_);
  shared_ = std::move(shared);
  makeRoom_ = std::move(makeRoom);
}

std::size_t PictureCache::size() const {
  std::lock_guard lock(mutex_);
  std::size_t n = 0;
  for (const auto& [_, e] : entries_)
    if (e.picture) ++n;
  return n;
}

std::size_t PictureCache::bytes() const {
  std::lock_guard lock(mutex_);
  return bytes_;
}

void PictureCache::clear() {
  std::lock_guard lock(mutex_);
  // Files being decoded stay marked, so that their waiters are answered.
  std::erase_if(entries_, [](const auto& kv) { return !kv.second.decoding; });
  bytes_ = 0;
  preloaded_.clear();
  sizes_.forget();
}

}  // namespace engine
