// Decoded files of every kind (pictures, sounds) under one budget: one queue of jobs, one pool
// of workers, one ledger of bytes and one trim.
//
// Lock order: the service's lock is taken last and alone. While it is held the service calls
// no kind, no cache and no mixer, and frees nothing whose deleter could (what a trim lets go is
// freed after the lock is let go). Kinds are called without it: reading a file's state or header
// and decoding never wait for another thread's bookkeeping, and a kind may take its own lock
// and call the service without ever holding its own lock across that call.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/assets/memory_room.h"

namespace engine {

// What a file is now, read without any lock.
struct AssetProbe {
  bool readable = true;
  std::int64_t stamp = 0;  // the file's change time, for kinds that check the file
  std::uintmax_t fileBytes = 0;
  int width = 0, height = 0;  // the decoded size, when the header told it (0 x 0 until then)
  int plan = 1;               // how the kind will decode it (a picture's shrink)
  std::size_t bytes = 0;      // what the decoded value will weigh, when known before (0: unknown)
};

struct AssetDecoded {
  std::shared_ptr<const void> value;  // empty: not decoded
  std::size_t bytes = 0;
};

// One kind of asset: how a file is probed, decoded and weighed. Every call is made without
// the service's lock, possibly on a worker.
class AssetKind {
 public:
  virtual ~AssetKind() = default;
  // `ahead`: the file is decoded ahead, and someone may wait for the size it will have.
  virtual AssetProbe probe(const std::string& path, bool ahead) = 0;
  virtual AssetDecoded decode(const std::string& path, const AssetProbe& probe) = 0;
  // Whether a cached value still serves a new use of the file (one decoded too small does not).
  virtual bool serves(const std::string&, const void*) { return true; }

  // Checked on every get: a file changed on disk since (its stamp or size) is decoded again.
  bool checksFile = false;
  // Lower goes first in a trim at equal standing.
  int trimRank = 0;
  // A page waits for these files and nothing stands in for them (sounds): what the next pages
  // want of them is decoded ahead and kept even over the budget, up to its keptAheadShare.
  bool keptAhead = false;
  // Values decoded on workers are kept for takeDecodedAhead (pictures, for upload).
  bool handsOn = false;
  // Called at the end of every worker thread, even after the kind is gone (a decoder
  // library's per-thread state).
  void (*endThread)() = nullptr;
};

// Spare: what is left for idle workers once the next pages' files are done (smaller copies of
// the files that found no room), costliest first, on half the workers at most: the others stay
// free for a page turned to meanwhile.
enum class AssetPriority { Shown = 0, Next = 1, Spare = 2 };

class AssetService {
 public:
  using Kind = int;
  // How often a costlier job of the next pages is passed over for a cheaper one before it
  // comes first.
  static constexpr int kMostPassed = 8;

  AssetService() = default;
  ~AssetService();
  AssetService(const AssetService&) = delete;
  AssetService& operator=(const AssetService&) = delete;

  // The kind must outlive its registration; removing it waits for its jobs in progress and
  // lets go of its values.
  Kind addKind(AssetKind& kind);
  void removeKind(Kind kind);

  // Adds `count` workers to the pool. Without workers everything decodes on the calling thread.
  void addWorkers(int count);
  // Ends every worker after its current job; repeating work ends with them.
  void stopWorkers();
  int workers() const;
  // Whether workers decode this kind's files ahead; off, its jobs are dropped and the
  // call waits for those in progress.
  void decodeAhead(Kind kind, bool on);

  // Work for a thread that waits for a worker's file, done without the lock: it is told the
  // size the value will have (0 x 0 until known) and returns whether more may be left.
  using WaitWork = std::function<bool(int width, int height)>;
  // The value of a file: cached, or waited for while a worker decodes it, or decoded here.
  std::shared_ptr<const void> get(Kind kind, const std::string& path,
                                  const WaitWork& whileWaiting = {});

