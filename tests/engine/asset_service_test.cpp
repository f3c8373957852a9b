// The asset service's rules: the order of its jobs, its one ledger and trim, files changed on
// disk, and pictures and sounds asked for from several threads at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <new>
#include <set>
#include <thread>

#include "engine/assets/asset_service.h"
#include "engine/codecs/codecs.h"
#include "engine/headless/headless.h"
#include "engine/pictures/picture.h"
#include "engine/sound/audio.h"
#include "test_files.h"

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

using engine::AssetDecoded;
using engine::AssetProbe;
using engine::AssetService;

namespace {

// A kind of made-up files: each decodes to an int and weighs what `weight` says (100 bytes
// unless told); with `tellsWeight` its probe tells that weight, as a picture's header does.
// With `stepped`, every decode waits for release() and is told to started(); a decode of a
// file `held` waits until it is let go; one of a file in `noMemory` finds none.
class FakeKind : public engine::AssetKind {
 public:
  explicit FakeKind(int rank = 0, bool stepped = false) : stepped_(stepped) { trimRank = rank; }

  AssetProbe probe(const std::string& path, bool) override {
    std::lock_guard lock(mutex_);
    AssetProbe p;
    p.stamp = versions_[path];
    if (tellsWeight) p.bytes = weightOf(path);
    return p;
  }
  AssetDecoded decode(const std::string& path, const AssetProbe&) override {
    std::unique_lock lock(mutex_);
    order_.push_back(path);
    ++decodes_[path];
    changed_.notify_all();
    if (stepped_) {
      changed_.wait(lock, [&] { return released_ > 0; });
      --released_;
    }
    changed_.wait(lock, [&] { return held.count(path) == 0; });
    if (noMemory.count(path)) throw std::bad_alloc();
    AssetDecoded d;
    d.value = std::make_shared<int>(versions_[path]);
    d.bytes = weightOf(path);
    return d;
  }

  void release(int n = 1) {
    std::lock_guard lock(mutex_);
    released_ += n;
    changed_.notify_all();
  }
  void letGo(const std::string& path) {
    std::lock_guard lock(mutex_);
    held.erase(path);
    changed_.notify_all();
  }
  void waitStarted(std::size_t n) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return order_.size() >= n; });
  }
  void change(const std::string& path) {
    std::lock_guard lock(mutex_);
    ++versions_[path];
  }
  std::vector<std::string> order() {
    std::lock_guard lock(mutex_);
    return order_;
  }
  int decodes(const std::string& path) {
    std::lock_guard lock(mutex_);
    return decodes_[path];
  }

  std::map<std::string, std::size_t> weight;
  bool tellsWeight = false;
  std::set<std::string> held, noMemory;  // set before the kind's first decode

 private:
  std::size_t weightOf(const std::string& path) const {
    return weight.count(path) ? weight.at(path) : 100;
  }

  bool stepped_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> order_;
  std::map<std::string, int> decodes_;
  std::map<std::string, int> versions_;
  int released_ = 0;
};

// The headless mixer with samples that weigh: 100 bytes a millisecond.
class WeighingMixer : public engine::headless::HeadlessMixer {
 public:
  WeighingMixer() : HeadlessMixer(nullptr) {}
  std::size_t bytesOf(const engine::Sound& s) const override {
    return static_cast<std::size_t>(s.lengthMs * 100);
  }
};

// Pictures decoded ahead on a worker in a budget of 1000 (of `pictureWeights`, which their
// headers tell), with smaller copies (of `copyWeights`) that stand in for them and have a share
// of 125 bytes, holding one of 100 of a file not cached; the next pages have wanted a, then b.
struct AheadBesideCopies {
  AheadBesideCopies(std::map<std::string, std::size_t> pictureWeights,
                    std::map<std::string, std::size_t> copyWeights) {
    pictures.weight = std::move(pictureWeights);
    pictures.tellsWeight = true;
    copies.weight = std::move(copyWeights);
    service.setSmallerCopyKind(p, c);
    service.decodeAhead(p, true);
    service.setBudget(1000);
    service.put(c, "old", std::make_shared<int>(1), 100);
    service.addWorkers(1);
    service.prefetch(p, {{"a", 1}, {"b", 2}});
    service.waitLoaded(p);
  }

