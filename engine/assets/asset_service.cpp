/*
 * Keeps decoded assets in one cache, keyed by kind and path, and holds it near a byte budget.
 * Requests, preloads and prefetches queue jobs that worker threads pop and decode, while get()
 * serves from the cache or decodes on the calling thread. Both ways meet in decodeMarked, and an
 * entry whose decoding flag is set is one thread's claim on that file. One mutex guards the shared
 * state, and changed_ wakes those who wait for a change in it. Probing, decoding and the serves()
 * check run with the mutex released, so entries are looked up again afterwards. Dropped values are
 * gathered in a Freed list that outlives the lock, so that their destructors do not run under it.
 */
#include "engine/assets/asset_service.h"

#include <algorithm>
#include <functional>
#include <new>
#include <optional>
#include <queue>
#include <tuple>

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace engine {

namespace {

// Workers run this much nicer than the threads that draw: on a few cores the decoding ahead
// took the cores a frame's bands were drawn on, and the first frame of a page waited for it.
constexpr int kWorkerNiceness = 10;

void yieldToDrawing() {
#ifdef __linux__
  // A nice value is the thread's own, named by its id.
  const auto self = static_cast<id_t>(syscall(SYS_gettid));
  // -1 is also a valid nice value, so only errno, cleared beforehand, tells a failure from it.
  errno = 0;
  const int now = getpriority(PRIO_PROCESS, self);
  if (now == -1 && errno != 0) return;
  // 19 is the weakest priority Linux has: a thread at 0 goes to 10, one at 12 stops at 19.
  setpriority(PRIO_PROCESS, self, std::min(now + kWorkerNiceness, 19));
#endif
}

}  // namespace

// The workers use the members, so they must be joined before any member is destroyed.
AssetService::~AssetService() {
  stopWorkers();
}

// The service keeps only a pointer, so the kind must live until removeKind. The number returned is
// an index into kinds_, and a slot emptied by removeKind is given out again.
AssetService::Kind AssetService::addKind(AssetKind& kind) {
  std::lock_guard lock(mutex_);
  // Kept even after the kind is removed, since a worker runs these only when it ends. Being a set,
  // it runs a function shared by several kinds once per worker.
  if (kind.endThread) threadEnds_.insert(kind.endThread);
  for (std::size_t i = 0; i < kinds_.size(); ++i) {
    if (kinds_[i].kind) continue;
    kinds_[i] = KindState{};
    kinds_[i].kind = &kind;
    return static_cast<Kind>(i);
  }
  kinds_.push_back(KindState{});
  kinds_.back().kind = &kind;
  return static_cast<Kind>(kinds_.size() - 1);
}

// Ends every use of the kind before its slot is emptied: queued jobs go, running ones finish, then
// its entries, marks and links to other kinds are removed. The number must not be used afterwards,
// as addKind may give it to another kind.
void AssetService::removeKind(Kind kind) {
  decodeAhead(kind, false);
  Freed freed;
  // busy counts the kind a job asked for, so a worker making a smaller copy for another kind's job
  // shows only in the entry's decoding flag.
  std::unique_lock lock(mutex_);
  // A thread decoding one of its files here and now finishes first.
  changed_.wait(lock, [&] {
    return std::none_of(entries_.begin(), entries_.end(), [&](const auto& kv) {
      return kv.first.kind == kind && kv.second.decoding;
    });
  });
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->first.kind != kind) {
      ++it;
      continue;
    }
    if (it->second.value) freed.push_back(std::move(it->second.value));
    it = entries_.erase(it);
  }
  std::erase_if(wanted_, [&](const Key& k) { return k.kind == kind; });
  std::erase_if(shown_, [&](const Key& k) { return k.kind == kind; });
  // The entries were erased without dropLocked, so their bytes leave the total here in one sum.
  bytes_ -= kinds_[kind].bytes;
  if (const Kind small = kinds_[kind].smallerCopyKind; small >= 0) kinds_[small].smallerCopyOf = -1;
  if (const Kind of = kinds_[kind].smallerCopyOf; of >= 0) kinds_[of].smallerCopyKind = -1;
  // The slot is emptied rather than erased, because erasing it would shift the numbers of the
  // kinds behind it.
  kinds_[kind] = KindState{};
  lock.unlock();
}

