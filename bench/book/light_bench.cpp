// The book on pictures and sounds of the real kind, as a child meets it: a tour of every page
// by taps, timed from the release of the tap to the first presented frame that shows the new
// page whole; the CPU a still page and the cover take; touch to the first samples of the sound
// a tap starts; start-up against the pure decoding of page 1.
//
// The window runs on SDL's dummy video driver unless --video names another: "x11" on a running
// X server (Xvfb too) gives SDL's OpenGL renderer, and --renderer software SDL's own. --matrix
// runs both renderers on X at 1024 x 768 and 2048 x 1536, 2 s and 0.5 s between taps, and the
// headless tour at both. Each part runs in a process of its own, so that one part's memory is
// not another's.
#include <SDL.h>
#include <SDL_mixer.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/command_line.h"
#include "app/window_book.h"
#include "book/book.h"
#include "engine/codecs/codecs.h"
#include "engine/draw/draw_list.h"
#include "engine/headless/headless.h"
#include "engine/scene/scenes.h"
#include "engine/sdl/sdl_app.h"
#include "engine/sound/sound_file.h"
#include "folio/actions/action_library.h"
#include "folio/book_setup.h"
#include "folio/page_files.h"
#include "folio/page_scene.h"
#include "folio/page_ui.h"
#include "folio/runtime.h"
#include "folio/startup.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

struct Settings {
  std::string assets = TUNEVALE_REAL_ASSETS;
  double gapMs = 2000;
  int tours = 1;
  int startupRuns = 5;
  std::string only;
  std::string video = "dummy";
  std::string renderer;  // SDL's choice when empty
  int width = 1024, height = 768;
  double idleSeconds = 3;
  int soundTaps = 15;
  int stillPage = 0;  // 0: the first on which nothing moves
  bool matrix = false;
};

const char* const kUsage =
    "usage: book-bench [--assets DIR] [--gap-ms MS] [--tours N] [--startup-runs N]\n"
    "                  [--only headless|window|startup] [--video DRIVER]\n"
    "                  [--renderer opengl|software] [--window-size WxH] [--idle-seconds S]\n"
    "                  [--sound-taps N] [--still-page N] [--matrix] [--help] [--version]\n";

const char* const kHelp =
    "\n"
    "Runs the book on real-kind assets as a child meets it and prints what it measured: page\n"
    "turns over a tour of every page by taps, the CPU of still pages, touch to sound, start-up.\n"
    "\n"
    "  --assets DIR          the real-kind assets (default: the build's real-assets/)\n"
    "  --gap-ms MS           time between the tour's taps (default: 2000)\n"
    "  --tours N             tours of the book (default: 1)\n"
    "  --startup-runs N      times start-up and the decoding of page 1 are taken (default: 5)\n"
    "  --only PART           only the headless tour, the window's tour or start-up\n"
    "  --video DRIVER        SDL's video driver for the window (default: dummy; x11 on X)\n"
    "  --renderer NAME       the window's renderer: opengl or software (default: SDL's choice)\n"
    "  --window-size WxH     the window's size in pixels (default: 1024x768)\n"
    "  --idle-seconds S      how long each still page is left alone (default: 3)\n"
    "  --sound-taps N        taps timed from touch to the first samples mixed (default: 15)\n"
    "  --still-page N        the page on which nothing moves (default: the first such page)\n"
    "  --matrix              on X (DISPLAY): both renderers at 1024x768 and 2048x1536, 2000\n"
    "                        and 500 ms between taps, and the headless tour at both\n"
    "  --help                print this help\n"
    "  --version             print the version\n";

const std::vector<folio::PageData>& pages() {
  static const std::vector<folio::PageData> all = book::pages();
  return all;
}

const folio::PageData* pageData(int n) {
  for (const auto& p : pages())
    if (p.number == n) return &p;
  return nullptr;
}

// ---- Memory ---------------------------------------------------------------------------------

void resetPeak() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

double statusMiB(const std::string& key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1)) / 1024.0;
  return 0;
}

// ---- The page graph, as the taps of each page lead --------------------------------------

// A button of a page that leads to another page.
struct Door {
  std::string object;  // empty: the whole page
  int taps = 1;
  int target = 0;
  double delayMs = 0;  // the page turns this long after the tap, by its own design
};

std::vector<Door> doorsOf(const folio::PageData& page) {
  std::vector<Door> out;
  for (const auto& l : page.layers) {
    const auto* b = std::get_if<folio::ButtonLayer>(&l.data);
    if (!b || b->variant == folio::ButtonLayer::Variant::Key) continue;
    Door d;
    if (l.name.rfind("page_button_", 0) != 0) {
      d.object = b->variant == folio::ButtonLayer::Variant::Binding
                     ? b->object
                     : l.name.substr(0, l.name.find("_button_"));
    }
    d.taps = b->taps;
    for (const auto& e : page.events) {
      if (e.name != l.name) continue;
      for (const auto& a : e.actions)
        if (const auto* g = std::get_if<folio::GotoPage>(&a); g && g->page != page.number) {
          d.target = g->page;
          d.delayMs = g->delayMs;
        }
    }
    if (d.target > 0) out.push_back(d);
  }
  return out;
}

