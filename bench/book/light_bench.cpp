// The book on pictures and sounds of the real kind, as a child meets it: a tour of every page
// by taps, each timed from the release of the tap to the first frame presented after the new
// page's show (did), and to the first in which its pictures are drawn at their own resolution;
// the CPU a still page and the cover take; touch to the first samples of the sound a tap
// starts; start-up against the pure decoding of page 1.
//
// The window rows run on an X server, DISPLAY's or with --xvfb an Xvfb of the bench's own, and
// their taps go through it (XTest), as a pointer's do. --renderer software gives SDL's own
// renderer, else SDL chooses (OpenGL where there is one). --cores N pins the whole process to N
// CPUs. --matrix runs both renderers at 1024 x 768 and 2048 x 1536, 2 s and 0.5 s between taps,
// and the headless tour at both. Each part runs in a process of its own, so that one part's
// memory is not another's.
#include <SDL.h>
#include <SDL_mixer.h>
#include <pthread.h>
#include <sched.h>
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

#include "app/window_book.h"
#include "bench/book/x_display.h"
#include "book/book.h"
#include "common/command_line.h"
#include "common/exit_status.h"
#include "engine/base/cores.h"
#include "engine/base/format.h"
#include "engine/codecs/codecs.h"
#include "engine/draw/draw_list.h"
#include "engine/draw/pixel_rect.h"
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
  std::string renderer;  // SDL's choice when empty
  int width = 1024, height = 768;
  double idleSeconds = 3;
  int soundTaps = 15;
  int stillPage = 0;  // 0: the first on which nothing moves
  bool matrix = false;
  bool xvfb = false;
  int cores = 0;  // 0: every CPU the process was given
};

const char* const kUsage =
    "usage: book-bench [--assets DIR] [--gap-ms MS] [--tours N] [--startup-runs N]\n"
    "                  [--only headless|window|startup] [--xvfb] [--cores N]\n"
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
    "  --renderer NAME       the window's renderer: opengl or software (default: SDL's choice)\n"
    "  --window-size WxH     the window's size in pixels (default: 1024x768)\n"
    "  --idle-seconds S      how long each still page is left alone (default: 3)\n"
    "  --sound-taps N        taps timed from touch to the first samples mixed (default: 15)\n"
    "  --still-page N        the page on which nothing moves (default: the first such page)\n"
    "  --xvfb                run the window and start-up rows on an Xvfb of the bench's own,\n"
    "                        stopped at the end (it is not pinned); else on DISPLAY's server,\n"
    "                        their taps sent through it\n"
    "  --cores N             the whole process, every thread of it, on N of the CPUs it may use\n"
    "  --matrix              both renderers at 1024x768 and 2048x1536, 2000 and 500 ms\n"
    "                        between taps, and the headless tour at both\n"
    "  -h, --help            print this help\n"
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
  // Headless: to the end of the frame of the new page's show (did). The window: seen, to the
  // end of the first present after it (for a page that enters by a transition, after the
  // transition's start).
  double ms = 0;
  // The window's only. To the end of the first present in which every picture is drawn at its
  // own resolution, no smaller copy standing in (ms when the first was); infinite when the next
  // tap came first.
  double sharpMs = 0;
  bool smallerCopies = false;  // smaller copies stood in at first
  // When the book began the change (enter), built the page and showed it (show-will), ended
  // the change (show-did), from the tap; how long the seen frame took to draw and to present;
  // the CPU of the main thread and of the whole process from the tap to the seen present.
  double enterMs = 0, willMs = 0, didMs = 0, drawMs = 0, presentMs = 0;
  double mainCpuMs = 0, allCpuMs = 0;
  double mainReadyMs = 0;    // of it, the main thread ready to run but waiting for a core
  bool wholeScreen = false;  // the seen frame presented the whole window, not its changed parts
  // The frame after show-did presented nothing, having nothing new: timed to its end.
  bool quietDidFrame = false;
  bool fades = false;  // entered by a transition: timed to its first frame
};

struct Figures {
  std::vector<Turn> turns;
  int jumps = 0;     // pages no tap led to, reached by gotoPage
  int designed = 0;  // turns that wait by the page's design, timed from the end of the wait
  double peakMiB = 0, endMiB = 0;
};

double percentile(const std::vector<double>& sorted, double q) {
  if (sorted.empty()) return 0;
  const auto i = static_cast<std::size_t>(std::ceil(q * static_cast<double>(sorted.size())));
  return sorted[std::min(sorted.size() - 1, i == 0 ? 0 : i - 1)];
}