// A new worker waits on the mutex until this returns. Nothing is added while stopWorkers is
// joining.
void AssetService::addWorkers(int count) {
  std::lock_guard lock(mutex_);
  if (stopping_) return;
  for (int i = 0; i < count; ++i) workers_.emplace_back([this] { workerLoop(); });
}

// Queued jobs are dropped and running ones finish. Afterwards workers can be added again, but each
// kind needs decodeAhead switched on anew. A worker must not call this, as it would join itself.
void AssetService::stopWorkers() {
  std::vector<std::thread> workers;
  std::vector<Repeat> repeats;  // what their steps hold goes without the lock
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
    repeats.swap(repeats_);
    workers.swap(workers_);
  }
  changed_.notify_all();
  // Joined without the lock, which each worker needs in order to finish its job and see stopping_.
  for (auto& t : workers) t.join();
  repeats.clear();
  std::lock_guard lock(mutex_);
  stopping_ = false;
  for (auto& k : kinds_) k.ahead = false;
}

int AssetService::workers() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(workers_.size());
}

// Switching off returns only when no worker runs a job of this kind, so a job of the kind must not
// call it: it would wait for itself.
void AssetService::decodeAhead(Kind kind, bool on) {
  std::unique_lock lock(mutex_);
  kinds_[kind].ahead = on;
  if (on) return;
  std::erase_if(queue_, [&](const Job& j) { return j.key.kind == kind; });
  changed_.wait(lock, [&] { return kinds_[kind].busy == 0; });
}

// Takes the bytes off both totals, the service's and the kind's, which must stay in step. The
// iterator is invalid afterwards.
void AssetService::dropLocked(std::map<Key, Entry>::iterator it, Freed& freed) {
  bytes_ -= it->second.bytes;
  kinds_[it->first.kind].bytes -= it->second.bytes;
  if (it->second.value) freed.push_back(std::move(it->second.value));
  entries_.erase(it);
}

// Frees entries in rank order until the total fits or no candidate is left. With wantedToo false,
// files that a next page wants are left alone, even over the budget.
void AssetService::trimLocked(bool wantedToo, Freed& freed) {
  if (!overBudget(budget_, bytes_, smallerCopyAllowanceLocked())) return;
  std::vector<std::size_t> ahead(kinds_.size());
  for (std::size_t k = 0; k < kinds_.size(); ++k)
    if (kinds_[k].kind && kinds_[k].kind->keptAhead)
      ahead[k] = aheadBytesLocked(static_cast<Kind>(k));
  // What no next page wants goes first, then by kind, then the least recently used. Ranks are
  // taken once: a trim of many files under the lock held up the main thread's every call.
  using Rank = std::tuple<bool, int, std::uint64_t>;
  auto rankOf = [&](const Key& key, const Entry& e) {
    return Rank{wantedLocked(key), kinds_[key.kind].kind->trimRank, e.lastUse};
  };
  using Candidate = std::pair<Rank, Key>;
  // std::greater puts the smallest rank on top: (false, 0, 7) goes before (false, 1, 2), and both
  // before (true, 0, 1).
  std::priority_queue<Candidate, std::vector<Candidate>, std::greater<>> next;
  for (const auto& [key, e] : entries_)
    if (freeableLocked(key, e)) next.emplace(rankOf(key, e), key);
  while (overBudget(budget_, bytes_, smallerCopyAllowanceLocked()) && !next.empty()) {
    const auto [rank, key] = next.top();
    next.pop();
    auto it = entries_.find(key);
    // Gone, or a smaller copy queued again below once its file went.
    if (it == entries_.end() || rankOf(key, it->second) != rank) continue;
    // Smaller copies have their share besides the budget.
    if (keptAsSmallerCopyLocked(key.kind)) continue;
    const bool wanted = std::get<0>(rank);
    if (wanted && !wantedToo) continue;
    const KindState& ks = kinds_[key.kind];
    // A page would wait for it: within its share it stays even over the budget.
    if (wanted && ks.kind->keptAhead) {
      // With a share of 100 bytes and 130 held ahead, a counted file of 40 goes and leaves 90,
      // after which the kind's other wanted files stay.
      if (ahead[key.kind] <= keptAheadShare(budget_)) continue;
      ahead[key.kind] -= it->second.bytes;
    }
    dropLocked(it, freed);
    // Its smaller copy may now be wanted no longer.
    if (ks.smallerCopyKind < 0) continue;
    // A cached file makes its smaller copy wanted, so the copy's rank can change now. It is queued
    // again under the new rank, and the older item no longer matches and is skipped.
    const Key copy{ks.smallerCopyKind, key.path};
    if (auto c = entries_.find(copy); c != entries_.end() && freeableLocked(copy, c->second))
      next.emplace(rankOf(copy, c->second), copy);
  }
}