// The first door on a shortest way from `from` to a page not yet seen.
std::optional<Door> nextDoor(int from, const std::set<int>& seen,
                             const std::map<int, std::vector<Door>>& doors) {
  std::map<int, Door> firstStep;
  std::deque<int> queue{from};
  std::set<int> reached{from};
  while (!queue.empty()) {
    const int p = queue.front();
    queue.pop_front();
    auto it = doors.find(p);
    if (it == doors.end()) continue;
    for (const Door& d : it->second) {
      if (!reached.insert(d.target).second) continue;
      firstStep[d.target] = p == from ? d : firstStep[p];
      if (!seen.count(d.target)) return firstStep[d.target];
      queue.push_back(d.target);
    }
  }
  return std::nullopt;
}

struct Turn {
  int from = 0, to = 0;
  double ms = 0;
  // Until every picture of the page was drawn at its own size, when smaller copies stood in
  // for some at first (0: none did); infinite when the next tap came first.
  double sharpMs = 0;
};

struct Figures {
  std::vector<Turn> turns;
  int jumps = 0;     // pages no tap led to, reached by gotoPage
  int designed = 0;  // turns that wait or fade by the page's design, timed without it
  double peakMiB = 0, endMiB = 0;
};

double percentile(const std::vector<double>& sorted, double q) {
  if (sorted.empty()) return 0;
  const auto i = static_cast<std::size_t>(std::ceil(q * static_cast<double>(sorted.size())));
  return sorted[std::min(sorted.size() - 1, i == 0 ? 0 : i - 1)];
}

void printTurns(const std::string& row, const Figures& f) {
  std::vector<Turn> sorted = f.turns;
  std::sort(sorted.begin(), sorted.end(), [](const Turn& a, const Turn& b) { return a.ms < b.ms; });
  if (sorted.empty()) {
    std::printf("%s: no turns\n", row.c_str());
    return;
  }
  std::vector<double> ms;
  for (const Turn& t : sorted) ms.push_back(t.ms);
  const int over = static_cast<int>(
      std::count_if(ms.begin(), ms.end(), [](double v) { return v > 1000.0 / 60; }));
  const Turn& worst = sorted.back();
  std::printf(
      "%s: %zu turns (%d jumps, %d waiting by design), median %.1f ms, p95 %.1f ms, worst %.1f ms "
      "(%d -> %d), %d of %zu "
      "over a frame; peak RSS %.0f MiB, at the end %.0f MiB\n",
      row.c_str(), sorted.size(), f.jumps, f.designed, percentile(ms, 0.5), percentile(ms, 0.95),
      worst.ms, worst.from, worst.to, over, sorted.size(), f.peakMiB, f.endMiB);
  std::printf("  slowest:");
  for (std::size_t i = 0; i < 6 && i < sorted.size(); ++i) {
    const Turn& t = sorted[sorted.size() - 1 - i];
    std::printf(" %d->%d %.1f ms;", t.from, t.to, t.ms);
  }
  std::printf("\n");
  std::vector<double> sharp;
  for (const Turn& t : f.turns) sharp.push_back(t.sharpMs > 0 ? t.sharpMs : t.ms);
  std::sort(sharp.begin(), sharp.end());
  const auto copies =
      std::count_if(f.turns.begin(), f.turns.end(), [](const Turn& t) { return t.sharpMs > 0; });
  if (copies == 0) return;
  std::printf(
      "  sharp (every picture at its own size): median %.1f ms, p95 %.1f ms, worst %.1f ms; %ld "
      "of %zu turns showed smaller copies first\n",
      percentile(sharp, 0.5), percentile(sharp, 0.95), sharp.back(), static_cast<long>(copies),
      f.turns.size());
}

// The time of the transition an "enter" trace line names, in ms; 0 when it has none.
double effectMs(const std::string& line) {
  std::istringstream in(line);
  std::string word, name, effect;
  double ms = 0;
  if (!(in >> word >> name >> effect >> ms)) return 0;
  const auto& known = engine::SceneManager::effects();
  return std::find(known.begin(), known.end(), effect) != known.end() && ms > 0 ? ms : 0;
}