  // The shown page's files: on the workers before any other job, in the order given (the page
  // waits for all of them), or here and now when the kind is not decoded ahead. They replace
  // the kind's shown files before, and no trim lets go of them until then: the page takes
  // them some frames later, while the next pages' files are decoded.
  void preload(Kind kind, const std::vector<std::string>& paths);
  // Files that the pages the shown one leads to want, each with its cost to decode: they
  // replace the kind's wanted files and queued jobs, are kept over what nobody wants, and are
  // decoded ahead cheapest first (one passed over kMostPassed times comes first), as long as
  // the budget has room besides what is shown. Only workers decode them. With Shown, they are
  // the shown page's own files, queued with its others and in their order, and kept as
  // preload's are.
  void prefetch(Kind kind, const std::vector<std::pair<std::string, double>>& pathsWithCost,
                AssetPriority priority = AssetPriority::Next);

  // A value made elsewhere (a smaller copy of a decoded picture), kept as if decoded, unless
  // the file has one or is being decoded.
  void put(Kind kind, const std::string& path, std::shared_ptr<const void> value,
           std::size_t bytes);
  // The cached value of a file, never waited for nor decoded here; empty when there is none.
  std::shared_ptr<const void> peek(Kind kind, const std::string& path);
  // One more file of the shown page for the workers, after those queued, unless it is cached,
  // being decoded or queued already.
  void request(Kind kind, const std::string& path);
  // When a next page's file of `kind` finds no room, a worker decodes it as `small` instead
  // (a smaller copy, which needs next to none); -1: none. A smaller copy is kept as long as
  // its file is: wanted while the file is, cached or shown. Up to their smallerCopyShare of
  // the budget, copies are kept besides the budget.
  void setSmallerCopyKind(Kind kind, Kind small);

  // Work that comes back (a long sound's ring refilled while it plays): a worker runs `step`
  // before any file once it is due, now and then `every` after each run, for as long as it
  // returns true. Called without the lock. False, and nothing kept, without workers.
  bool repeat(std::function<bool()> step, std::chrono::milliseconds every);

  // True while a job of the kind waits or runs.
  bool loading(Kind kind) const;
  void waitLoaded(Kind kind);
  // Values of the kind that workers decoded since the last call and that someone still holds.
  std::vector<std::shared_ptr<const void>> takeDecodedAhead(Kind kind);

  // Bytes of all kinds to keep (0: no limit). Over it, values that nobody but the service
  // holds and the shown page does not wait for go: what no next page wants before what they
  // want, then by kind (trimRank), then the least recently used first.
  void setBudget(std::size_t bytes);
  // With `wantedToo` false, lets go only of what no next page wants.
  void trim(bool wantedToo = true);

  std::size_t bytes() const;
  std::size_t bytes(Kind kind) const;
  // Bytes of the kind's values that a trim would not let go of: held besides the service,
  // shown or wanted.
  std::size_t keptBytes(Kind kind) const;
  std::size_t size(Kind kind) const;
  // Lets go of the kind's values; files being decoded stay marked so that their waiters are
  // answered.
  void clear(Kind kind);

 private:
  struct Key {
    Kind kind;
    std::string path;
    auto operator<=>(const Key&) const = default;
  };
  struct Entry {
    std::shared_ptr<const void> value;  // empty while decoding
    std::size_t bytes = 0;
    std::int64_t stamp = 0;
    std::uintmax_t fileBytes = 0;
    int width = 0, height = 0;  // while decoding, once probed
    std::size_t coming = 0;     // while decoding: what it will weigh, once probed (0: unknown)
    std::uint64_t lastUse = 0;
    bool decoding = false;
  };
  struct Job {
    Key key;
    AssetPriority priority = AssetPriority::Shown;
    double cost = 0;
    std::uint64_t order = 0;
    int passed = 0;
  };
  struct Repeat {
    std::function<bool()> step;
    std::chrono::milliseconds every{};
    std::chrono::steady_clock::time_point due;
  };
  struct KindState {
    AssetKind* kind = nullptr;
    std::size_t bytes = 0;
    int busy = 0;
    bool ahead = false;
    Kind smallerCopyKind = -1;
    Kind smallerCopyOf = -1;
    std::vector<std::weak_ptr<const void>> decodedAhead;
  };
  using Freed = std::vector<std::shared_ptr<const void>>;