// What smaller copies may weigh on top of the budget, each such kind up to its share: with a share
// of 50, kinds holding 30 and 80 give 30 + 50 = 80. It shrinks as copies are dropped, so trimming
// asks again on each round.
std::size_t AssetService::smallerCopyAllowanceLocked() const {
  std::size_t bytes = 0;
  for (const KindState& ks : kinds_)
    if (ks.kind && ks.smallerCopyOf >= 0) bytes += std::min(ks.bytes, smallerCopyShare(budget_));
  return bytes;
}

// Adds up what is being decoded and what could be freed for a file of this rank: unwanted entries,
// and wanted ones of a lower trimRank. A wanted file of equal rank does not count, so files
// fetched ahead do not push each other out.
bool AssetService::roomAheadLocked(int rank, std::size_t bytes) const {
  std::size_t freeable = 0, coming = 0;
  for (const auto& [key, e] : entries_) {
    if (e.decoding && kinds_[key.kind].smallerCopyOf < 0) coming += e.coming;
    if (freeableLocked(key, e) && !keptAsSmallerCopyLocked(key.kind) &&
        (!wantedLocked(key) || kinds_[key.kind].kind->trimRank < rank))
      freeable += e.bytes;
  }
  return roomAhead(budget_, {bytes_, coming, smallerCopyAllowanceLocked(), freeable}, bytes);
}

std::size_t AssetService::aheadBytesLocked(Kind kind) const {
  std::size_t bytes = 0;
  for (const auto& [key, e] : entries_)
    if (key.kind == kind && wanted_.count(key) && !shown_.count(key)) bytes += e.bytes;
  return bytes;
}

// Call with the lock held and the key's entry marked as decoding; it returns with the lock held
// again. An empty value in the result means the file could not be read or decoded.
AssetDecoded AssetService::decodeMarked(std::unique_lock<std::mutex>& lock, const Key& key,
                                        AssetKind& kind, const AssetProbe* probed, bool fromWorker,
                                        Freed& freed) {
  lock.unlock();
  const AssetProbe probe = probed ? *probed : kind.probe(key.path, fromWorker);
  if (!probed && (probe.width > 0 || probe.bytes > 0)) {
    lock.lock();
    if (auto e = entries_.find(key); e != entries_.end() && e->second.decoding) {
      // The size goes to threads waiting in awaitDecodedLocked, and the coming bytes to
      // roomAheadLocked, before the slow decoding starts.
      e->second.width = probe.width;
      e->second.height = probe.height;
      e->second.coming = probe.bytes;
      changed_.notify_all();  // for a thread that waits for it
    }
    lock.unlock();
  }
  AssetDecoded d;
  // No memory for a file is a file not decoded, never the end of the program (on a worker,
  // an exception would end it).
  try {
    if (probe.readable) d = kind.decode(key.path, probe);
  } catch (const std::bad_alloc&) {
    d = AssetDecoded{};
  }
  lock.lock();
  auto it = entries_.find(key);
  if (it == entries_.end() || !d.value) {
    // A failure is not remembered: the entry goes, a waiting get() wakes to find nothing and tries
    // the file itself.
    if (it != entries_.end()) entries_.erase(it);
    changed_.notify_all();
    return d;
  }
  Entry& e = it->second;
  e.decoding = false;
  e.coming = 0;
  // Copied, not moved: the caller's result stays valid even if the trim below drops this entry at
  // once.
  e.value = d.value;
  e.bytes = d.bytes;
  e.stamp = probe.stamp;
  e.fileBytes = probe.fileBytes;
  e.lastUse = ++useCounter_;
  bytes_ += d.bytes;
  kinds_[key.kind].bytes += d.bytes;
  // The list holds weak pointers, so it keeps no value alive that the cache has dropped.
  if (fromWorker && kind.handsOn) kinds_[key.kind].decodedAhead.push_back(d.value);
  trimLocked(true, freed);
  changed_.notify_all();
  return d;
}