// Where to tap for a door, or nothing when its object is not there.
std::optional<std::pair<double, double>> tapPoint(folio::Runtime& rt, const Door& d) {
  folio::PageUI* ui = folio::shownPage(rt);
  if (!ui) return std::nullopt;
  if (d.object.empty()) return std::pair{1024.0, 768.0};
  auto obj = ui->object(d.object);
  if (!obj) return std::nullopt;
  const engine::Box b = obj->contentBounds();
  return std::pair{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
}

// A tour by taps over every page with a door to it, driven one step at a time. `step` is
// called with the shown page once it has settled; it taps and says which page it expects.
class Tourist {
 public:
  explicit Tourist(int tours) : toursLeft_(tours) {
    for (const auto& p : pages()) doors_[p.number] = doorsOf(p);
  }
  // The next door from `page`, or nothing when the tour is over. Pages no door leads to are
  // jumped to.
  std::optional<Door> next(int page, bool* jump) {
    seen_.insert(page);
    *jump = false;
    for (;;) {
      if (auto d = nextDoor(page, seen_, doors_)) return d;
      // Nothing unseen is reachable: jump to the lowest unseen written page.
      for (const auto& p : pages()) {
        if (!p.layers.empty() && !seen_.count(p.number)) {
          *jump = true;
          return Door{"", 0, p.number};
        }
      }
      if (--toursLeft_ <= 0) return std::nullopt;
      seen_.clear();
      seen_.insert(page);
    }
  }
  // A door that did not lead where it should is not tried again.
  void failed(int page, const Door& d) {
    auto& list = doors_[page];
    std::erase_if(list,
                  [&](const Door& x) { return x.object == d.object && x.target == d.target; });
  }

 private:
  std::map<int, std::vector<Door>> doors_;
  std::set<int> seen_;
  int toursLeft_;
};

// ---- Headless ---------------------------------------------------------------------------

void headlessTour(const Settings& s) {
  const fs::path docs = fs::temp_directory_path() / ("book-bench-" + std::to_string(getpid()));
  fs::create_directories(docs);
  auto h = engine::headless::makeHeadlessEngine({}, {s.assets, docs.string(), docs.string()});
  engine::Engine& e = *h.engine;
  // As the window program sets it up.
  const engine::sdl::SdlOptions window;
  e.setMemoryBudget(window.memoryBudget);
  e.pictures().setOutputScale(std::max(s.width / 2048.0, s.height / 1536.0));
  e.startDecoding(window.decodeThreads);
  folio::decodeFirstPictures(e, *pageData(1));
  folio::decodeFirstSounds(e, *pageData(1));
  std::optional<Clock::time_point> shownAt;
  e.trace = [&](const std::string& line) {
    if (line.find(" show-did") != std::string::npos) shownAt = Clock::now();
  };
  Figures f;
  {
    folio::Runtime rt(e);
    folio::defineBook(rt, pages());
    folio::loadMain(rt);
    auto frame = [&] { e.advanceTo(engine::frameTime(e.frameIndex() + 1)); };
    auto settle = [&] {
      const auto t = Clock::now();
      const engine::Micros until = e.now() + static_cast<engine::Micros>(s.gapMs * 1000);
      while (e.now() < until) frame();
      const double left = s.gapMs - msSince(t);
      if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(left));
    };
    e.advanceTo(100'000);
    for (int i = 0; i < 30 && !rt.shownPageNumber(); ++i) frame();
    settle();
    resetPeak();
    Tourist tourist(s.tours);
    auto lib = rt.modules.require<folio::ActionLibrary>("commands/folio/actionCommand");
    for (;;) {
      const int from = rt.shownPageNumber().value_or(0);
      bool jump = false;
      auto door = tourist.next(from, &jump);
      if (!door) break;
      shownAt.reset();
      const auto t0 = Clock::now();
      if (jump) {
        ++f.jumps;
        lib->gotoPage(door->target, "", 0, 0);
      } else if (auto at = tapPoint(rt, *door)) {
        for (int i = 0; i < door->taps; ++i) {
          if (i > 0) e.advanceTo(e.now() + 100'000);
          e.tap(at->first, at->second);
        }
      }
      // Until the new page has had its show (did), at most 5 s of the book's time.
      const engine::Micros limit = e.now() + 5'000'000;
      while (e.now() < limit && (!shownAt || e.scenes().changing() || rt.shownPageNumber() == from))
        frame();
      // The frame that gave the show (did) has drawn it too: that is what a window presents.
      const double ms = msSince(t0);
      const int to = rt.shownPageNumber().value_or(0);
      if (to == from || !shownAt) {
        tourist.failed(from, *door);
        continue;
      }
      if (!jump) f.turns.push_back({from, to, ms});
      settle();
    }
    f.peakMiB = statusMiB("VmHWM");
    f.endMiB = statusMiB("VmRSS");
  }
  h.engine.reset();
  fs::remove_all(docs);
  char row[96];
  std::snprintf(row, sizeof row, "headless, as a %dx%d window, %.0f ms between taps", s.width,
                s.height, s.gapMs);
  printTurns(row, f);
}

// ---- Window -----------------------------------------------------------------------------

// Files of a page's layers: pictures and sounds.
void filesOf(const folio::PageData& p, const std::string& root, std::vector<std::string>& pictures,
             std::vector<std::string>& sounds) {
  for (const folio::LayerFile& f : folio::layerFiles(p))
    if (!f.file->empty())
      (f.kind == folio::LayerFile::Kind::Sound ? sounds : pictures)
          .push_back(root + "/" + folio::assetDir(f.kind) + *f.file);
  std::sort(pictures.begin(), pictures.end());
  pictures.erase(std::unique(pictures.begin(), pictures.end()), pictures.end());
}

// Page 1's files decoded and nothing else, on the threads the window program decodes on:
// pictures on the workers, largest first (the quickest order for a few workers), sounds on the
// main thread.
double pureDecodeOfPageOne(const Settings& s, int workers) {
  std::vector<std::string> pictures, sounds;
  filesOf(*pageData(1), s.assets, pictures, sounds);
  std::stable_sort(pictures.begin(), pictures.end(), [](const auto& a, const auto& b) {
    std::error_code ea, eb;
    return fs::file_size(a, ea) > fs::file_size(b, eb);
  });
  engine::openMixer(true);
  const auto t0 = Clock::now();
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> pool;
  for (int i = 0; i < workers; ++i) {
    pool.emplace_back([&] {
      for (std::size_t k = next++; k < pictures.size(); k = next++)
        engine::decodePicture(pictures[k]);
    });
  }
  for (const auto& f : sounds) {
    double ms = 0;
    engine::decodeSoundFile(f, ms);
  }
  for (auto& t : pool) t.join();
  return msSince(t0);
}

// The window's options as the tour and the start-up take them.
engine::sdl::SdlOptions windowOptions(const Settings& s, const fs::path& docs) {
  setenv("SDL_VIDEODRIVER", s.video.c_str(), 1);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (!s.renderer.empty()) SDL_SetHint(SDL_HINT_RENDER_DRIVER, s.renderer.c_str());
  engine::sdl::SdlOptions o;
  o.resources = s.assets;
  o.documents = docs.string();
  o.width = s.width;
  o.height = s.height;
  o.vsync = false;
  return o;
}

// Start-up to page 1 shown, in ms, along the window program's own start; and where it went.
double windowStartup(const Settings& s) {
  const fs::path docs = fs::temp_directory_path() / ("book-bench-w-" + std::to_string(getpid()));
  fs::create_directories(docs);
  pages();  // the tour's own copy, made before the clock starts
  const auto t0 = Clock::now();
  const engine::sdl::SdlOptions o = windowOptions(s, docs);
  std::optional<Clock::time_point> shownAt;
  double startupMs = 0;
  // Milliseconds from the start at which each step ended.
  std::vector<std::pair<std::string, double>> steps;
  auto stepDone = [&](const std::string& step) { steps.emplace_back(step, msSince(t0)); };
  bool building = false, drawnFirst = false;
  {
    app::WindowBook book;
    app::StartHooks hooks;
    hooks.step = [&](const char* step) { stepDone(step); };
    hooks.backend = [&](engine::Backend& b) {
      b.render = [&, inner = b.render](const engine::Group& stage) {
        if (building && !drawnFirst) stepDone("page 1 built");
        inner(stage);
        if (building && !drawnFirst) {
          drawnFirst = true;
          stepDone("first frame drawn");
        }
      };
    };
    hooks.engine = [&](engine::Engine& e) {
      e.trace = [&](const std::string& line) {
        if (line.rfind("console Application::name:", 0) == 0) stepDone("start routine");
        if (line == "scene views.page01Scene create") building = true;
        if (line.find(" show-did") != std::string::npos) shownAt = Clock::now();
      };
    };
    if (!book.start(o, hooks)) {
      std::fprintf(stderr, "book-bench: no window: %s\n", book.error().c_str());
      std::exit(1);
    }
    engine::Engine& e = book.engine();
    folio::Runtime& rt = book.runtime();
    book.window().run(e, [&] {
      if (shownAt && rt.shownPageNumber() == 1 && !e.scenes().changing()) {
        startupMs = std::chrono::duration<double, std::milli>(*shownAt - t0).count();
        steps.emplace_back("shown", startupMs);
        return false;
      }
      return true;
    });
  }
  fs::remove_all(docs);
  std::printf("window start-up, ms from the start at the end of each step:");
  for (const auto& [step, ms] : steps) std::printf(" %s %.0f;", step.c_str(), ms);
  std::printf("\n");
  return startupMs;
}

// Taps the window as a finger does, from a thread of its own (SDL's queue takes events from
// any thread): the window meets them between its frames, or asleep, as it meets a child's.
class Finger {
 public:
  Finger() : thread_([this] { loop(); }) {}
  ~Finger() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  // Presses and releases window point (x, y) `taps` times from `at` on, 60 ms apart; with no
  // taps, only wakes the window then.
  void tapAt(Clock::time_point at, int x, int y, int taps) {
    std::lock_guard lock(mutex_);
    plan_ = Plan{at, x, y, taps};
    released_.reset();
    wake_.notify_all();
  }
  // When the last release went in, once it has.
  std::optional<Clock::time_point> released() {
    std::lock_guard lock(mutex_);
    return released_;
  }

 private:
  struct Plan {
    Clock::time_point at;
    int x = 0, y = 0, taps = 0;
  };
  static void push(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type != SDL_USEREVENT) {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    SDL_PushEvent(&e);
  }
  void loop() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
      if (!plan_) {
        wake_.wait(lock);
        continue;
      }
      if (wake_.wait_until(lock, plan_->at) != std::cv_status::timeout) continue;
      const Plan p = *plan_;
      plan_.reset();
      lock.unlock();
      if (p.taps == 0) push(SDL_USEREVENT, 0, 0);
      for (int i = 0; i < p.taps; ++i) {
        if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(60));
        push(SDL_MOUSEBUTTONDOWN, p.x, p.y);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (i + 1 == p.taps) {
          // Told before the window can take it, and before the next plan is made.
          std::lock_guard told(mutex_);
          released_ = Clock::now();
        }
        push(SDL_MOUSEBUTTONUP, p.x, p.y);
      }
      lock.lock();
    }
  }
  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<Plan> plan_;
  std::optional<Clock::time_point> released_;
  bool stop_ = false;
  std::thread thread_;
};

