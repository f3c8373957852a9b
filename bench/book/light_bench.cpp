// The book on pictures and sounds of the real kind: a tour of every page by taps, as a child
// would make it, with 2 s of wall time on each page before the next tap; start-up against the
// pure decoding of page 1; peak memory around the tour; one frame on page 50 in the window.
//
//   book-bench [--assets DIR] [--gap-ms MS] [--tours N] [--startup-runs N]
//              [--only headless|window|startup|frame] [--video DRIVER] [--window-size WxH]
//
// The window runs on SDL's dummy video driver (SDL's software renderer) unless --video names
// another: "x11" on a running X server (Xvfb too) gives SDL's OpenGL renderer.
// Each part runs in a process of its own, so that one part's memory is not another's.
#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/window_book.h"
#include "book/book.h"
#include "engine/headless/headless.h"
#include "engine/sdl/sdl_app.h"
#include "engine/sound_file.h"
#include "folio/actions/action_library.h"
#include "folio/book_setup.h"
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
  int windowW = 1024, windowH = 768;
};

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
        if (const auto* g = std::get_if<folio::GotoPage>(&a); g && g->page != page.number)
          d.target = g->page;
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
};

struct Figures {
  std::vector<Turn> turns;
  int jumps = 0;  // pages no tap led to, reached by gotoPage
  double peakMiB = 0, endMiB = 0;
};

void printTurns(const char* backend, const Figures& f, int tours) {
  std::vector<Turn> sorted = f.turns;
  std::sort(sorted.begin(), sorted.end(), [](const Turn& a, const Turn& b) { return a.ms < b.ms; });
  const int over = static_cast<int>(std::count_if(
      sorted.begin(), sorted.end(), [](const Turn& t) { return t.ms > 1000.0 / 60; }));
  if (sorted.empty()) {
    std::printf("%s: no turns\n", backend);
    return;
  }
  const Turn& worst = sorted.back();
  std::printf(
      "%s tour x%d: %zu turns by taps (%d jumps), turn median %.2f ms, worst %.2f ms (%d -> %d), "
      "%d over one frame; peak RSS %.0f MiB, at the end %.0f MiB\n",
      backend, tours, sorted.size(), f.jumps, sorted[sorted.size() / 2].ms, worst.ms, worst.from,
      worst.to, over, f.peakMiB, f.endMiB);
  std::printf("  slowest:");
  for (std::size_t i = 0; i < 6 && i < sorted.size(); ++i) {
    const Turn& t = sorted[sorted.size() - 1 - i];
    std::printf(" %d->%d %.1f ms;", t.from, t.to, t.ms);
  }
  std::printf("\n");
}

// Where to tap for a door, or nothing when its object is not there.
std::optional<std::pair<double, double>> tapPoint(folio::Runtime& rt, const Door& d) {
  folio::PageUI* ui = rt.shownPage();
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
  e.pictures().setOutputScale(window.width / 2048.0);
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
      const int to = rt.shownPageNumber().value_or(0);
      if (to == from || !shownAt) {
        tourist.failed(from, *door);
        continue;
      }
      if (!jump)
        f.turns.push_back(
            {from, to, std::chrono::duration<double, std::milli>(*shownAt - t0).count()});
      settle();
    }
    f.peakMiB = statusMiB("VmHWM");
    f.endMiB = statusMiB("VmRSS");
  }
  h.engine.reset();
  fs::remove_all(docs);
  printTurns("headless", f, s.tours);
}

// ---- Window -----------------------------------------------------------------------------

