// Threads that draw the bands of a frame at once: parked between frames, the calling thread
// drawing one band itself.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::sdl {

class BandPool {
 public:
  // Draws `bands` bands at once: bands - 1 threads, made on the first run.
  explicit BandPool(int bands);
  ~BandPool();
  BandPool(const BandPool&) = delete;
  BandPool& operator=(const BandPool&) = delete;

  int bands() const { return bands_; }
  // Calls job(band) for every band, band 0 on this thread; returns once all are done.
  void run(const std::function<void(int band)>& job);

 private:
  void work(int band);

  const int bands_;
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  const std::function<void(int)>* job_ = nullptr;
  std::uint64_t round_ = 0;
  int running_ = 0;
  bool stop_ = false;
};

// Half the cores, two to four: the rest are left to decoding pages ahead and to the system.
int defaultBands();

}  // namespace engine::sdl