  FakeKind pictures{1}, copies{3};
  AssetService service;
  const AssetService::Kind p = service.addKind(pictures);
  const AssetService::Kind c = service.addKind(copies);
};

}  // namespace

TEST(AssetService, TheShownPageComesFirstThenTheCheapestOfTheNextPages) {
  FakeKind kind(0, true);  // outlives the service's workers
  AssetService service;
  const auto k = service.addKind(kind);
  service.decodeAhead(k, true);
  service.addWorkers(1);
  service.preload(k, {"gate"});  // holds the one worker while the rest is queued
  kind.waitStarted(1);
  service.prefetch(k, {{"costly", 900}, {"cheap", 100}, {"middle", 500}});
  service.preload(k, {"shown1", "shown2"});  // asked for last, done first, in their order
  kind.release(6);
  service.waitLoaded(k);
  EXPECT_EQ(kind.order(),
            (std::vector<std::string>{"gate", "shown1", "shown2", "cheap", "middle", "costly"}));
}

TEST(AssetService, APagesSoundsAreNotHeldUpByItsPictures) {
  FakeKind pictures(1, true), sounds(0, true);
  AssetService service;
  const auto p = service.addKind(pictures);
  const auto s = service.addKind(sounds);
  service.decodeAhead(p, true);
  service.decodeAhead(s, true);
  service.addWorkers(2);
  service.preload(p, {"p1", "p2", "p3", "p4"});
  pictures.waitStarted(2);  // both workers at pictures
  service.prefetch(s, {{"sound", 0}}, engine::AssetPriority::Shown);
  pictures.release();
  sounds.waitStarted(1);
  EXPECT_EQ(pictures.order().size(), 2u) << "the first free worker took the sound";
  pictures.release(10);
  sounds.release();
  service.waitLoaded(p);
  service.waitLoaded(s);
}

TEST(AssetService, TheCostliestNextFileIsPassedOverOnlySoOften) {
  FakeKind kind(0, true);  // outlives the service's workers
  AssetService service;
  const auto k = service.addKind(kind);
  service.decodeAhead(k, true);
  service.addWorkers(1);
  service.preload(k, {"gate"});
  kind.waitStarted(1);
  auto cheap = [](const std::string& prefix, int n) {
    std::vector<std::pair<std::string, double>> out{{"costly", 1e9}};
    for (int i = 0; i < n; ++i) out.emplace_back(prefix + std::to_string(i), 1);
    return out;
  };
  service.prefetch(k, cheap("a", 6));
  kind.release(4);
  kind.waitStarted(5);  // gate, a0 .. a2 done, a3 decoding
  // The next turn asks again, with other cheap files: how often it was passed over counts on.
  service.prefetch(k, cheap("b", 10));
  kind.release(100);
  service.waitLoaded(k);
  const auto order = kind.order();
  const auto at = std::find(order.begin(), order.end(), "costly") - order.begin();
  EXPECT_EQ(at, 1 + AssetService::kMostPassed) << "after gate and eight cheaper files";
}

TEST(AssetService, OneLedgerForEveryKindAndOneTrimInItsOrder) {
  FakeKind sounds(0), pictures(1);
  AssetService service;
  const auto s = service.addKind(sounds);
  const auto p = service.addKind(pictures);
  // Used in this order; what each test step keeps a hold of stays.
  auto oldPicture = service.get(p, "old picture");
  auto newSound = service.get(s, "new sound");
  auto wantedSound = service.get(s, "wanted sound");
  auto wantedPicture = service.get(p, "wanted picture");
  auto heldSound = service.get(s, "held sound");
  auto heldPicture = service.get(p, "held picture");
  service.prefetch(s, {{"wanted sound", 0}});
  service.prefetch(p, {{"wanted picture", 0}});
  EXPECT_EQ(service.bytes(), 600u) << "pictures and sounds in one count";
  EXPECT_EQ(service.bytes(s), 300u);
  std::vector<std::weak_ptr<const void>> copies;
  for (auto* v : {&oldPicture, &newSound, &wantedSound, &wantedPicture})
    copies.push_back(std::exchange(*v, nullptr));
  auto gone = [&] {
    std::vector<int> out;
    for (std::size_t i = 0; i < copies.size(); ++i)
      if (copies[i].expired()) out.push_back(static_cast<int>(i));
    return out;
  };
  // What no next page wants goes first, a sound before an older picture; then what they want,
  // sounds first again. Held ones never go, even with no room at all.
  struct Step {
    std::size_t budget;
    std::vector<int> gone;
  };
  for (const Step& step :
       {Step{500, {1}}, Step{400, {0, 1}}, Step{300, {0, 1, 2}}, Step{1, {0, 1, 2, 3}}}) {
    SCOPED_TRACE(step.budget);
    service.setBudget(step.budget);
    EXPECT_EQ(gone(), step.gone);
  }
  EXPECT_EQ(service.bytes(), 200u);
  EXPECT_EQ(service.get(s, "held sound"), heldSound);
  EXPECT_EQ(service.get(p, "held picture"), heldPicture);
}