// CPU seconds of the process and of the calling thread.
std::pair<double, double> cpuSeconds() {
  auto secs = [](int who) {
    rusage u{};
    getrusage(who, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
  };
  return {secs(RUSAGE_SELF), secs(RUSAGE_THREAD)};
}

// A button of a page whose tap starts a sound at once and leads nowhere.
std::optional<std::pair<int, Door>> soundButton() {
  std::vector<const folio::PageData*> order;
  if (const auto* p = pageData(24)) order.push_back(p);
  for (const auto& p : pages()) order.push_back(&p);
  for (const folio::PageData* page : order) {
    for (const auto& l : page->layers) {
      const auto* b = std::get_if<folio::ButtonLayer>(&l.data);
      if (!b || b->variant != folio::ButtonLayer::Variant::Binding || b->taps != 1) continue;
      bool sounds = false, leaves = false;
      for (const auto& e : page->events) {
        if (e.name != l.name) continue;
        for (const auto& a : e.actions) {
          if (const auto* pa = std::get_if<folio::PlayAudio>(&a); pa && pa->delayMs == 0)
            sounds = true;
          if (std::holds_alternative<folio::GotoPage>(a)) leaves = true;
        }
      }
      if (sounds && !leaves) return std::pair{page->number, Door{b->object, 1, 0}};
    }
  }
  return std::nullopt;
}

// Times at which the mixer finished a mix, written on its thread.
struct MixLog {
  static constexpr std::size_t kSize = 4096;
  std::array<std::atomic<std::int64_t>, kSize> at{};
  std::atomic<std::size_t> count{0};
  static std::int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
  }
  static void SDLCALL postMix(void* self, Uint8*, int) {
    auto* log = static_cast<MixLog*>(self);
    const std::size_t i = log->count.load(std::memory_order_relaxed);
    log->at[i % kSize].store(nowNs(), std::memory_order_relaxed);
    log->count.store(i + 1, std::memory_order_release);
  }
  // The first mix that ended after t, in ns since the clock's epoch; 0 when none has yet.
  std::int64_t firstAfter(std::int64_t t) const {
    const std::size_t n = count.load(std::memory_order_acquire);
    for (std::size_t i = n > kSize ? n - kSize : 0; i < n; ++i)
      if (const std::int64_t v = at[i % kSize].load(std::memory_order_relaxed); v > t) return v;
    return 0;
  }
};