// Asks the kind, with the lock released, whether the value still serves. The entry must exist and
// hold a value. The shared pointer keeps the value alive meanwhile.
AssetService::Cached AssetService::checkCachedLocked(std::unique_lock<std::mutex>& lock,
                                                     const Key& key, AssetKind& kind,
                                                     Freed& freed) {
  std::shared_ptr<const void> cached = entries_.at(key).value;
  lock.unlock();
  const bool serves = kind.serves(key.path, cached.get());
  lock.lock();
  auto it = entries_.find(key);
  if (it == entries_.end()) return Cached::Gone;
  // Another thread replaced the value or is decoding it anew, so the answer is about an old value
  // and must not drop the new one.
  if (it->second.decoding || it->second.value != cached) return Cached::Changed;
  if (serves) return Cached::Serves;
  cached.reset();
  dropLocked(it, freed);
  return Cached::Gone;
}

// Returns once the entry is gone or decoded. Until then it calls whileWaiting, if given, for as
// long as that reports more work, and sleeps otherwise.
void AssetService::awaitDecodedLocked(std::unique_lock<std::mutex>& lock, const Key& key,
                                      const WaitWork& whileWaiting) {
  for (bool more = true, toldSize = false;;) {
    auto it = entries_.find(key);
    if (it == entries_.end() || !it->second.decoding) return;
    const int w = it->second.width, h = it->second.height;
    // A sleeper is called again when values decoded ahead are ready, or once when the size becomes
    // known. The callback should collect those values with takeDecodedAhead: while any are left,
    // it is called again without a sleep.
    if (whileWaiting && (more || !kinds_[key.kind].decodedAhead.empty() || (w > 0 && !toldSize))) {
      toldSize = w > 0;
      lock.unlock();
      more = whileWaiting(w, h);
      lock.lock();
    } else {
      changed_.wait(lock);
    }
  }
}

// Returns the cached value, or null when the caller has to decode. On null the lock has been held
// since the last look at the entry, so the caller can claim it before another thread does.
std::shared_ptr<const void> AssetService::servedLocked(std::unique_lock<std::mutex>& lock,
                                                       const Key& key, AssetKind& kind,
                                                       const AssetProbe* now,
                                                       const WaitWork& whileWaiting, Freed& freed) {
  for (;;) {
    awaitDecodedLocked(lock, key, whileWaiting);
    auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    const Entry& e = it->second;
    if (now && (!now->readable || now->stamp != e.stamp || now->fileBytes != e.fileBytes)) {
      dropLocked(it, freed);  // changed on disk: decoded again
      return nullptr;
    }
    switch (checkCachedLocked(lock, key, kind, freed)) {
      case Cached::Serves: {
        // checkCachedLocked came back with the lock held and the entry found, so at() cannot miss.
        Entry& served = entries_.at(key);
        served.lastUse = ++useCounter_;
        return served.value;
      }
      case Cached::Gone:
        return nullptr;
      case Cached::Changed:
        break;  // look again
    }
  }
}