// What nobody wants goes first, a smaller copy too whose file went in the same trim: it was
// wanted only while its file was cached.
TEST(AssetService, ACopyWhoseFileGoesInATrimGoesAsOneNobodyWants) {
  FakeKind pictures(1), copies(3);
  pictures.weight = {{"x", 300}, {"w", 400}, {"new", 700}};
  AssetService service;
  const auto p = service.addKind(pictures);
  const auto c = service.addKind(copies);
  service.setSmallerCopyKind(p, c);
  service.setBudget(1100);  // a copy beyond the share of 137 bytes counts
  service.get(p, "x");
  service.put(c, "x", std::make_shared<int>(0), 200);
  service.prefetch(p, {{"w", 0}});
  service.get(p, "w");
  auto held = service.get(p, "new");
  EXPECT_FALSE(service.peek(p, "x"));
  EXPECT_FALSE(service.peek(c, "x"));
  EXPECT_TRUE(service.peek(p, "w")) << "wanted: goes after what nobody wants";
  EXPECT_EQ(service.bytes(), 1100u);
}

TEST(AssetService, TheShownPagesFilesStayUntilTheNextPageReplacesThem) {
  FakeKind sounds(0), pictures(1);
  AssetService service;
  const auto s = service.addKind(sounds);
  const auto p = service.addKind(pictures);
  service.setBudget(300);
  // Decoded before the page takes them: nobody holds them yet.
  service.preload(p, {"page picture"});
  service.prefetch(s, {{"page sound", 0}}, engine::AssetPriority::Shown);
  std::weak_ptr<const void> picture = service.get(p, "page picture");
  std::weak_ptr<const void> sound = service.get(s, "page sound");
  // The next pages' files come in over the budget meanwhile.
  service.prefetch(p, {{"next 1", 0}, {"next 2", 0}, {"next 3", 0}});
  for (const char* next : {"next 1", "next 2", "next 3"}) service.get(p, next);
  EXPECT_FALSE(picture.expired());
  EXPECT_FALSE(sound.expired());
  EXPECT_EQ(service.bytes(), 300u) << "the next pages' files made room for them";
  // Another page shown: the first page's files go like any others.
  service.preload(p, {"next 1"});
  service.prefetch(s, {}, engine::AssetPriority::Shown);
  service.setBudget(200);
  EXPECT_TRUE(picture.expired());
  EXPECT_TRUE(sound.expired());
}

// What a trim would keep of a kind: the values held besides the service, the shown page's and
// those the next pages want; not one that nobody holds or wants any more.
TEST(AssetService, KeptBytesLeaveOutWhatATrimWouldLetGo) {
  FakeKind sounds;
  AssetService service;
  const auto s = service.addKind(sounds);
  const std::shared_ptr<const void> held = service.get(s, "held");
  service.get(s, "let go");
  service.preload(s, {"shown"});
  service.prefetch(s, {{"wanted", 0}});
  service.get(s, "wanted");
  EXPECT_EQ(service.bytes(s), 400u);
  EXPECT_EQ(service.keptBytes(s), 300u);
  // Another page's sounds in their place: only the one still held is kept.
  service.preload(s, {});
  service.prefetch(s, {});
  EXPECT_EQ(service.keptBytes(s), 100u);
}

