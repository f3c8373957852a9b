// Decoded pictures, shared by every object that shows the same file.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

// RGBA8 pixels, row by row. `texture` belongs to a renderer that uploaded it.
struct Picture {
  std::string path;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  mutable std::shared_ptr<void> texture;
};

using PictureHandle = std::shared_ptr<const Picture>;

// Decodes a picture file (PNG, JPEG, ...); nullptr when it cannot be read or decoded.
PictureHandle decodePicture(const std::string& path);

// One decoded copy per file; a file that failed is tried again next time.
// By default everything stays for the whole run and preloads decode at once, which keeps the
// headless backend deterministic. The real program starts worker threads and sets a budget.
class PictureCache {
 public:
  PictureCache() = default;
  ~PictureCache();
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  // The picture of a file. A file that a worker is decoding is waited for, not decoded twice.
  PictureHandle get(const std::string& path);

  // Decodes files ahead of use (a page's files before its scene is shown): on the workers when
  // they run, else here and now.
  void preload(const std::vector<std::string>& paths);
  // Decodes preloads on `count` threads from now on; only the first call counts.
  void startWorkers(int count);
  // True while a preload waits or decodes.
  bool loading() const;
  void waitLoaded();
  // Pictures that workers decoded since the last call and that are still cached, for the main
  // thread to upload.
  std::vector<PictureHandle> takePreloaded();

  // Bytes of decoded pixels to keep (0: no limit). Over it, pictures that nobody but the cache
  // holds go, least recently used first.
  void setBudget(std::size_t bytes);
  std::size_t budget() const;

  std::size_t size() const;
  std::size_t bytes() const;
  void clear();

 private:
  struct Entry {
    PictureHandle picture;  // empty while decoding
    std::uint64_t lastUse = 0;
    bool decoding = false;
  };
  // Both with the mutex held.
  void store(const std::string& path, PictureHandle picture);
  void trimLocked();
  // Decodes one preload on this thread, unless it is cached or decoding already.
  void decodeForPreload(const std::string& path, bool fromWorker);
  void workerLoop();

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::string, Entry> entries_;
  std::uint64_t useCounter_ = 0;
  std::size_t bytes_ = 0;
  std::size_t budget_ = 0;

  std::vector<std::thread> workers_;
  std::deque<std::string> queue_;
  int busy_ = 0;
  bool stopping_ = false;
  std::vector<std::weak_ptr<const Picture>> preloaded_;
};

}  // namespace engine