// Blocks until the asset is there; null means it could not be decoded. If another thread is
// already decoding the file, this waits for it rather than decoding it twice.
std::shared_ptr<const void> AssetService::get(Kind kind, const std::string& path,
                                              const WaitWork& whileWaiting) {
  Freed freed;  // let go after the lock
  const Key key{kind, path};
  std::unique_lock lock(mutex_);
  AssetKind& k = *kinds_[kind].kind;
  lock.unlock();
  AssetProbe now;
  // Probing may touch the disk, so it is done without the lock. The same probe is later handed to
  // decodeMarked, which then needs none of its own.
  if (k.checksFile) now = k.probe(path, false);
  const AssetProbe* onDisk = k.checksFile ? &now : nullptr;
  lock.lock();
  if (auto served = servedLocked(lock, key, k, onDisk, whileWaiting, freed)) return served;
  // The claim: from here other threads wait for this entry, or leave it alone if they only decode
  // ahead.
  entries_[key].decoding = true;
  AssetDecoded d = decodeMarked(lock, key, k, onDisk, false, freed);
  lock.unlock();
  return std::move(d.value);
}

// False also while another thread decodes the file, since a job has no caller waiting for a value
// and so never waits itself.
bool AssetService::jobNeedsDecodingLocked(std::unique_lock<std::mutex>& lock, const Job& job,
                                          AssetKind& kind, Freed& freed) {
  auto it = entries_.find(job.key);
  if (it == entries_.end()) return true;
  if (it->second.decoding) return false;
  switch (checkCachedLocked(lock, job.key, kind, freed)) {
    case Cached::Serves:
      if (job.priority == AssetPriority::Shown) entries_.at(job.key).lastUse = ++useCounter_;
      return false;
    case Cached::Changed:
      return false;
    case Cached::Gone:
      return true;
  }
  return false;
}

// A file fits if there is room for it, or if its kind is kept ahead and still under its share,
// even when the budget is full.
bool AssetService::fitsAheadLocked(Kind kind, const AssetKind& asset,
                                   const AssetProbe& probed) const {
  return roomAheadLocked(asset.trimRank, probed.bytes) ||
         (asset.keptAhead && aheadBytesLocked(kind) < keptAheadShare(budget_));
}

void AssetService::runJob(const Job& job, bool fromWorker) {
  Freed freed;
  std::unique_lock lock(mutex_);
  AssetKind* k = kinds_[job.key.kind].kind;
  if (!k || !jobNeedsDecodingLocked(lock, job, *k, freed)) return;
  // Decoding ahead stops where it would push out what is shown or about to be, counting what
  // the file and those being decoded will weigh: the workers would otherwise push out, each in
  // turn, what the others decoded for the same pages. A smaller copy still fits, and so does a
  // file a page would wait for, within its share.
  Key key = job.key;
  std::optional<AssetProbe> probed;
  // Only Next jobs are held to the limit; Shown and Spare jobs decode regardless, and so does
  // every job while the budget is 0.
  if (job.priority == AssetPriority::Next && budget_ > 0) {
    lock.unlock();
    probed = k->probe(key.path, fromWorker);
    lock.lock();
    if (entries_.count(key)) return;  // asked for meanwhile
  }
  if (probed && !fitsAheadLocked(job.key.kind, *k, *probed)) {
    // This probe describes the full file. Once it is cleared, decodeMarked probes again through
    // the smaller copy's own kind.
    probed.reset();
    const Kind small = kinds_[job.key.kind].smallerCopyKind;
    if (small < 0 || !kinds_[small].kind) return;
    key.kind = small;
    k = kinds_[small].kind;
    if (entries_.count(key)) return;
  }
  Entry& e = entries_[key];
  e.decoding = true;
  if (probed) {
    e.width = probed->width;
    e.height = probed->height;
    e.coming = probed->bytes;
  }
  decodeMarked(lock, key, *k, probed ? &*probed : nullptr, fromWorker, freed);
  lock.unlock();
}

// The first value wins: if the key has an entry, even one still being decoded, the new value is
// not stored.
void AssetService::put(Kind kind, const std::string& path, std::shared_ptr<const void> value,
                       std::size_t bytes) {
  Freed freed;
  std::lock_guard lock(mutex_);
  if (!value || !kinds_[kind].kind) return;
  auto [it, made] = entries_.try_emplace(Key{kind, path});
  if (!made) return;
  it->second.value = std::move(value);
  it->second.bytes = bytes;
  it->second.lastUse = ++useCounter_;
  bytes_ += bytes;
  kinds_[kind].bytes += bytes;
  trimLocked(true, freed);
}