// CPU time per wall second on a page left alone.
struct IdleRow {
  std::string what;
  int page = 0;
  double cpu = 0, mainCpu = 0, seconds = 0;  // % of a core
  std::uint64_t presents = 0;
};

// The next written page after `page` but the cover and page 24; 0 after the last.
int nextWritten(int page) {
  for (const auto& p : pages())
    if (p.number > page && p.number != 1 && p.number != 24 && !p.layers.empty()) return p.number;
  return 0;
}

// The tour in the window, then CPU on still pages and on the cover, then touch to sound.
void windowTour(const Settings& s) {
  const fs::path docs = fs::temp_directory_path() / ("book-bench-w-" + std::to_string(getpid()));
  fs::create_directories(docs);
  const engine::sdl::SdlOptions o = windowOptions(s, docs);
  std::optional<Clock::time_point> shownAt;
  std::optional<std::int64_t> playedAt;  // ns, of the last sound started
  // A page that enters by a transition of its own is whole only at the transition's end: its
  // turn counts to the first whole frame of the transition, or to what its end came later than
  // planned, whichever is longer.
  std::optional<Clock::time_point> enteredAt, wholeAfterEnter;
  double fadeMs = 0;
  Figures f;
  std::vector<double> touchToSound;
  // Page 24 (its buttons swing), the first page on which nothing moves, the cover.
  std::vector<IdleRow> idle = {{"page 24", 24},
                               s.stillPage > 0
                                   ? IdleRow{"page " + std::to_string(s.stillPage), s.stillPage}
                                   : IdleRow{"", nextWritten(1)},
                               {"the cover", 1}};
  std::size_t idleAt = 0;
  std::string name;
  {
    app::WindowBook book;
    app::StartHooks hooks;
    hooks.engine = [&](engine::Engine& e) {
      e.trace = [&](const std::string& line) {
        // A page that comes without an effect is on the screen from its show (will) on, on top
        // of the page it leaves; its show (did) follows a frame later. One that fades in is
        // whole at its show (did).
        const bool shows = line.find(" show-did") != std::string::npos ||
                           (fadeMs == 0 && line.find(" show-will") != std::string::npos);
        if (shows && !shownAt) shownAt = Clock::now();
        if (line.rfind("audio play ", 0) == 0) playedAt = MixLog::nowNs();
        if (line.rfind("enter ", 0) == 0) {
          enteredAt = Clock::now();
          fadeMs = effectMs(line);
        }
      };
    };
    if (!book.start(o, hooks)) {
      std::fprintf(stderr, "book-bench: no window: %s\n", book.error().c_str());
      std::exit(1);
    }
    engine::sdl::SdlApp& window = book.window();
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(SDL_GetRenderer(window.window()), &info);
    char row[160];
    std::snprintf(row, sizeof row, "window on %s, %s renderer, %dx%d, %.0f ms between taps",
                  SDL_GetCurrentVideoDriver(), info.name, s.width, s.height, s.gapMs);
    name = row;
    static MixLog mixes;
    Mix_SetPostMix(MixLog::postMix, &mixes);
    engine::Engine& e = book.engine();
    folio::Runtime& rt = book.runtime();
    Tourist tourist(s.tours);
    Finger finger;
    auto lib = rt.modules.require<folio::ActionLibrary>("commands/folio/actionCommand");
    enum class Phase { Start, Planned, Turning, Idle, Sound, Done } phase = Phase::Start;
    Clock::time_point phaseAt = Clock::now(), planAt;
    int from = 0, to = 0, soundTapsLeft = 0;
    bool tapPending = false, firstSoundTap = true;
    std::optional<Door> door;
    bool jump = false;
    // The turn's end: the first present at or after the new page is shown, or the last one
    // before it when the show changed nothing on the screen.
    std::optional<Clock::time_point> lastPresent, turnEnd;
    bool presentedSinceShow = false;
    std::pair<double, double> cpuAt;
    std::uint64_t presentsAt = 0;
    auto windowPoint = [&](double cx, double cy) {
      int w = 0, h = 0;
      SDL_GetWindowSize(window.window(), &w, &h);
      return std::pair{static_cast<int>(cx * w / 2048), static_cast<int>(cy * h / 1536)};
    };
    // Every picture of the stage drawn, none waiting for its texture; sharp: none a smaller
    // copy standing in either.
    auto drawnAll = [&](bool sharp) {
      for (const engine::DrawItem& i : engine::drawList(e.stage()))
        if (i.picture && (!i.picture->texture || (sharp && i.picture->standIn))) return false;
      return true;
    };
    auto whole = [&] { return drawnAll(false); };
    auto sharp = [&] { return drawnAll(true); };
    // The last turn still showing smaller copies, and when its tap counts from.
    std::optional<std::size_t> sharpening;
    Clock::time_point sharpFrom;
    window.presented = [&] {
      if (sharpening && sharp()) {
        f.turns[*sharpening].sharpMs =
            std::chrono::duration<double, std::milli>(Clock::now() - sharpFrom).count();
        sharpening.reset();
      }
      if (phase != Phase::Turning || !whole()) return;
      lastPresent = Clock::now();
      if (enteredAt && !wholeAfterEnter) wholeAfterEnter = lastPresent;
      if (shownAt && !turnEnd) turnEnd = lastPresent;
      presentedSinceShow = shownAt.has_value();
    };
    auto plan = [&] {
      from = rt.shownPageNumber().value_or(0);
      door = tourist.next(from, &jump);
      planAt = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                  std::chrono::duration<double, std::milli>(s.gapMs));
      if (!door) return false;
      shownAt.reset();
      turnEnd.reset();
      lastPresent.reset();
      enteredAt.reset();
      wholeAfterEnter.reset();
      fadeMs = 0;
      presentedSinceShow = false;
      if (jump) {
        finger.tapAt(planAt, 0, 0, 0);  // wakes the window for the jump
      } else if (auto at = tapPoint(rt, *door)) {
        const auto [x, y] = windowPoint(at->first, at->second);
        finger.tapAt(planAt, x, y, door->taps);
      }
      phase = Phase::Planned;
      return true;
    };
    auto settled = [&](int page) {
      return rt.shownPageNumber() == page && !e.scenes().changing() && !e.pictures().loading();
    };
    window.run(e, [&] {
      const double inPhase = msSince(phaseAt);
      switch (phase) {
        case Phase::Start:
          if (shownAt && rt.shownPageNumber() == 1 && !e.scenes().changing()) {
            resetPeak();
            plan();
          }
          return true;
        case Phase::Planned:
          if (jump && Clock::now() >= planAt) {
            ++f.jumps;
            lib->gotoPage(door->target, "", 0, 0);
          }
          if ((jump && Clock::now() >= planAt) || (!jump && finger.released())) {
            sharpening.reset();  // not sharp before the next tap
            phase = Phase::Turning;
            phaseAt = Clock::now();
          } else if (Clock::now() > planAt + std::chrono::seconds(2)) {
            tourist.failed(from, *door);  // nothing to tap
            plan();
          }
          return true;
        case Phase::Turning: {
          const bool arrived = shownAt && !e.scenes().changing() && rt.shownPageNumber() != from;
          if (arrived && !turnEnd && !presentedSinceShow && lastPresent && *lastPresent < *shownAt)
            turnEnd = lastPresent;
          if (!(arrived && turnEnd) && inPhase < 5000) return true;
          if (arrived && turnEnd && !jump) {
            to = rt.shownPageNumber().value_or(0);
            const auto released = finger.released();
            auto since = [&](Clock::time_point t) {
              return std::chrono::duration<double, std::milli>(t - *released).count();
            };
            // A page that turns a while after the tap, by design, is timed from then.
            double ms = since(*turnEnd) - door->delayMs;
            if (fadeMs > 0 && wholeAfterEnter) ms = std::max(since(*wholeAfterEnter), ms - fadeMs);
            if (fadeMs > 0 || door->delayMs > 0) ++f.designed;
            f.turns.push_back({from, to, ms});
            if (!sharp()) {
              f.turns.back().sharpMs = std::numeric_limits<double>::infinity();
              sharpening = f.turns.size() - 1;
              sharpFrom = *released + std::chrono::duration_cast<Clock::duration>(
                                          std::chrono::duration<double, std::milli>(door->delayMs));
            }
          }
          if (!arrived) tourist.failed(from, *door);
          if (plan()) return true;
          f.peakMiB = statusMiB("VmHWM");
          f.endMiB = statusMiB("VmRSS");
          lib->gotoPage(idle[0].page, "", 0, 0);
          phase = Phase::Idle;
          phaseAt = Clock::now();
          return true;
        }
        case Phase::Idle: {
          IdleRow& r = idle[idleAt];
          // A while after everything of the page is in, then the measure.
          if (!settled(r.page) || inPhase < 1500) {
            if (!settled(r.page)) phaseAt = Clock::now();
            presentsAt = 0;
            return true;
          }
          if (r.what.empty()) {
            // Looking for a page on which nothing moves once it is shown.
            if (const auto w = e.nextWork(); w && *w <= e.now()) {
              r.page = nextWritten(r.page);
              if (r.page == 0) idle.erase(idle.begin() + static_cast<long>(idleAt));
              lib->gotoPage(idle[idleAt].page, "", 0, 0);
              phaseAt = Clock::now();
              return true;
            }
            r.what = "page " + std::to_string(r.page) + " (nothing moves)";
          }
          if (presentsAt == 0) {
            cpuAt = cpuSeconds();
            presentsAt = window.presents() + 1;
            phaseAt = Clock::now() - std::chrono::milliseconds(1500);
            return true;
          }
          if (inPhase < 1500 + s.idleSeconds * 1000) return true;
          const auto [all, main] = cpuSeconds();
          const double wall = (inPhase - 1500) / 1000;
          r.cpu = 100 * (all - cpuAt.first) / wall;
          r.mainCpu = 100 * (main - cpuAt.second) / wall;
          r.presents = window.presents() + 1 - presentsAt;
          r.seconds = wall;
          phaseAt = Clock::now();
          if (++idleAt < idle.size()) {
            lib->gotoPage(idle[idleAt].page, "", 0, 0);
            return true;
          }
          const auto button = soundButton();
          if (!button) return false;
          lib->gotoPage(button->first, "", 0, 0);
          door = button->second;
          to = button->first;
          soundTapsLeft = s.soundTaps + 1;  // the first decodes the sound
          phase = Phase::Sound;
          return true;
        }
        case Phase::Sound: {
          if (!settled(to) || inPhase < 500) return true;
          if (tapPending) {
            // The first sound started after the release, and the first mix that ended after it.
            bool done = inPhase > 3500;
            const auto released = finger.released();
            if (released && playedAt) {
              const std::int64_t rel =
                  std::chrono::duration_cast<std::chrono::nanoseconds>(released->time_since_epoch())
                      .count();
              const std::int64_t mixed = *playedAt >= rel ? mixes.firstAfter(*playedAt) : 0;
              if (mixed != 0) {
                if (!firstSoundTap) touchToSound.push_back(static_cast<double>(mixed - rel) / 1e6);
                done = true;
              }
            }
            if (!done) return true;
            tapPending = false;
            firstSoundTap = false;  // it decoded the sound
          }
          if (soundTapsLeft-- <= 0) return false;
          auto at = tapPoint(rt, *door);
          if (!at) return false;
          const auto [x, y] = windowPoint(at->first, at->second);
          // Taps well apart, each at another point of the frame.
          finger.tapAt(Clock::now() + std::chrono::milliseconds(400 + std::rand() % 97), x, y, 1);
          playedAt.reset();
          tapPending = true;
          phaseAt = Clock::now() - std::chrono::milliseconds(500);
          return true;
        }
        case Phase::Done:
          return false;
      }
      return false;
    });
    Mix_SetPostMix(nullptr, nullptr);
  }
  fs::remove_all(docs);
  printTurns(name, f);
  for (const IdleRow& r : idle)
    std::printf(
        "  idle CPU on %s: %.1f %% of a core (main thread %.1f %%), %llu frames presented in "
        "%.1f s\n",
        r.what.c_str(), r.cpu, r.mainCpu, static_cast<unsigned long long>(r.presents), r.seconds);
  std::sort(touchToSound.begin(), touchToSound.end());
  if (!touchToSound.empty())
    std::printf(
        "  touch to first samples mixed (release to the end of the first mix of its sound): median "
        "%.1f ms, p95 %.1f ms, best %.1f ms (%zu taps)\n",
        percentile(touchToSound, 0.5), percentile(touchToSound, 0.95), touchToSound.front(),
        touchToSound.size());
  else
    std::printf("  touch to first samples mixed: no sound started by a tap\n");
}