TEST(AssetService, AFileChangedOnDiskIsDecodedAgain) {
  FakeKind kind;
  AssetService service;
  kind.checksFile = true;
  const auto k = service.addKind(kind);
  auto first = service.get(k, "file");
  EXPECT_EQ(service.get(k, "file"), first);
  kind.change("file");
  auto second = service.get(k, "file");
  EXPECT_NE(second, first);
  EXPECT_EQ(kind.decodes("file"), 2);
  EXPECT_EQ(*static_cast<const int*>(first.get()), 0) << "what is held stays as it was";
  EXPECT_EQ(service.bytes(), 100u) << "the old copy no longer counts";
}

TEST(AssetService, PicturesAndSoundsFromSeveralThreadsWhileWorkersRunAndTrimsHappen) {
  engine::testing::TempDir dir;
  std::vector<std::string> pictureFiles, soundFiles;
  for (int i = 0; i < 8; ++i) {
    engine::Picture p;
    p.width = p.height = 32 + 8 * i;
    p.rgba.assign(p.bytes(), static_cast<std::uint8_t>(i));
    pictureFiles.push_back(dir.file("p" + std::to_string(i) + ".png"));
    ASSERT_TRUE(engine::savePngFile(p, pictureFiles.back()));
    soundFiles.push_back(dir.file("s" + std::to_string(i) + ".wav"));
    engine::testing::writeWav(soundFiles.back(), 20 + 10 * i);
  }
  AssetService service;
  WeighingMixer mixer;
  {
    engine::PictureCache pictures(service);
    engine::SoundCache sounds(mixer, service);
    pictures.setSmallerCopies(true);  // copies made on the workers, looked for by every get
    service.setBudget(3 * 48 * 48 * 4);
    pictures.startWorkers(2);
    sounds.startWorker();
    std::atomic<bool> failed{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
      threads.emplace_back([&, t] {
        for (int round = 0; round < 60; ++round) {
          const std::size_t i = static_cast<std::size_t>(t + round) % 8;
          if (!pictures.get(pictureFiles[i])) failed = true;
          engine::Sound s;
          s.path = soundFiles[(i + 3) % 8];
          if (!sounds.fill(s)) failed = true;
          if (round % 5 == t) {
            pictures.prefetch({pictureFiles[(i + 1) % 8], pictureFiles[(i + 2) % 8]});
            sounds.prefetch({soundFiles[(i + 1) % 8]});
            pictures.preload({pictureFiles[(i + 4) % 8]});
          }
          if (round % 7 == t) service.setBudget((round % 2 ? 2 : 6) * 48 * 48 * 4);
          if (round % 11 == t) service.trim(false);
          pictures.takePreloaded();
        }
        // The decoders' per-thread state, as the service's own workers end it.
        engine::endSoundDecoderThread();
      });
    }
    for (auto& th : threads) th.join();
    EXPECT_FALSE(failed);
    pictures.waitLoaded();
    EXPECT_EQ(service.bytes(), pictures.bytes() + sounds.bytes());
  }
  EXPECT_EQ(service.bytes(), 0u) << "each kind let go of its files when it went";
}

