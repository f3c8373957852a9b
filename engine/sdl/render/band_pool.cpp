/*
 * Each run publishes a job under the mutex and raises the round, which wakes the parked threads.
 * They call the job unlocked and count down while the caller draws band 0, then waits for zero.
 * Runs must not overlap, as they share one job and count.
 */
#include "engine/sdl/render/band_pool.h"

#include <algorithm>

#include "engine/base/cores.h"

namespace engine::sdl {

BandPool::BandPool(int bands) : bands_(std::max(1, bands)) {}

BandPool::~BandPool() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void BandPool::run(const std::function<void(int band)>& job) {
  if (threads_.empty())
    for (int band = 1; band < bands_; ++band) threads_.emplace_back([this, band] { work(band); });
  {
    std::lock_guard lock(mutex_);
    job_ = &job;
    running_ = bands_ - 1;
    ++round_;
  }
  wake_.notify_all();
  job(0);
  std::unique_lock lock(mutex_);
  done_.wait(lock, [&] { return running_ == 0; });
  job_ = nullptr;
}

void BandPool::work(int band) {
  std::uint64_t seen = 0;
  std::unique_lock lock(mutex_);
  for (;;) {
    // A thread that first gets here after the notify still finds round 1 against its 0, so it
    // misses no job.
    wake_.wait(lock, [&] { return stop_ || round_ != seen; });
    if (stop_) return;
    seen = round_;
    const std::function<void(int)>* job = job_;
    lock.unlock();
    (*job)(band);
    lock.lock();
    if (--running_ == 0) done_.notify_one();
  }
}

int defaultBands() {
  const auto cores = static_cast<unsigned>(usableCores());
  // 6 cores give 3 bands, 2 still give 2, and 16 stop at 4.
  return static_cast<int>(std::clamp(cores / 2, 2u, 4u));
}

}  // namespace engine::sdl