  // All "Locked" functions with the mutex held.
  bool wantedLocked(const Key& key) const;
  // Nobody but the service holds it and the shown page does not wait for it.
  bool freeableLocked(const Key& key, const Entry& e) const {
    return e.value && e.value.use_count() == 1 && shown_.count(key) == 0;
  }
  void setShownLocked(Kind kind, const std::vector<std::string>& paths);
  void dropLocked(std::map<Key, Entry>::iterator it, Freed& freed);
  void trimLocked(bool wantedToo, Freed& freed);
  // Room for `bytes` more of a kind of that trim rank besides what is being decoded (an unknown
  // size, 0, needs a byte): what a trim would let go of for it, what nobody wants or what is
  // wanted but of a kind that goes before it, makes room.
  bool roomAheadLocked(int rank, std::size_t bytes) const;
  // What smaller copies take within their share, which the budget does not count.
  std::size_t smallerCopyAllowanceLocked() const;
  // Smaller copies that stay whatever the trim: within their share of the budget.
  bool keptAsSmallerCopyLocked(Kind kind) const {
    const KindState& ks = kinds_[kind];
    return ks.smallerCopyOf >= 0 && ks.bytes <= smallerCopyShare(budget_);
  }
  // Bytes of the kind's files that the next pages want and the shown page does not.
  std::size_t aheadBytesLocked(Kind kind) const;
  bool jobsOfLocked(Kind kind) const;
  // Whether a worker may take a job now: not when only spare jobs are left and half the
  // workers are at them.
  bool jobForWorkerLocked() const;
  // The next job for a worker: the shown page's in order (a kind with none in progress
  // first, so that a page's many pictures do not hold up its sounds), then the cheapest of the
  // rest.
  Job popLocked();
  // Decodes a file whose entry the caller marked as decoding; unlocks meanwhile.
  AssetDecoded decodeMarked(std::unique_lock<std::mutex>& lock, const Key& key, AssetKind& kind,
                            const AssetProbe* probed, bool fromWorker, Freed& freed);
  // What the kind, asked without the lock, says of a file's cached value: it serves; it changed
  // meanwhile (decoded again, or being decoded); or it is gone, dropped when it serves no more.
  enum class Cached { Serves, Changed, Gone };
  Cached checkCachedLocked(std::unique_lock<std::mutex>& lock, const Key& key, AssetKind& kind,
                           Freed& freed);
  // Until no decoding of the file is in progress, doing `whileWaiting` meanwhile.
  void awaitDecodedLocked(std::unique_lock<std::mutex>& lock, const Key& key,
                          const WaitWork& whileWaiting);
  // The file's cached value that still serves (`now`: the file as it is on disk, for a kind that
  // checks it); none, with nothing of it cached, when there is none.
  std::shared_ptr<const void> servedLocked(std::unique_lock<std::mutex>& lock, const Key& key,
                                           AssetKind& kind, const AssetProbe* now,
                                           const WaitWork& whileWaiting, Freed& freed);
  // Whether a job's file is to be decoded: not while it is, nor when its cached value serves.
  bool jobNeedsDecodingLocked(std::unique_lock<std::mutex>& lock, const Job& job, AssetKind& kind,
                              Freed& freed);
  // Whether a next page's file fits ahead of the turn without pushing out what is shown or
  // wanted.
  bool fitsAheadLocked(Kind kind, const AssetKind& asset, const AssetProbe& probed) const;
  // Runs a due repeat, if any, with the lock let go meanwhile; the time of the next one else.
  bool runDueRepeatLocked(std::unique_lock<std::mutex>& lock,
                          std::chrono::steady_clock::time_point& next);
  // One queued file, unless it is cached or being decoded.
  void runJob(const Job& job, bool fromWorker);
  void workerLoop();

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<KindState> kinds_;
  std::map<Key, Entry> entries_;
  std::set<Key> wanted_;
  std::set<Key> shown_;  // the shown page's files, kept until the next page's replace them
  std::vector<Job> queue_;
  std::vector<Repeat> repeats_;
  std::uint64_t useCounter_ = 0, jobCounter_ = 0;
  std::size_t bytes_ = 0, budget_ = 0;
  int spareBusy_ = 0;
  std::vector<std::thread> workers_;
  std::set<void (*)()> threadEnds_;
  bool stopping_ = false;
};

}  // namespace engine