// The load average of the machine over 1, 5 and 15 minutes.
std::array<double, 3> loads() {
  std::ifstream in("/proc/loadavg");
  std::array<double, 3> l{};
  in >> l[0] >> l[1] >> l[2];
  return l;
}

// As uptime shows it.
std::string loadAverage() {
  const auto [a, b, c] = loads();
  char text[64];
  std::snprintf(text, sizeof text, "%.2f, %.2f, %.2f", a, b, c);
  return text;
}

// What the bench is doing, on standard error: a run takes minutes, and standard output is
// the report alone.
void tell(const std::string& what) {
  std::fprintf(stderr, "book-bench: %s\n", what.c_str());
}

// A part's row: its window's size and the time between its taps.
std::string rowOf(const Settings& s) {
  return std::to_string(s.width) + "x" + std::to_string(s.height) + ", " +
         command_line::plainNumber(s.gapMs) + " ms between taps";
}

// "1 jump", "4 jumps".
std::string counted(long long n, const std::string& noun) {
  return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

std::string msText(double ms) {
  if (!std::isfinite(ms)) return "not before the next tap";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f ms", ms);
  return text;
}

constexpr double kFrameMs = 1000.0 / 60;

void printTurns(const std::string& row, const Figures& f, bool window) {
  if (f.turns.empty()) {
    std::printf("%s: no turns\n", row.c_str());
    return;
  }
  auto by = [&](auto key) {
    std::vector<Turn> sorted = f.turns;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const Turn& a, const Turn& b) { return key(a) < key(b); });
    return sorted;
  };
  auto stats = [&](const std::vector<Turn>& sorted, auto key) {
    std::vector<double> v;
    for (const Turn& t : sorted) v.push_back(key(t));
    const Turn& worst = sorted.back();
    const auto over = std::count_if(v.begin(), v.end(), [](double x) { return x > kFrameMs; });
    std::printf("median %s, p95 %s, worst %s (%d -> %d), %ld of %zu over a frame\n",
                msText(percentile(v, 0.5)).c_str(), msText(percentile(v, 0.95)).c_str(),
                msText(v.back()).c_str(), worst.from, worst.to, static_cast<long>(over), v.size());
  };
  const auto seen = [](const Turn& t) { return t.ms; };
  const auto sharp = [](const Turn& t) { return std::max(t.ms, t.sharpMs); };
  const std::vector<Turn> bySeen = by(seen);
  const long fades =
      std::count_if(f.turns.begin(), f.turns.end(), [](const Turn& t) { return t.fades; });
  std::printf(
      "%s: %s (%s not counted, %d timed from the end of a wait of the page's "
      "design, %ld entering by a transition, timed to its first frame); peak RSS %.0f "
      "MiB, at the end %.0f MiB\n",
      row.c_str(), counted(f.turns.size(), "turn").c_str(), counted(f.jumps, "jump").c_str(),
      f.designed, fades, f.peakMiB, f.endMiB);
  std::printf(window ? "  seen: " : "  to the frame of show-did: ");
  stats(bySeen, seen);
  if (window) {
    const std::vector<Turn> bySharp = by(sharp);
    std::printf("  sharp: ");
    stats(bySharp, sharp);
    const long copies = std::count_if(f.turns.begin(), f.turns.end(),
                                      [](const Turn& t) { return t.smallerCopies; });
    const long never = std::count_if(f.turns.begin(), f.turns.end(),
                                     [](const Turn& t) { return !std::isfinite(t.sharpMs); });
    const long quiet = std::count_if(f.turns.begin(), f.turns.end(),
                                     [](const Turn& t) { return t.quietDidFrame; });
    const long whole =
        std::count_if(f.turns.begin(), f.turns.end(), [](const Turn& t) { return t.wholeScreen; });
    std::printf(
        "  %ld of %zu turns showed smaller copies first, %ld of them not sharp before the "
        "next tap; in %s the frame after show-did had nothing new to present (timed to "
        "its end); %s presented the whole window\n",
        copies, f.turns.size(), never, counted(quiet, "turn").c_str(),
        counted(whole, "seen frame").c_str());
    std::vector<double> draws, presents, ready;
    for (const Turn& t : f.turns) {
      draws.push_back(t.drawMs);
      presents.push_back(t.presentMs);
      ready.push_back(t.mainReadyMs);
    }
    std::sort(draws.begin(), draws.end());
    std::sort(presents.begin(), presents.end());
    std::sort(ready.begin(), ready.end());
    std::printf(
        "  the seen frame: drawing median %.1f, p95 %.1f, worst %.1f ms; present median "
        "%.1f, p95 %.1f, worst %.1f ms\n",
        percentile(draws, 0.5), percentile(draws, 0.95), draws.back(), percentile(presents, 0.5),
        percentile(presents, 0.95), presents.back());
    std::printf(
        "  the main thread ready but waiting for a core, from the tap to the seen present: "
        "median %.1f, p95 %.1f, worst %.1f ms\n",
        percentile(ready, 0.5), percentile(ready, 0.95), ready.back());
    std::printf(
        "  slowest seen (ms from the tap: enter / show-will / show-did / seen; the seen "
        "frame's drawing + present; CPU of the main thread / all threads; the main thread "
        "ready but waiting for a core):\n");
    for (std::size_t i = 0; i < 6 && i < bySeen.size(); ++i) {
      const Turn& t = bySeen[bySeen.size() - 1 - i];
      std::printf(
          "    %d -> %d: %.1f / %.1f / %.1f / %.1f; %.1f + %.1f (%s); CPU %.0f / %.0f; ready "
          "%.0f%s\n",
          t.from, t.to, t.enterMs, t.willMs, t.didMs, t.ms, t.drawMs, t.presentMs,
          t.wholeScreen ? "whole window" : "changed parts", t.mainCpuMs, t.allCpuMs, t.mainReadyMs,
          t.fades ? " (transition)" : "");
    }
    std::printf("  slowest sharp:");
    for (std::size_t i = 0; i < 6 && i < bySharp.size(); ++i) {
      const Turn& t = bySharp[bySharp.size() - 1 - i];
      std::printf(" %d -> %d %s (seen %.1f);", t.from, t.to, msText(sharp(t)).c_str(), t.ms);
    }
    std::printf("\n");
  } else {
    std::printf("  slowest:");
    for (std::size_t i = 0; i < 6 && i < bySeen.size(); ++i) {
      const Turn& t = bySeen[bySeen.size() - 1 - i];
      std::printf(" %d->%d %.1f ms;", t.from, t.to, t.ms);
    }
    std::printf("\n");
  }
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
  // `part` names it in the lines that tell how far it is.
  Tourist(int tours, std::string part) : tours_(tours), toursLeft_(tours), part_(std::move(part)) {
    for (const auto& p : pages()) {
      doors_[p.number] = doorsOf(p);
      if (!p.layers.empty()) ++pagesPerTour_;
    }
    --pagesPerTour_;  // the tour starts on one
  }
  // The next door from `page`, or nothing when the tour is over. Pages no door leads to are
  // jumped to.
  std::optional<Door> next(int page, bool* jump) {
    seen_.insert(page);
    tellProgress();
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
  // Every tenth page reached, and the last.
  void tellProgress() {
    const int total = tours_ * pagesPerTour_;
    const int reached = (tours_ - toursLeft_) * pagesPerTour_ + static_cast<int>(seen_.size()) - 1;
    if (reached <= told_ || (reached % 10 != 0 && reached != total)) return;
    told_ = reached;
    tell(part_ + ": " + std::to_string(reached) + " of " + std::to_string(total) +
         " pages reached");
  }

  std::map<int, std::vector<Door>> doors_;
  std::set<int> seen_;
  int tours_, toursLeft_;
  int pagesPerTour_ = 0;
  int told_ = 0;
  std::string part_;
};