// Neither decodes nor waits: a file still being decoded gives null, as does one not cached. A hit
// counts as a use for trimming.
std::shared_ptr<const void> AssetService::peek(Kind kind, const std::string& path) {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(Key{kind, path});
  if (it == entries_.end() || !it->second.value) return nullptr;
  it->second.lastUse = ++useCounter_;
  return it->second.value;
}

void AssetService::request(Kind kind, const std::string& path) {
  std::lock_guard lock(mutex_);
  Key key{kind, path};
  if (!kinds_[kind].ahead || workers_.empty() || entries_.count(key)) return;
  // Only a Shown job for the same file stops this one. A waiting Next job does not, and whichever
  // runs second finds the file done or in hand.
  for (const Job& j : queue_)
    if (j.key == key && j.priority == AssetPriority::Shown) return;
  shown_.insert(key);
  queue_.push_back(Job{std::move(key), AssetPriority::Shown, 0, ++jobCounter_, 0});
  changed_.notify_all();
}

// Links the kinds in both directions, first undoing the old link; a negative number just unlinks.
void AssetService::setSmallerCopyKind(Kind kind, Kind small) {
  std::lock_guard lock(mutex_);
  if (const Kind was = kinds_[kind].smallerCopyKind; was >= 0) kinds_[was].smallerCopyOf = -1;
  kinds_[kind].smallerCopyKind = small;
  if (small >= 0) kinds_[small].smallerCopyOf = kind;
}

// A smaller copy has no need to be listed itself: it stays wanted while its full file is wanted,
// shown or cached.
bool AssetService::wantedLocked(const Key& key) const {
  if (wanted_.count(key)) return true;
  const Kind of = kinds_[key.kind].smallerCopyOf;
  if (of < 0) return false;
  const Key file{of, key.path};
  return wanted_.count(file) || shown_.count(file) || entries_.count(file);
}

void AssetService::setShownLocked(Kind kind, const std::vector<std::string>& paths) {
  std::erase_if(shown_, [&](const Key& k) { return k.kind == kind; });
  for (const auto& p : paths) shown_.insert(Key{kind, p});
}

// Replaces what counts as shown for the kind. With workers it only queues the files, and
// waitLoaded waits for them; without, it decodes them before it returns.
void AssetService::preload(Kind kind, const std::vector<std::string>& paths) {
  {
    std::lock_guard lock(mutex_);
    setShownLocked(kind, paths);
    if (kinds_[kind].ahead && !workers_.empty()) {
      for (const auto& p : paths)
        queue_.push_back(Job{{kind, p}, AssetPriority::Shown, 0, ++jobCounter_, 0});
      changed_.notify_all();
      return;
    }
  }
  // Outside the block above, because runJob locks the mutex itself.
  for (const auto& p : paths) runJob(Job{{kind, p}, AssetPriority::Shown, 0, 0, 0}, false);
}

// The list replaces the kind's earlier one: files left out stop being wanted, and their waiting
// jobs go unless they are Shown. Without workers it still marks what trimming should spare.
void AssetService::prefetch(Kind kind,
                            const std::vector<std::pair<std::string, double>>& pathsWithCost,
                            AssetPriority priority) {
  std::lock_guard lock(mutex_);
  std::erase_if(wanted_, [&](const Key& k) { return k.kind == kind; });
  if (priority == AssetPriority::Shown) {
    std::vector<std::string> paths;
    for (const auto& pc : pathsWithCost) paths.push_back(pc.first);
    setShownLocked(kind, paths);
  }
  // Jobs asked for again keep how often they were passed over.
  std::map<std::string, int> passed;
  std::erase_if(queue_, [&](const Job& j) {
    if (j.key.kind != kind || j.priority == AssetPriority::Shown) return false;
    passed[j.key.path] = j.passed;
    return true;
  });
  const bool ahead = kinds_[kind].ahead && !workers_.empty();
  for (const auto& [path, cost] : pathsWithCost) {
    Key key{kind, path};
    // The insert comes first, so that a file already cached is marked as wanted too. It also skips
    // a path listed twice.
    if (!wanted_.insert(key).second || !ahead || entries_.count(key)) continue;
    const auto was = passed.find(path);
    queue_.push_back(
        Job{std::move(key), priority, cost, ++jobCounter_, was == passed.end() ? 0 : was->second});
  }
  changed_.notify_all();
}