// A value computed in a process of its own.
double inChildValue(const std::function<double()>& fn) {
  int fds[2];
  if (pipe(fds) != 0) return 0;
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const double v = fn();
    std::fflush(stdout);
    _exit(write(fds[1], &v, sizeof v) == sizeof v ? 0 : 1);
  }
  close(fds[1]);
  double v = 0;
  if (read(fds[0], &v, sizeof v) != sizeof v) v = 0;
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return v;
}

// Both vary from run to run on a shared machine: they are taken in turn, and their medians
// are compared.
void startup(const Settings& s) {
  const engine::sdl::SdlOptions o;
  std::vector<double> decodes, ups;
  for (int i = 0; i < std::max(1, s.startupRuns); ++i) {
    decodes.push_back(inChildValue([&] { return pureDecodeOfPageOne(s, o.decodeThreads); }));
    ups.push_back(inChildValue([&] { return windowStartup(s); }));
  }
  std::sort(decodes.begin(), decodes.end());
  std::sort(ups.begin(), ups.end());
  const double up = ups[ups.size() / 2], decode = decodes[decodes.size() / 2];
  std::printf(
      "window start-up to page 1 shown %.0f ms (%.0f to %.0f), pure decode of page 1's files "
      "%.0f ms (%.0f to %.0f), medians of %zu runs: %.2f\n",
      up, ups.front(), ups.back(), decode, decodes.front(), decodes.back(), ups.size(),
      decode > 0 ? up / decode : 0);
}