// ---- Headless ---------------------------------------------------------------------------

void headlessTour(const Settings& s) {
  const std::string part = "headless tour (as a window of " + rowOf(s) + ")";
  tell(part);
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
    Tourist tourist(s.tours, part);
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
  printTurns(row, f, false);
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
  setenv("SDL_VIDEODRIVER", "x11", 1);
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

// CPU the main thread and the whole process had used at a moment, and how long the main
// thread had waited, ready, for a core to run on; in ms.
struct CpuMark {
  double main = 0, all = 0, mainReady = 0;
};

// Reads both from any thread: the finger's, at the release of a tap, too.
class CpuClock {
 public:
  // On the main thread.
  CpuClock() : schedstat_("/proc/self/task/" + std::to_string(gettid()) + "/schedstat") {
    if (pthread_getcpuclockid(pthread_self(), &main_) != 0) main_ = CLOCK_THREAD_CPUTIME_ID;
  }
  CpuMark now() const { return {ms(main_), ms(CLOCK_PROCESS_CPUTIME_ID), readyMs()}; }

 private:
  static double ms(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
  }
  // The kernel's count of the time the thread was runnable but not running (0 without it).
  double readyMs() const {
    std::ifstream in(schedstat_);
    double running = 0, waiting = 0;
    in >> running >> waiting;
    return waiting / 1e6;
  }
  clockid_t main_ = CLOCK_THREAD_CPUTIME_ID;
  std::string schedstat_;
};

// Taps the window as a finger does, through the X server, from a thread of its own: the window
// meets them between its frames, or asleep, as it meets a child's.
class Finger {
 public:
  Finger(SDL_Window* window, const CpuClock& cpu)
      : pointer_(window), cpu_(cpu), thread_([this] { loop(); }) {}
  ~Finger() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  // Empty when it can tap; else why not.
  const std::string& error() const { return pointer_.error(); }
  // Presses and releases window point (x, y) `taps` times from `at` on, 60 ms apart; with no
  // taps, only wakes the window then.
  void tapAt(Clock::time_point at, int x, int y, int taps) {
    std::lock_guard lock(mutex_);
    plan_ = Plan{at, x, y, taps};
    released_.reset();
    wake_.notify_all();
  }
  // When the last release was sent, once it has been.
  std::optional<Clock::time_point> released() {
    std::lock_guard lock(mutex_);
    return released_;
  }
  // The CPU used until then.
  CpuMark releasedCpu() {
    std::lock_guard lock(mutex_);
    return releasedCpu_;
  }

 private:
  struct Plan {
    Clock::time_point at;
    int x = 0, y = 0, taps = 0;
  };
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
      if (p.taps == 0) {
        SDL_Event e{};
        e.type = SDL_USEREVENT;
        SDL_PushEvent(&e);
      }
      for (int i = 0; i < p.taps; ++i) {
        if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(60));
        pointer_.button(p.x, p.y, true);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (i + 1 == p.taps) {
          // Told before the server has it, and before the next plan is made.
          std::lock_guard told(mutex_);
          releasedCpu_ = cpu_.now();
          released_ = Clock::now();
        }
        pointer_.button(p.x, p.y, false);
      }
      lock.lock();
    }
  }
  bench::XPointer pointer_;
  const CpuClock& cpu_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<Plan> plan_;
  std::optional<Clock::time_point> released_;
  CpuMark releasedCpu_;
  bool stop_ = false;
  std::thread thread_;  // last: it starts once the rest is there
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