// The queue must not be empty. Priority decides first, then the rules below for jobs of equal
// priority.
AssetService::Job AssetService::popLocked() {
  auto best = queue_.begin();
  auto before = [&](const Job& a, const Job& b) {
    if (a.priority != b.priority) return a.priority < b.priority;
    if (a.priority == AssetPriority::Shown) {
      // Among shown files, kinds that no worker is busy with go first, so one kind's long list
      // does not hold up the others.
      const bool aIdle = kinds_[a.key.kind].busy == 0, bIdle = kinds_[b.key.kind].busy == 0;
      if (aIdle != bIdle) return aIdle;
      return a.order < b.order;
    }
    // A job passed over kMostPassed times goes ahead of the cheaper ones, oldest first.
    const bool aDue = a.passed >= kMostPassed, bDue = b.passed >= kMostPassed;
    if (aDue != bDue) return aDue;
    if (aDue) return a.order < b.order;
    // Cost is compared the other way round for Spare jobs: of costs 5 and 9 the 9 goes first,
    // while a Next job of cost 5 would go before one of 9.
    if (a.priority == AssetPriority::Spare)
      return std::tie(b.cost, a.order) < std::tie(a.cost, b.order);
    return std::tie(a.cost, a.order) < std::tie(b.cost, b.order);
  };
  for (auto it = queue_.begin(); it != queue_.end(); ++it)
    if (before(*it, *best)) best = it;
  Job job = std::move(*best);
  queue_.erase(best);
  // Every costlier Next job left behind counts one more pass, so a steady flow of cheap files
  // cannot hold it back forever.
  if (job.priority == AssetPriority::Next)
    for (Job& j : queue_)
      if (j.priority == job.priority && j.cost > job.cost) ++j.passed;
  return job;
}

// The step is first due at once and repeats until it returns false. Without workers, or while they
// stop, it is refused and false returned.
bool AssetService::repeat(std::function<bool()> step, std::chrono::milliseconds every) {
  {
    std::lock_guard lock(mutex_);
    if (workers_.empty() || stopping_) return false;
    repeats_.push_back({std::move(step), every, std::chrono::steady_clock::now()});
  }
  changed_.notify_one();
  return true;
}

// True means a step ran and the lock was released meanwhile, so the caller must look at everything
// again. False leaves in next the time of the earliest step, or max() if there is none.
bool AssetService::runDueRepeatLocked(std::unique_lock<std::mutex>& lock,
                                      std::chrono::steady_clock::time_point& next) {
  next = std::chrono::steady_clock::time_point::max();
  const auto now = std::chrono::steady_clock::now();
  auto due = repeats_.end();
  for (auto it = repeats_.begin(); it != repeats_.end(); ++it)
    if (due == repeats_.end() || it->due < due->due) due = it;
  if (due == repeats_.end()) return false;
  if (due->due > now) {
    next = due->due;
    return false;
  }
  // Taken off the list while it runs, so that no second worker starts the same step.
  Repeat r = std::move(*due);
  repeats_.erase(due);
  lock.unlock();
  const bool again = r.step();
  lock.lock();
  if (again && !stopping_) {
    // Counted from the end of the step: one that takes 30 ms and repeats every 100 ms starts about
    // every 130 ms.
    r.due = std::chrono::steady_clock::now() + r.every;
    repeats_.push_back(std::move(r));
    return true;
  }
  // What the step holds goes without the lock.
  lock.unlock();
  r = Repeat{};
  lock.lock();
  return true;
}