void inChild(const std::function<void()>& fn) {
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    fn();
    std::fflush(stdout);
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
}

enum class Parsed { Run, Help, Version, Bad };

// Bad with a message on standard error when the options are not understood.
Parsed parse(int argc, char** argv, Settings& s) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") return Parsed::Help;
    if (a == "--version") return Parsed::Version;
    if (a == "--matrix") {
      s.matrix = true;
      continue;
    }
    static const std::set<std::string> valued = {
        "--assets",   "--gap-ms",      "--tours",        "--startup-runs", "--only",      "--video",
        "--renderer", "--window-size", "--idle-seconds", "--sound-taps",   "--still-page"};
    if (!valued.count(a)) {
      std::fprintf(stderr, "book-bench: unknown option '%s'\n", a.c_str());
      return Parsed::Bad;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "book-bench: %s needs a value\n", a.c_str());
      return Parsed::Bad;
    }
    const std::string v = argv[++i];
    auto bad = [&](const std::string& wanted) {
      std::fprintf(stderr, "book-bench: %s\n", app::refusal(a, v, wanted).c_str());
      return Parsed::Bad;
    };
    // A whole number within [min, max] into `into`, else the refusal.
    auto whole = [&](int& into, int min, int max) {
      const auto n = app::parseWhole(v, min, max);
      if (n) into = static_cast<int>(*n);
      return n.has_value();
    };
    const auto number = [&](double min, double max) { return app::parseNumber(v, min, max); };
    if (a == "--assets") {
      s.assets = v;
    } else if (a == "--video") {
      s.video = v;
    } else if (a == "--only") {
      if (v != "headless" && v != "window" && v != "startup") return bad("headless|window|startup");
      s.only = v;
    } else if (a == "--renderer") {
      if (v != "opengl" && v != "software") return bad("opengl|software");
      s.renderer = v;
    } else if (a == "--window-size") {
      const auto size = app::parseSize(v, 48, 8192);
      if (!size || size->width < 64) return bad("WxH, from 64x48 to 8192x8192");
      s.width = size->width;
      s.height = size->height;
    } else if (a == "--gap-ms") {
      const auto n = number(0, 600'000);
      if (!n) return bad("a time in ms from 0 to 600000");
      s.gapMs = *n;
    } else if (a == "--idle-seconds") {
      const auto n = number(0.1, 3600);
      if (!n) return bad("a number of seconds from 0.1 to 3600");
      s.idleSeconds = *n;
    } else if (a == "--tours") {
      if (!whole(s.tours, 1, 1000)) return bad("a number from 1 to 1000");
    } else if (a == "--startup-runs") {
      if (!whole(s.startupRuns, 1, 1000)) return bad("a number from 1 to 1000");
    } else if (a == "--sound-taps") {
      if (!whole(s.soundTaps, 0, 1000)) return bad("a number from 0 to 1000");
    } else if (a == "--still-page") {
      if (!whole(s.stillPage, 1, folio::kPageCount)) return bad("a page from 1 to 58");
    }
  }
  return Parsed::Run;
}

