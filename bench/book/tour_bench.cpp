// Start-up to page 1 fully shown, and a tour of every page that exists, on the real decoders
// (the headless backend decodes every picture and sound as the real program does).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "book/book.h"
#include "engine/headless/headless.h"
#include "folio/actions/action_library.h"
#include "folio/book_setup.h"
#include "folio/page_scene.h"
#include "folio/runtime.h"
#include "folio/startup.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Book {
  fs::path docs = fs::temp_directory_path() / "tunevale-bench-docs";
  engine::headless::HeadlessEngine h;
  std::unique_ptr<folio::Runtime> rt;

  Book() {
    fs::create_directories(docs);
    h = engine::headless::makeHeadlessEngine({}, {TUNEVALE_ASSETS, docs.string(), docs.string()});
    h.engine->pictures().setBudget(std::size_t{384} << 20);  // fixed, above the window's ceiling
    rt = std::make_unique<folio::Runtime>(*h.engine);
    static const std::vector<folio::PageData> pages = book::pages();
    folio::defineBook(*rt, pages);
    folio::loadMain(*rt);
  }
  ~Book() {
    rt.reset();
    fs::remove_all(docs);
  }
  // Frames until the shown scene has had its show (did).
  void untilShown() {
    for (int i = 0; i < 10 && h.engine->scenes().changing(); ++i)
      h.engine->advanceTo(engine::frameTime(h.engine->frameIndex() + 1));
  }
};

double peakMegabytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

std::vector<int> writtenPages() {
  std::vector<int> out;
  for (const auto& p : book::pages())
    if (!p.layers.empty()) out.push_back(p.number);
  return out;
}

void BM_StartupToPageOne(benchmark::State& state) {
  for (auto _ : state) {
    Book b;
    b.h.engine->advanceTo(100'000);  // the start routine runs 100 ms after load
    b.untilShown();
    benchmark::DoNotOptimize(folio::shownPage(*b.rt));
  }
  state.counters["peakMB"] = peakMegabytes();
}
BENCHMARK(BM_StartupToPageOne)->Unit(benchmark::kMillisecond)->Iterations(5);

// Argument: decoding threads (0: on the main thread, as the headless backend does).
void BM_TourOfEveryPage(benchmark::State& state) {
  const std::vector<int> tour = writtenPages();
  std::vector<double> perChange;
  for (auto _ : state) {
    state.PauseTiming();
    Book b;
    if (state.range(0) > 0) b.h.engine->pictures().startWorkers(static_cast<int>(state.range(0)));
    b.h.engine->advanceTo(100'000);
    b.untilShown();
    auto lib = b.rt->modules.require<folio::ActionLibrary>("commands/folio/actionCommand");
    state.ResumeTiming();
    for (int page : tour) {
      const auto t0 = Clock::now();
      lib->gotoPage(page, "", 0, 0);
      b.untilShown();
      perChange.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
  }
  std::sort(perChange.begin(), perChange.end());
  state.counters["pages"] = static_cast<double>(tour.size());
  state.counters["medianMs"] = perChange.empty() ? 0 : perChange[perChange.size() / 2];
  state.counters["worstMs"] = perChange.empty() ? 0 : perChange.back();
  state.counters["peakMB"] = peakMegabytes();
}
BENCHMARK(BM_TourOfEveryPage)->Arg(0)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