// What the book traced of the change a tap asked for, from the tap on.
struct ChangeMarks {
  std::optional<Clock::time_point> enter, will, did;
  double fadeMs = 0;           // the transition it enters by; 0: none
  std::uint64_t didFrame = 0;  // the frame that followed show-did
};

// The tour in the window, then CPU on still pages and on the cover, then touch to sound.
void windowTour(const Settings& s) {
  const std::string part = "window tour (" + (s.renderer.empty() ? "SDL's" : s.renderer) +
                           " renderer, " + rowOf(s) + ")";
  tell(part);
  const fs::path docs = fs::temp_directory_path() / ("book-bench-w-" + std::to_string(getpid()));
  fs::create_directories(docs);
  bench::prepareXThreads();
  const engine::sdl::SdlOptions o = windowOptions(s, docs);
  ChangeMarks marks;
  std::optional<Clock::time_point> shownAt;  // of page 1, at the start
  std::optional<std::int64_t> playedAt;      // ns, of the last sound started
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
  const std::string loadBefore = loadAverage();
  // Frames the window has drawn, and when the present of the one being drawn ended.
  std::uint64_t frames = 0;
  std::optional<Clock::time_point> presentStart, presentEnd;
  // Called after each frame with its number, when its drawing began, whether it presented and
  // whether it presented the whole window.
  std::function<void(std::uint64_t, Clock::time_point, bool, bool)> frameDone;
  {
    app::WindowBook book;
    app::StartHooks hooks;
    hooks.backend = [&](engine::Backend& b) {
      b.render = [&, inner = b.render](const engine::Group& stage) {
        const auto start = Clock::now();
        const std::uint64_t parts = book.window().presentsInParts();
        presentStart.reset();
        presentEnd.reset();
        inner(stage);
        if (frameDone)
          frameDone(frames, start, presentEnd.has_value(),
                    presentEnd && book.window().presentsInParts() == parts);
        ++frames;
      };
    };
    hooks.engine = [&](engine::Engine& e) {
      e.trace = [&](const std::string& line) {
        const auto now = Clock::now();
        if (line.rfind("enter ", 0) == 0) {
          // A change that another replaces before it is seen: the last one counts.
          marks = {now, std::nullopt, std::nullopt, effectMs(line), 0};
        } else if (line.find(" show-will") != std::string::npos) {
          marks.will = now;
        } else if (line.find(" show-did") != std::string::npos) {
          marks.did = now;
          marks.didFrame = frames;
          if (!shownAt) shownAt = now;
        } else if (line.rfind("audio play ", 0) == 0) {
          playedAt = MixLog::nowNs();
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
    char row[200];
    std::snprintf(row, sizeof row, "window on %s, %s renderer, %dx%d, %.0f ms between taps, %s",
                  SDL_GetCurrentVideoDriver(), info.name, s.width, s.height, s.gapMs,
                  counted(engine::usableCores(), "core").c_str());
    name = row;
    static MixLog mixes;
    Mix_SetPostMix(MixLog::postMix, &mixes);
    engine::Engine& e = book.engine();
    folio::Runtime& rt = book.runtime();
    Tourist tourist(s.tours, part);
    const CpuClock cpu;
    Finger finger(window.window(), cpu);
    if (!finger.error().empty()) {
      std::fprintf(stderr, "book-bench: no taps through the X server: %s\n",
                   finger.error().c_str());
      std::exit(1);
    }
    auto lib = rt.modules.require<folio::ActionLibrary>("commands/folio/actionCommand");
    enum class Phase { Start, Planned, Turning, Ending, Idle, Sound, Done } phase = Phase::Start;
    Clock::time_point phaseAt = Clock::now(), planAt;
    int from = 0, to = 0, soundTapsLeft = 0;
    bool tapPending = false, firstSoundTap = true;
    std::optional<Door> door;
    bool jump = false;
    std::pair<double, double> cpuAt;
    std::uint64_t presentsAt = 0;
    // The turn under way: timed from its tap's release, after the wait of the page's design.
    struct Watch {
      Clock::time_point released, from;
      CpuMark cpu;                      // at the release
      std::optional<std::size_t> turn;  // in f.turns once seen; kNotCounted for a jump
    };
    constexpr std::size_t kNotCounted = std::numeric_limits<std::size_t>::max();
    std::optional<Watch> watch;
    // The last turn seen with smaller copies standing in, until it is sharp or the next tap.
    struct Sharpening {
      std::size_t turn;
      Clock::time_point from;
    };
    std::optional<Sharpening> sharpening;
    auto windowPoint = [&](double cx, double cy) {
      int w = 0, h = 0;
      SDL_GetWindowSize(window.window(), &w, &h);
      return std::pair{static_cast<int>(cx * w / 2048), static_cast<int>(cy * h / 1536)};
    };
    // Every picture the frame drew at its own resolution, none a smaller copy standing in (one
    // that reaches no pixel of the window, off it or too small, is not drawn); and while the
    // page enters by a transition, the page drawn at all.
    auto sharpNow = [&] {
      int w = 0, h = 0;
      SDL_GetWindowSize(window.window(), &w, &h);
      const engine::Affine view = engine::contentToOutput(w, h);
      for (const engine::DrawItem& i : engine::drawList(e.stage()))
        if (i.picture && i.picture->smallerCopy && !engine::itemPixels(i, view, w, h).empty())
          return false;
      if (marks.fadeMs > 0 && !marks.did) {
        const auto current = e.scenes().current();
        const engine::Scene* scene = current ? e.scenes().find(*current) : nullptr;
        if (!scene || !scene->view() || !scene->view()->isVisible || scene->view()->alpha <= 0)
          return false;
      }
      return true;
    };
    auto ms = [](Clock::time_point a, Clock::time_point b) {
      return std::chrono::duration<double, std::milli>(b - a).count();
    };
    frameDone = [&](std::uint64_t frame, Clock::time_point start, bool presented, bool whole) {
      const Clock::time_point end = presented ? *presentEnd : Clock::now();
      if (watch && !watch->turn && phase == Phase::Turning) {
        // After the new page's show (did); one that enters by a transition, after its start.
        const bool fades = marks.fadeMs > 0;
        const bool shown = fades ? marks.will.has_value() : marks.did.has_value();
        // A frame after show-did with nothing new to present ends the turn too: the screen
        // shows the page already.
        const bool quiet = !presented && shown && !fades && frame == marks.didFrame;
        if (shown && (presented || quiet) && !jump) {
          Turn t;
          t.from = from;
          t.ms = ms(watch->from, end);
          t.fades = fades;
          t.quietDidFrame = quiet;
          auto since = [&](const std::optional<Clock::time_point>& m) {
            return m ? ms(watch->from, *m) : 0.0;
          };
          t.enterMs = since(marks.enter);
          t.willMs = since(marks.will);
          t.didMs = since(marks.did);
          t.drawMs = presentStart ? ms(start, *presentStart) : ms(start, end);
          t.presentMs = presentStart ? ms(*presentStart, end) : 0;
          t.wholeScreen = whole;
          const CpuMark used = cpu.now();
          t.mainCpuMs = used.main - watch->cpu.main;
          t.allCpuMs = used.all - watch->cpu.all;
          t.mainReadyMs = used.mainReady - watch->cpu.mainReady;
          t.smallerCopies = !sharpNow();
          t.sharpMs = t.smallerCopies ? std::numeric_limits<double>::infinity() : t.ms;
          f.turns.push_back(t);
          watch->turn = f.turns.size() - 1;
          if (t.smallerCopies) sharpening = Sharpening{f.turns.size() - 1, watch->from};
          return;
        }
        if (shown && (presented || quiet)) watch->turn = kNotCounted;
      }
      if (sharpening && presented && sharpNow()) {
        f.turns[sharpening->turn].sharpMs = ms(sharpening->from, end);
        sharpening.reset();
      }
    };
    window.presenting = [&] { presentStart = Clock::now(); };
    window.presented = [&] { presentEnd = Clock::now(); };
    // The next door from the shown page, tapped at `at` at the soonest; false when the tour is
    // over.
    auto plan = [&](Clock::time_point at) {
      from = rt.shownPageNumber().value_or(0);
      door = tourist.next(from, &jump);
      planAt = std::max(at, Clock::now());
      if (!door) return false;
      marks = {};
      watch.reset();
      if (jump) {
        finger.tapAt(planAt, 0, 0, 0);  // wakes the window for the jump
      } else if (auto point = tapPoint(rt, *door)) {
        const auto [x, y] = windowPoint(point->first, point->second);
        finger.tapAt(planAt, x, y, door->taps);
      }
      phase = Phase::Planned;
      return true;
    };
    auto gap = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double, std::milli>(s.gapMs));
    auto settled = [&](int page) {
      return rt.shownPageNumber() == page && !e.scenes().changing() && !e.pictures().loading();
    };
    window.run(e, [&] {
      const double inPhase = msSince(phaseAt);
      switch (phase) {
        case Phase::Start:
          if (shownAt && rt.shownPageNumber() == 1 && !e.scenes().changing()) {
            resetPeak();
            plan(Clock::now() + gap);
          }
          return true;
        case Phase::Planned: {
          const bool due = jump && Clock::now() >= planAt;
          if (due) {
            ++f.jumps;
            lib->gotoPage(door->target, "", 0, 0);
          }
          if (due || (!jump && finger.released())) {
            sharpening.reset();  // not sharp before the next tap
            const Clock::time_point released = due ? Clock::now() : *finger.released();
            const double wait = due ? 0 : door->delayMs;
            watch = Watch{released,
                          released + std::chrono::duration_cast<Clock::duration>(
                                         std::chrono::duration<double, std::milli>(wait)),
                          due ? cpu.now() : finger.releasedCpu(), std::nullopt};
            phase = Phase::Turning;
            phaseAt = Clock::now();
          } else if (Clock::now() > planAt + std::chrono::seconds(2)) {
            tourist.failed(from, *door);  // nothing to tap
            plan(Clock::now());
          }
          return true;
        }
        case Phase::Turning: {
          const bool arrived =
              watch->turn && marks.did && !e.scenes().changing() && rt.shownPageNumber() != from;
          if (!arrived && inPhase < 5000) return true;
          const bool counted = watch->turn && *watch->turn != kNotCounted;
          if (arrived && counted) {
            f.turns[*watch->turn].to = rt.shownPageNumber().value_or(0);
            if (door->delayMs > 0) ++f.designed;
          }
          if (!arrived) {
            if (counted) {
              f.turns.pop_back();  // it led nowhere
              sharpening.reset();
            }
            tourist.failed(from, *door);
          }
          if (plan(watch->released + gap)) return true;
          phase = Phase::Ending;
          phaseAt = Clock::now();
          return true;
        }
        case Phase::Ending:
          // The last turn's pictures a gap's time to become sharp, as the others had.
          if (sharpening && Clock::now() < watch->released + gap) return true;
          sharpening.reset();
          f.peakMiB = statusMiB("VmHWM");
          f.endMiB = statusMiB("VmRSS");
          tell("window: idle CPU of still pages and the cover, " +
               command_line::plainNumber(s.idleSeconds) + " s each");
          lib->gotoPage(idle[0].page, "", 0, 0);
          phase = Phase::Idle;
          phaseAt = Clock::now();
          return true;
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
          tell("window: touch to sound, " + counted(s.soundTaps, "tap"));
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
    frameDone = nullptr;
    window.presenting = nullptr;
    window.presented = nullptr;
  }
  fs::remove_all(docs);
  printTurns(name, f, true);
  std::printf("  load average (1, 5, 15 min) at the start %s, at the end %s\n", loadBefore.c_str(),
              loadAverage().c_str());
  for (const IdleRow& r : idle)
    std::printf(
        "  idle CPU on %s: %.1f %% of a core (main thread %.1f %%), %s presented in %.1f s\n",
        r.what.c_str(), r.cpu, r.mainCpu, counted(r.presents, "frame").c_str(), r.seconds);
  std::sort(touchToSound.begin(), touchToSound.end());
  if (!touchToSound.empty())
    std::printf(
        "  touch to first samples mixed (release to the end of the first mix of its sound): median "
        "%.1f ms, p95 %.1f ms, best %.1f ms (%s)\n",
        percentile(touchToSound, 0.5), percentile(touchToSound, 0.95), touchToSound.front(),
        counted(touchToSound.size(), "tap").c_str());
  else
    std::printf("  touch to first samples mixed: no sound started by a tap\n");
}

// Whether a part ended without finishing (it told why).
bool partFailed = false;

// Waits for a part's process: one that did not end well fails the part.
bool endedWell(pid_t pid) {
  int status = 0;
  const bool well =
      pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!well) partFailed = true;
  return well;
}

// A value computed in a process of its own; none when the process did not end well.
std::optional<double> inChildValue(const std::function<double()>& fn) {
  int fds[2];
  if (pipe(fds) != 0) {
    partFailed = true;
    return std::nullopt;
  }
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
  const bool got = read(fds[0], &v, sizeof v) == sizeof v;
  close(fds[0]);
  if (!endedWell(pid) || !got) return std::nullopt;
  return v;
}

// Both vary from run to run on a shared machine: they are taken in turn, and their medians
// are compared.
void startup(const Settings& s) {
  const engine::sdl::SdlOptions o;
  std::vector<double> decodes, ups;
  for (int i = 0; i < std::max(1, s.startupRuns); ++i) {
    tell("start-up, run " + std::to_string(i + 1) + " of " + std::to_string(s.startupRuns));
    const auto decode = inChildValue([&] { return pureDecodeOfPageOne(s, o.decodeThreads); });
    const auto up = inChildValue([&] { return windowStartup(s); });
    if (!decode || !up) return;  // the run told why
    decodes.push_back(*decode);
    ups.push_back(*up);
  }
  std::sort(decodes.begin(), decodes.end());
  std::sort(ups.begin(), ups.end());
  const double up = ups[ups.size() / 2], decode = decodes[decodes.size() / 2];
  std::printf(
      "window start-up to page 1 shown %.0f ms (%.0f to %.0f), pure decode of page 1's files "
      "%.0f ms (%.0f to %.0f), medians of %s: %.2f\n",
      up, ups.front(), ups.back(), decode, decodes.front(), decodes.back(),
      counted(ups.size(), "run").c_str(), decode > 0 ? up / decode : 0);
}

void inChild(const std::function<void()>& fn) {
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    fn();
    std::fflush(stdout);
    _exit(0);
  }
  endedWell(pid);
}

using command_line::Parsed;

// Bad with a message on standard error when the options are not understood.
Parsed parse(int argc, char** argv, Settings& s) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") return Parsed::Help;
    if (a == "--version") return Parsed::Version;
    if (a == "--matrix" || a == "--xvfb") {
      (a == "--matrix" ? s.matrix : s.xvfb) = true;
      continue;
    }
    static const std::set<std::string> valued = {
        "--assets",      "--gap-ms",       "--tours",      "--startup-runs", "--only", "--renderer",
        "--window-size", "--idle-seconds", "--sound-taps", "--still-page",   "--cores"};
    if (!valued.count(a)) {
      std::fprintf(stderr, "book-bench: %s\n", command_line::unknownOption(a).c_str());
      return Parsed::Bad;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "book-bench: %s needs a value\n", a.c_str());
      return Parsed::Bad;
    }
    const std::string v = argv[++i];
    auto bad = [&](const std::string& wanted) {
      std::fprintf(stderr, "book-bench: %s\n", command_line::refusal(a, v, wanted).c_str());
      return Parsed::Bad;
    };
    // A whole number within [min, max] into `into`, else the refusal.
    auto whole = [&](int& into, int min, int max) {
      const auto n = command_line::parseWhole(v, min, max);
      if (n) into = static_cast<int>(*n);
      return n.has_value();
    };
    const auto number = [&](double min, double max) {
      return command_line::parseNumber(v, min, max);
    };
    if (a == "--assets") {
      s.assets = v;
    } else if (a == "--only") {
      if (v != "headless" && v != "window" && v != "startup") return bad("headless|window|startup");
      s.only = v;
    } else if (a == "--renderer") {
      if (v != "opengl" && v != "software") return bad("opengl|software");
      s.renderer = v;
    } else if (a == "--window-size") {
      const auto size = command_line::parseSize(v, 48, 8192);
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
    } else if (a == "--cores") {
      if (!whole(s.cores, 1, CPU_SETSIZE))
        return bad("a number of cores from 1 to " + std::to_string(CPU_SETSIZE));
    }
  }
  return Parsed::Run;
}