// Due repeats go before jobs. The lock is held except while a step or job runs or the worker
// sleeps.
void AssetService::workerLoop() {
  yieldToDrawing();
  std::unique_lock lock(mutex_);
  for (;;) {
    if (stopping_) break;
    std::chrono::steady_clock::time_point next;
    if (runDueRepeatLocked(lock, next)) continue;
    if (!jobForWorkerLocked()) {
      if (next == std::chrono::steady_clock::time_point::max())
        changed_.wait(lock);
      else
        changed_.wait_until(lock, next);
      continue;
    }
    Job job = popLocked();
    const bool spare = job.priority == AssetPriority::Spare;
    ++kinds_[job.key.kind].busy;
    spareBusy_ += spare;
    lock.unlock();
    runJob(job, true);
    lock.lock();
    --kinds_[job.key.kind].busy;
    spareBusy_ -= spare;
    // Wakes waitLoaded and decodeAhead, which watch busy, and workers held back by the limit on
    // Spare jobs.
    changed_.notify_all();
  }
  // Copied under the lock at the end, so kinds added after this worker started are included. They
  // run on the worker's own thread, without the lock.
  const auto ends = threadEnds_;
  lock.unlock();
  for (auto end : ends) end();
}

bool AssetService::jobForWorkerLocked() const {
  if (queue_.empty()) return false;
  const bool onlySpare = std::all_of(queue_.begin(), queue_.end(), [](const Job& j) {
    return j.priority == AssetPriority::Spare;
  });
  // When only Spare jobs are left, at most half the workers take them, and at least one: 5 workers
  // allow 2, a single worker 1. The others stay free for a file that is needed sooner.
  return !onlySpare || spareBusy_ < std::max<int>(1, static_cast<int>(workers_.size()) / 2);
}

bool AssetService::jobsOfLocked(Kind kind) const {
  return kinds_[kind].busy > 0 || std::any_of(queue_.begin(), queue_.end(),
                                              [&](const Job& j) { return j.key.kind == kind; });
}

bool AssetService::loading(Kind kind) const {
  std::lock_guard lock(mutex_);
  return jobsOfLocked(kind);
}

// Also returns when the workers are being stopped, and a file that failed or did not fit counts as
// done, so the cache may still lack it.
void AssetService::waitLoaded(Kind kind) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return stopping_ || !jobsOfLocked(kind); });
}

// Hands over each value once, and only those still alive. A value already trimmed is skipped.
std::vector<std::shared_ptr<const void>> AssetService::takeDecodedAhead(Kind kind) {
  std::vector<std::weak_ptr<const void>> taken;
  {
    std::lock_guard lock(mutex_);
    taken.swap(kinds_[kind].decodedAhead);
  }
  std::vector<std::shared_ptr<const void>> out;
  for (auto& w : taken)
    if (auto p = w.lock()) out.push_back(std::move(p));
  return out;
}

void AssetService::setBudget(std::size_t bytes) {
  Freed freed;
  std::lock_guard lock(mutex_);
  budget_ = bytes;
  trimLocked(true, freed);
}

void AssetService::trim(bool wantedToo) {
  Freed freed;
  std::lock_guard lock(mutex_);
  trimLocked(wantedToo, freed);
}

std::size_t AssetService::bytes() const {
  std::lock_guard lock(mutex_);
  return bytes_;
}

std::size_t AssetService::bytes(Kind kind) const {
  std::lock_guard lock(mutex_);
  return kinds_[kind].bytes;
}

// Counts what trim(false) would leave in any case: entries that cannot be freed and those still
// wanted.
std::size_t AssetService::keptBytes(Kind kind) const {
  std::lock_guard lock(mutex_);
  std::size_t kept = 0;
  for (const auto& [key, e] : entries_)
    if (key.kind == kind && e.value && (!freeableLocked(key, e) || wantedLocked(key)))
      kept += e.bytes;
  return kept;
}

std::size_t AssetService::size(Kind kind) const {
  std::lock_guard lock(mutex_);
  std::size_t n = 0;
  for (const auto& [key, e] : entries_)
    if (key.kind == kind && e.value) ++n;
  return n;
}

// Files being decoded stay, as their entries are the claims of the threads at work, and they are
// stored when done. The shown and wanted marks stay too.
void AssetService::clear(Kind kind) {
  Freed freed;
  std::lock_guard lock(mutex_);
  for (auto it = entries_.begin(); it != entries_.end();) {
    auto next = std::next(it);
    if (it->first.kind == kind && !it->second.decoding) dropLocked(it, freed);
    it = next;
  }
  kinds_[kind].decodedAhead.clear();
}

}  // namespace engine