TEST(AssetService, RepeatingWorkComesBeforeFilesUntilItIsDone) {
  AssetService none;
  EXPECT_FALSE(none.repeat([] { return false; }, std::chrono::milliseconds(1)))
      << "without workers nothing would run it";

  FakeKind kind(0, true);  // outlives the service's workers
  AssetService service;
  const auto k = service.addKind(kind);
  service.decodeAhead(k, true);
  service.addWorkers(1);
  service.preload(k, {"gate"});  // holds the one worker
  kind.waitStarted(1);
  service.preload(k, {"a", "b"});
  std::mutex m;
  std::condition_variable cv;
  std::vector<std::size_t> decodedAtEachRun;
  auto held = std::make_shared<int>(0);
  ASSERT_TRUE(service.repeat(
      [&, held] {
        std::lock_guard lock(m);
        decodedAtEachRun.push_back(kind.order().size());
        cv.notify_all();
        return decodedAtEachRun.size() < 3;
      },
      std::chrono::milliseconds(1)));
  kind.release();  // "gate" ends: the worker runs the due step before "a"
  {
    std::unique_lock lock(m);
    const bool ran =
        cv.wait_for(lock, std::chrono::seconds(5), [&] { return !decodedAtEachRun.empty(); });
    if (!ran) kind.release(2);  // let the worker go before failing
    ASSERT_TRUE(ran) << "the step waited behind the queued files";
    EXPECT_EQ(decodedAtEachRun[0], 1u);
  }
  kind.release(2);
  service.waitLoaded(k);
  std::unique_lock lock(m);
  cv.wait(lock, [&] { return decodedAtEachRun.size() == 3; });
  lock.unlock();
  // Done after its third run: what it held is let go, and it runs no more.
  for (int i = 0; i < 200 && held.use_count() > 1; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(held.use_count(), 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  lock.lock();
  EXPECT_EQ(decodedAtEachRun.size(), 3u);
}

TEST(AssetService, RepeatingWorkEndsWithTheWorkers) {
  AssetService service;
  service.addWorkers(2);
  std::atomic<int> runs{0};
  auto held = std::make_shared<int>(0);
  ASSERT_TRUE(service.repeat(
      [&, held] {
        ++runs;
        return true;
      },
      std::chrono::milliseconds(1)));
  while (runs < 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  service.stopWorkers();
  EXPECT_EQ(held.use_count(), 1) << "the step is let go with the workers";
  const int after = runs;
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(runs, after);
  EXPECT_FALSE(service.repeat([] { return true; }, std::chrono::milliseconds(1)));
}

// After each run a step waits its interval, while files are decoded: with an interval longer
// than the test it runs once, before the files queued meanwhile, and not again between them.
TEST(AssetService, RepeatingWorkWaitsItsIntervalBetweenRuns) {
  FakeKind kind(0, true);  // outlives the service's workers
  std::atomic<int> runs{0};
  AssetService service;
  const auto k = service.addKind(kind);
  service.decodeAhead(k, true);
  service.addWorkers(1);
  service.preload(k, {"gate"});  // holds the one worker
  kind.waitStarted(1);
  ASSERT_TRUE(service.repeat([&] { return ++runs < 3; }, std::chrono::hours(1)));
  service.preload(k, {"a", "b"});
  kind.release(3);
  service.waitLoaded(k);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(kind.order(), (std::vector<std::string>{"gate", "a", "b"}));
}

// Spare jobs wait for every other, go costliest first, and take half the workers at most, so
// that a page turned to meanwhile finds a worker free.
TEST(AssetService, SpareJobsComeLastCostliestFirstOnHalfTheWorkers) {
  FakeKind kind(0, true);
  AssetService service;
  const auto k = service.addKind(kind);
  service.decodeAhead(k, true);
  service.addWorkers(2);
  service.prefetch(k, {{"spare cheap", 1}, {"spare costly", 9}, {"spare middle", 5}},
                   engine::AssetPriority::Spare);
  kind.waitStarted(1);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(kind.order(), std::vector<std::string>{"spare costly"}) << "one worker left free";
  service.preload(k, {"shown"});
  kind.waitStarted(2);
  EXPECT_EQ(kind.order().back(), "shown") << "taken at once by the free worker";
  kind.release(10);
  service.waitLoaded(k);
  EXPECT_EQ(kind.order(),
            (std::vector<std::string>{"spare costly", "shown", "spare middle", "spare cheap"}));
}

// A next page's file without room is decoded as its smaller copy; a smaller copy is kept as
// long as its file is (here: cached), over a newer one of a file that nobody wants.
TEST(AssetService, WhatFindsNoRoomIsDecodedAsItsSmallerCopyWhichStaysWithItsFile) {
  FakeKind pictures(1), copies(3);
  pictures.tellsWeight = true;     // as a picture's header tells its size
  copies.weight = {{"next", 20}};  // beyond the share of the budget copies always have
  AssetService service;
  const auto p = service.addKind(pictures);
  const auto c = service.addKind(copies);
  service.setSmallerCopyKind(p, c);
  service.decodeAhead(p, true);
  service.addWorkers(1);
  auto shown = service.get(p, "shown");  // 100 bytes, held
  service.put(c, "shown", std::make_shared<int>(7), 20);
  service.put(c, "gone", std::make_shared<int>(8), 20);
  service.setBudget(120);
  EXPECT_TRUE(service.peek(c, "shown"));
  EXPECT_FALSE(service.peek(c, "gone")) << "newer, but a copy of nothing";
  service.prefetch(p, {{"next", 0}});
  service.waitLoaded(p);
  EXPECT_EQ(pictures.decodes("next"), 0);
  EXPECT_EQ(copies.decodes("next"), 1);
  service.put(c, "next", std::make_shared<int>(3), 20);
  EXPECT_EQ(*std::static_pointer_cast<const int>(service.peek(c, "next")), 0) << "kept as it was";
}

// Decoding ahead counts what the file and those being decoded will weigh: with room for two of
// three files the next pages want, the third is not decoded, and none of the others is pushed
// out for it, whether one worker decodes them in turn or two at once.
TEST(AssetService, DecodingAheadStopsBeforeItPushesOutWhatItDecodedForTheNextPages) {
  for (const int workers : {1, 2}) {
    SCOPED_TRACE(workers);
    FakeKind kind;
    kind.weight = {{"a", 400}, {"b", 400}, {"c", 400}};
    kind.tellsWeight = true;
    AssetService service;
    const auto k = service.addKind(kind);
    service.decodeAhead(k, true);
    service.setBudget(1000);
    service.addWorkers(workers);
    service.prefetch(k, {{"a", 1}, {"b", 2}, {"c", 3}});
    service.waitLoaded(k);
    int decoded = 0;
    for (const char* f : {"a", "b", "c"}) {
      decoded += kind.decodes(f);
      EXPECT_EQ(service.peek(k, f) != nullptr, kind.decodes(f) == 1)
          << f << " decoded, then let go";
    }
    EXPECT_EQ(decoded, 2);
    EXPECT_EQ(service.bytes(), 800u);
  }
}

// What is being decoded counts at the weight its header told: with a file of 600 bytes being
// decoded here and now, a next page's file of 600 finds no room in a budget of 1000. A smaller
// copy being decoded counts for nothing: it takes no room from the budget once it is there.
TEST(AssetService, DecodingAheadCountsTheFilesBeingDecodedElsewhere) {
  struct Case {
    const char* what;
    bool copyHere;  // what is decoded here is a smaller copy
    std::size_t hereWeight, nextWeight;
    int nextDecodes;
    std::size_t bytes;
  };
  const Case cases[] = {
      {"a file", false, 600, 600, 0, 600 + 100},  // the next file's copy instead
      {"a smaller copy", true, 100, 950, 1, 100 + 950},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeKind pictures(1), copies(3);
    pictures.tellsWeight = copies.tellsWeight = true;
    FakeKind& here = c.copyHere ? copies : pictures;
    here.weight = {{"here", c.hereWeight}};
    here.held = {"here"};
    pictures.weight["next"] = c.nextWeight;
    AssetService service;
    const auto p = service.addKind(pictures);
    const auto k = service.addKind(copies);
    service.setSmallerCopyKind(p, k);
    service.decodeAhead(p, true);
    service.setBudget(1000);
    service.addWorkers(1);
    std::thread waiting([&] { EXPECT_TRUE(service.get(c.copyHere ? k : p, "here")); });
    here.waitStarted(1);
    service.prefetch(p, {{"next", 1}});
    service.waitLoaded(p);
    EXPECT_EQ(pictures.decodes("next"), c.nextDecodes);
    here.letGo("here");
    waiting.join();
    EXPECT_EQ(service.bytes(), c.bytes);
  }
}

// Smaller copies within their share are besides the budget: a trim lets go of a file the next
// pages want before them, even of a copy of nothing, and what they hold is no room for decoding
// ahead.
TEST(AssetService, SmallerCopiesWithinTheirShareStayInATrimAndMakeNoRoom) {
  AheadBesideCopies s({{"a", 500}, {"b", 550}, {"held", 600}}, {{"b", 20}});
  auto& [pictures, copies, service, p, c] = s;
  EXPECT_TRUE(service.peek(p, "a"));
  EXPECT_EQ(pictures.decodes("b"), 0) << "1150 bytes over the 1100 with the copy";
  EXPECT_TRUE(service.peek(c, "b")) << "its copy instead";
  // Over the budget: the wanted picture goes, the copies stay.
  const auto held = service.get(p, "held");
  EXPECT_FALSE(service.peek(p, "a"));
  EXPECT_TRUE(service.peek(c, "old"));
  EXPECT_TRUE(service.peek(c, "b"));
  EXPECT_EQ(service.bytes(), 720u);
}

// No memory for a file is a file not decoded, on a worker or here, and the program goes on.
TEST(AssetService, AFileThatFindsNoMemoryIsNotDecodedAndTheProgramGoesOn) {
  FakeKind kind;
  kind.noMemory = {"huge"};
  AssetService service;
  const auto k = service.addKind(kind);
  service.decodeAhead(k, true);
  service.addWorkers(1);
  service.preload(k, {"huge", "small"});
  service.waitLoaded(k);
  EXPECT_EQ(kind.decodes("huge"), 1);
  EXPECT_FALSE(service.peek(k, "huge"));
  EXPECT_TRUE(service.peek(k, "small"));
  EXPECT_FALSE(service.get(k, "huge")) << "tried again here";
  EXPECT_EQ(kind.decodes("huge"), 2);
  EXPECT_EQ(service.size(k), 1u);
  EXPECT_EQ(service.bytes(), 100u);
}

// Smaller copies have their share besides the budget: within it they take no room from the
// files the next pages want, and push none of them out.
TEST(AssetService, SmallerCopiesWithinTheirShareTakeNoRoomFromTheNextPages) {
  AheadBesideCopies s({{"a", 500}, {"b", 500}}, {});
  auto& [pictures, copies, service, p, c] = s;
  EXPECT_EQ(pictures.decodes("b"), 1) << "not its copy instead";
  EXPECT_TRUE(service.peek(p, "a"));
  EXPECT_TRUE(service.peek(p, "b"));
  EXPECT_TRUE(service.peek(c, "old"));
  EXPECT_EQ(service.bytes(), 1100u);
}

#ifdef __linux__
// The workers run nicer than the thread that started them, so that on a few cores decoding ahead
// takes what the threads that draw leave.
TEST(AssetService, WorkersRunNicerThanTheThreadsThatDraw) {
  class Niceness : public engine::AssetKind {
   public:
    AssetProbe probe(const std::string&, bool) override { return {}; }
    AssetDecoded decode(const std::string&, const AssetProbe&) override {
      seen = getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
      AssetDecoded d;
      d.value = std::make_shared<int>(0);
      return d;
    }
    std::atomic<int> seen{-100};
  } kind;
  const int mine = getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
  if (mine >= 19) GTEST_SKIP() << "this thread is as nice as can be";
  AssetService service;
  const auto k = service.addKind(kind);
  service.decodeAhead(k, true);
  service.addWorkers(1);
  service.preload(k, {"file"});
  service.waitLoaded(k);
  EXPECT_GT(kind.seen.load(), mine);
  EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid))), mine);
}
#endif