void run(const Settings& s) {
  std::printf("book-bench on %s, %.0f ms between taps, %s, load average %s\n",
              engine::shownName(s.assets).c_str(), s.gapMs,
              counted(engine::usableCores(), "core").c_str(), loadAverage().c_str());
  std::fflush(stdout);
  if (s.only.empty() || s.only == "startup") startup(s);
  if (s.only.empty() || s.only == "headless") inChild([&] { headlessTour(s); });
  if (s.only.empty() || s.only == "window") inChild([&] { windowTour(s); });
}

// Every window row and the headless rows, one process each; the sizes and gaps alternate so
// that the machine's noise falls on all of them alike.
void matrix(Settings s) {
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

// The whole process on the first `n` CPUs it may use, before any thread starts: every thread
// it starts inherits them. Returns the CPUs, or an empty text when it cannot.
std::string pinToCores(int n) {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0 || CPU_COUNT(&allowed) < n) return {};
  cpu_set_t some;
  CPU_ZERO(&some);
  std::string which;
  for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < n; ++cpu) {
    if (!CPU_ISSET(cpu, &allowed)) continue;
    CPU_SET(cpu, &some);
    which += (which.empty() ? "" : ",") + std::to_string(cpu);
    ++taken;
  }
  return sched_setaffinity(0, sizeof some, &some) == 0 ? which : std::string();
}