void run(const Settings& s) {
  std::printf("book-bench on %s, %.0f ms between taps\n", s.assets.c_str(), s.gapMs);
  std::fflush(stdout);
  if (s.only.empty() || s.only == "startup") startup(s);
  if (s.only.empty() || s.only == "headless") inChild([&] { headlessTour(s); });
  if (s.only.empty() || s.only == "window") inChild([&] { windowTour(s); });
}

// Every window row on X and the headless rows, one process each; the sizes and gaps alternate
// so that the machine's noise falls on all of them alike.
void matrix(Settings s) {
  if (!std::getenv("DISPLAY")) {
    std::fprintf(stderr,
                 "book-bench: --matrix runs on X: set DISPLAY (Xvfb :1 -screen 0 "
                 "2048x1536x24 gives one)\n");
    std::exit(1);
  }
  s.video = "x11";
  for (double gap : {2000.0, 500.0}) {
    s.gapMs = gap;
    s.width = 1024;
    s.height = 768;
    inChild([&] { headlessTour(s); });
    for (const char* renderer : {"opengl", "software"}) {
      for (const auto& [w, h] : {std::pair{1024, 768}, std::pair{2048, 1536}}) {
        s.renderer = renderer;
        s.width = w;
        s.height = h;
        inChild([&] { windowTour(s); });
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  Settings s;
  switch (parse(argc, argv, s)) {
    case Parsed::Help:
      std::fputs(kUsage, stdout);
      std::fputs(kHelp, stdout);
      return 0;
    case Parsed::Version:
      std::printf("%s\n", app::versionLine("book-bench").c_str());
      return 0;
    case Parsed::Bad:
      std::fputs(kUsage, stderr);
      return 2;
    case Parsed::Run:
      break;
  }
  if (!fs::is_directory(s.assets + "/assets/images")) {
    std::fprintf(stderr,
                 "book-bench: no assets in %s (cmake --build build --target real-assets makes "
                 "them)\n",
                 s.assets.c_str());
    return 1;
  }
  if (s.matrix)
    matrix(s);
  else
    run(s);
  return 0;
}