// With the budget full of what the next pages want, a file of a kind kept longer (a sound)
// still finds room in what goes before it, while one of the same kind does not.
TEST(AssetService, AKindKeptLongerFindsRoomInWhatGoesBeforeIt) {
  FakeKind pictures(1), sounds(2);
  AssetService service;
  const auto p = service.addKind(pictures);
  const auto s = service.addKind(sounds);
  service.decodeAhead(p, true);
  service.decodeAhead(s, true);
  service.setBudget(200);
  service.prefetch(p, {{"wanted 1", 0}, {"wanted 2", 0}});
  service.get(p, "wanted 1");
  service.get(p, "wanted 2");
  service.addWorkers(1);
  service.prefetch(p, {{"wanted 1", 0}, {"wanted 2", 0}, {"picture", 1}});
  service.prefetch(s, {{"sound", 1}});
  service.waitLoaded(p);
  service.waitLoaded(s);
  EXPECT_EQ(pictures.decodes("picture"), 0);
  EXPECT_EQ(sounds.decodes("sound"), 1);
  EXPECT_EQ(service.bytes(), 200u) << "a wanted picture made room";
}

// A page waits for its sounds, and nothing stands in for them: those the next pages want are
// decoded and kept up to their share besides the budget, even with the shown page taking it
// all (before they are decoded or after), the last decoded last to go. Another kind is not.
TEST(AssetService, FilesAPageWaitsForKeepAShareBesidesTheBudget) {
  struct Case {
    bool keptAhead, shownFirst;
    std::vector<std::string> kept;
  };
  for (const Case& c : {Case{true, true, {"b", "c"}}, Case{true, false, {"b", "c"}},
                        Case{false, true, {}}, Case{false, false, {}}}) {
    SCOPED_TRACE(std::to_string(c.keptAhead) + std::to_string(c.shownFirst));
    FakeKind pictures(1), sounds(2);
    pictures.weight = {{"shown", 1000}};
    sounds.keptAhead = c.keptAhead;
    AssetService service;
    const auto p = service.addKind(pictures);
    const auto s = service.addKind(sounds);
    service.decodeAhead(s, true);
    service.addWorkers(1);
    service.setBudget(1000);  // a share of 250 bytes: two sounds of 100, not three
    std::shared_ptr<const void> shown;
    auto show = [&] {
      service.preload(p, {"shown"});
      shown = service.get(p, "shown");
    };
    if (c.shownFirst) show();
    service.prefetch(s, {{"a", 0}, {"b", 0}, {"c", 0}});
    service.waitLoaded(s);
    if (!c.shownFirst) show();
    std::vector<std::string> kept;
    for (const char* f : {"a", "b", "c"})
      if (service.peek(s, f)) kept.push_back(f);
    EXPECT_EQ(kept, c.kept);
    EXPECT_EQ(service.bytes(), 1000 + 100 * c.kept.size());
  }
}