int benchMain(int argc, char** argv) {
  Settings s;
  switch (parse(argc, argv, s)) {
    case Parsed::Help:
      std::fputs(kUsage, stdout);
      std::fputs(kHelp, stdout);
      return 0;
    case Parsed::Version:
      std::printf("%s\n", command_line::versionLine("book-bench").c_str());
      return 0;
    case Parsed::Bad:
      std::fputs(kUsage, stderr);
      return 2;
    case Parsed::Run:
      break;
  }
  // A name the system refuses (too long) is no assets folder either, not the bench's end.
  if (std::error_code ec; !fs::is_directory(s.assets + "/assets/images", ec)) {
    std::fprintf(stderr,
                 "book-bench: no assets in %s (cmake --build build --target real-assets makes "
                 "them)\n",
                 engine::shownName(s.assets).c_str());
    return 1;
  }
  // Started before the pinning: the server is not the book's, and takes no core of its share.
  bench::OwnXServer server;
  const bool onX = s.matrix || s.only != "headless";
  if (onX && s.xvfb &&
      !server.start(std::max(2048, s.matrix ? 2048 : s.width),
                    std::max(1536, s.matrix ? 1536 : s.height))) {
    std::fprintf(stderr, "book-bench: --xvfb: %s\n", server.error().c_str());
    return 1;
  }
  if (const char* display = std::getenv("DISPLAY"); onX && (!display || !*display)) {
    std::fprintf(stderr,
                 "book-bench: the window rows run on an X server: set DISPLAY, or pass --xvfb "
                 "for one of the bench's own (--only headless needs none)\n");
    return 2;
  }
  if (s.cores > 0) {
    const std::string cpus = pinToCores(s.cores);
    if (cpus.empty()) {
      std::fprintf(stderr, "book-bench: --cores %d: the process may not use that many CPUs\n",
                   s.cores);
      return 2;
    }
    std::printf("book-bench pinned to CPUs %s\n", cpus.c_str());
  }
  // The README's figures were taken on cores the machine left to the bench.
  if (const double load = loads()[0]; load > engine::usableCores())
    tell("warning: the load average (" + command_line::plainNumber(std::round(load * 100) / 100) +
         ") exceeds the number of cores the bench may use (" +
         std::to_string(engine::usableCores()) +
         "): its figures are not comparable to the README's");
  if (s.matrix)
    matrix(s);
  else
    run(s);
  return partFailed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  return command_line::exitStatus(benchMain(argc, argv));
}