// Files of a page's layers: pictures and sounds.
void filesOf(const folio::PageData& p, const std::string& root, std::vector<std::string>& pictures,
             std::vector<std::string>& sounds) {
  for (const auto& l : p.layers) {
    if (auto* i = std::get_if<folio::ImageLayer>(&l.data))
      pictures.push_back(root + "/assets/images/" + i->file);
    if (auto* b = std::get_if<folio::ButtonLayer>(&l.data)) {
      if (!b->image.file.empty()) pictures.push_back(root + "/assets/images/" + b->image.file);
      if (!b->pressedFile.empty()) pictures.push_back(root + "/assets/images/" + b->pressedFile);
    }
    if (auto* sp = std::get_if<folio::SpriteLayer>(&l.data))
      pictures.push_back(root + "/assets/sprites/" + sp->sheet);
    if (auto* so = std::get_if<folio::SoundLayer>(&l.data))
      sounds.push_back(root + "/assets/audios/" + so->file);
  }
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

// Start-up to page 1 shown, in ms, along the window program's own start; with `tour`, also the
// tour and page 50, else where the start-up went.
double windowRun(const Settings& s, bool tour) {
  setenv("SDL_VIDEODRIVER", s.video.c_str(), 1);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const fs::path docs = fs::temp_directory_path() / ("book-bench-w-" + std::to_string(getpid()));
  fs::create_directories(docs);
  pages();  // the tour's own copy, made before the clock starts
  const auto t0 = Clock::now();
  engine::sdl::SdlOptions o;
  o.resources = s.assets;
  o.documents = docs.string();
  o.vsync = false;
  o.width = s.windowW;
  o.height = s.windowH;
  std::optional<Clock::time_point> shownAt;
  double startupMs = 0;
  Figures f;
  std::vector<double> frames50;
  Figures withDrawing, longestFrames;
  // Milliseconds from the start at which each step ended.
  std::vector<std::pair<std::string, double>> steps;
  auto stepDone = [&](const std::string& step) {
    if (!tour) steps.emplace_back(step, msSince(t0));
  };
  bool building = false, drawnFirst = false;
  {
    app::WindowBook book;
    app::StartHooks hooks;
    hooks.step = [&](const char* step) { stepDone(step); };
    Clock::time_point frameStart = Clock::now();
    std::vector<double>* frameLog = nullptr;
    std::vector<double>* drawLog = nullptr;
    hooks.backend = [&](engine::Backend& b) {
      b.render = [&, inner = b.render](const engine::Group& stage) {
        const auto drawStart = Clock::now();
        if (building && !drawnFirst) stepDone("page 1 built");
        inner(stage);
        if (building && !drawnFirst) {
          drawnFirst = true;
          stepDone("first frame drawn");
        }
        if (frameLog) frameLog->push_back(msSince(frameStart));
        if (drawLog) drawLog->push_back(msSince(drawStart));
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
    engine::sdl::SdlApp& window = book.window();
    if (tour) {
      SDL_RendererInfo info;
      if (SDL_GetRendererInfo(SDL_GetRenderer(window.window()), &info) == 0)
        std::printf("window on SDL's %s video driver, %s renderer\n", SDL_GetCurrentVideoDriver(),
                    info.name);
    }
    engine::Engine& e = book.engine();
    folio::Runtime& rt = book.runtime();
    Tourist tourist(s.tours);
    auto lib = rt.modules.require<folio::ActionLibrary>("commands/folio/actionCommand");
    enum class Phase { Start, Settle, Turning, Page50, Done } phase = Phase::Start;
    Clock::time_point phaseAt = Clock::now();
    int from = 0;
    std::optional<Door> door;
    bool jump = false;
    Clock::time_point tappedAt;
    std::vector<double> turnFrames, turnDraws;
    window.run(e, [&] {
      frameStart = Clock::now();
      switch (phase) {
        case Phase::Start:
          if (shownAt && rt.shownPageNumber() == 1 && !e.scenes().changing()) {
            startupMs = std::chrono::duration<double, std::milli>(*shownAt - t0).count();
            steps.emplace_back("shown", startupMs);
            if (!tour) return false;
            if (s.only == "frame") {
              lib->gotoPage(50, "", 0, 0);
              phase = Phase::Page50;
              phaseAt = Clock::now();
              return true;
            }
            phase = Phase::Settle;
            phaseAt = Clock::now();
            resetPeak();
          }
          return true;
        case Phase::Settle: {
          if (msSince(phaseAt) < s.gapMs) return true;
          from = rt.shownPageNumber().value_or(0);
          door = tourist.next(from, &jump);
          if (!door) {
            f.peakMiB = statusMiB("VmHWM");
            f.endMiB = statusMiB("VmRSS");
            lib->gotoPage(50, "", 0, 0);
            phase = Phase::Page50;
            phaseAt = Clock::now();
            return true;
          }
          shownAt.reset();
          turnFrames.clear();
          turnDraws.clear();
          frameLog = &turnFrames;
          drawLog = &turnDraws;
          tappedAt = Clock::now();
          if (jump) {
            ++f.jumps;
            lib->gotoPage(door->target, "", 0, 0);
          } else if (auto at = tapPoint(rt, *door)) {
            // A series of taps comes within a frame here; the book counts them by time.
            for (int i = 0; i < door->taps; ++i) e.tap(at->first, at->second);
          }
          phase = Phase::Turning;
          return true;
        }
        case Phase::Turning: {
          const bool arrived = shownAt && !e.scenes().changing() && rt.shownPageNumber() != from;
          if (!arrived && msSince(tappedAt) < 5000) return true;
          frameLog = nullptr;
          drawLog = nullptr;
          if (arrived && !jump) {
            // The main thread's work from the tap to the frame that showed the page, without
            // and with drawing the frames (the software renderer's own, page by page).
            double busy = 0, drawing = 0, longest = 0;
            for (double ms : turnFrames) busy += ms;
            for (double ms : turnDraws) drawing += ms;
            for (double ms : turnFrames) longest = std::max(longest, ms);
            f.turns.push_back({from, rt.shownPageNumber().value_or(0), busy - drawing});
            withDrawing.turns.push_back({from, rt.shownPageNumber().value_or(0), busy});
            longestFrames.turns.push_back({from, rt.shownPageNumber().value_or(0), longest});
          }
          if (!arrived) tourist.failed(from, *door);
          phase = Phase::Settle;
          phaseAt = Clock::now();
          return true;
        }
        case Phase::Page50:
          if (msSince(phaseAt) < s.gapMs) return true;
          if (!frameLog) frameLog = &frames50;
          if (frames50.size() < 120) return true;
          frameLog = nullptr;
          phase = Phase::Done;
          return false;
        case Phase::Done:
          return false;
      }
      return false;
    });
  }
  fs::remove_all(docs);
  if (!tour) {
    std::printf("window start-up, ms from the start at the end of each step:");
    for (const auto& [step, ms] : steps) std::printf(" %s %.0f;", step.c_str(), ms);
    std::printf("\n");
    return startupMs;
  }
  printTurns("window (turn without drawing)", f, s.tours);
  withDrawing.peakMiB = longestFrames.peakMiB = f.peakMiB;
  withDrawing.endMiB = longestFrames.endMiB = f.endMiB;
  printTurns("window (turn with drawing)", withDrawing, s.tours);
  printTurns("window (longest frame of a turn)", longestFrames, s.tours);
  std::sort(frames50.begin(), frames50.end());
  if (!frames50.empty())
    std::printf("window frame on page 50: main thread median %.2f ms, worst %.2f ms (%zu frames)\n",
                frames50[frames50.size() / 2], frames50.back(), frames50.size());
  return startupMs;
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
    ups.push_back(inChildValue([&] { return windowRun(s, false); }));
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

}  // namespace

int main(int argc, char** argv) {
  Settings s;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i], v = argv[i + 1];
    if (a == "--assets")
      s.assets = v;
    else if (a == "--gap-ms")
      s.gapMs = std::stod(v);
    else if (a == "--tours")
      s.tours = std::stoi(v);
    else if (a == "--startup-runs")
      s.startupRuns = std::stoi(v);
    else if (a == "--only")
      s.only = v;
    else if (a == "--video")
      s.video = v;
    else if (a == "--window-size" && std::sscanf(v.c_str(), "%dx%d", &s.windowW, &s.windowH) == 2)
      continue;
    else {
      std::fprintf(stderr,
                   "usage: book-bench [--assets DIR] [--gap-ms MS] [--tours N] [--startup-runs N] "
                   "[--only headless|window|startup|frame] [--video DRIVER] [--window-size WxH]\n");
      return 2;
    }
  }
  if (!fs::is_directory(s.assets + "/assets/images")) {
    std::fprintf(stderr,
                 "book-bench: no assets in %s (cmake --build build --target real-assets makes "
                 "them)\n",
                 s.assets.c_str());
    return 1;
  }
  std::printf("book-bench on %s, %.0f ms between taps\n", s.assets.c_str(), s.gapMs);
  if (s.only.empty() || s.only == "startup") startup(s);
  if (s.only.empty() || s.only == "headless") inChild([&] { headlessTour(s); });
  if (s.only.empty() || s.only == "window" || s.only == "frame")
    inChild([&] { windowRun(s, true); });
  return 0;
}