// The same through the sound cache: with a picture of the shown page taking the whole budget,
// the next pages' sounds are still decoded ahead and kept, within the share.
TEST(AssetService, TheNextPagesSoundsAreDecodedAheadWhileTheShownPageTakesTheBudget) {
  engine::testing::TempDir dir;
  std::vector<std::string> files;
  for (int i = 0; i < 3; ++i) {
    files.push_back(dir.file("s" + std::to_string(i) + ".wav"));
    engine::testing::writeWav(files.back(), 10);  // 1000 bytes to the weighing mixer
  }
  FakeKind pictures(1);
  pictures.weight = {{"shown", 12000}};
  AssetService service;
  WeighingMixer mixer;
  const auto p = service.addKind(pictures);
  engine::SoundCache sounds(mixer, service);
  sounds.startWorker();
  service.setBudget(12000);  // a share of 3000 bytes
  service.preload(p, {"shown"});
  auto shown = service.get(p, "shown");
  sounds.prefetch(files);
  while (sounds.loading()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(sounds.size(), 3u);
  EXPECT_EQ(service.bytes(), 15000u);
}

// The share is the next pages' own: the shown page's sounds, which the next pages want too, take
// none of it.
TEST(AssetService, TheShownPagesSoundsTakeNoneOfTheShareOfTheNextPages) {
  FakeKind pictures(1), sounds(2);
  pictures.weight = {{"shown", 1000}};
  sounds.keptAhead = true;
  AssetService service;
  const auto p = service.addKind(pictures);
  const auto s = service.addKind(sounds);
  service.decodeAhead(s, true);
  service.addWorkers(1);
  service.setBudget(1000);  // a share of 250 bytes: two sounds of 100, not three
  service.preload(p, {"shown"});
  auto shown = service.get(p, "shown");
  service.prefetch(s, {{"own 1", 0}, {"own 2", 0}}, engine::AssetPriority::Shown);
  service.waitLoaded(s);
  service.prefetch(s, {{"own 1", 0}, {"own 2", 0}, {"next 1", 0}, {"next 2", 0}});
  service.waitLoaded(s);
  std::vector<std::string> kept;
  for (const char* f : {"own 1", "own 2", "next 1", "next 2"})
    if (service.peek(s, f)) kept.push_back(f);
  EXPECT_EQ(kept, (std::vector<std::string>{"own 1", "own 2", "next 1", "next 2"}));
  EXPECT_EQ(service.bytes(), 1400u);
}
