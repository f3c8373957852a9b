// A seeded monkey over the whole book on the headless driver: aimed and random taps, double
// taps, taps between frames, the back key and its alert, waits short and long. It reports its
// taps, the pages it reached and what it found (uncaught errors, a script line the driver
// refused, a book it could not leave at the end); the lines it ran go to --script so that a
// finding can be replayed with book-driver.
//
//   book-monkey [--seed N] [--steps N] [--resources DIR] [--documents DIR] [--script FILE]
//               [--picture-budget MB]
//
// It stops once it has seen every page, or after its length: --steps, else
// TUNEVALE_MONKEY_STEPS, else 3000. Exit status 0 when nothing
// was found, 1 with findings or a script it could not write, 2 on a bad command line.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/driver.h"
#include "app/driver_folders.h"
#include "app/quit_signals.h"
#include "book/book.h"
#include "common/command_line.h"
#include "common/exit_status.h"
#include "engine/base/format.h"
#include "engine/headless/headless.h"
#include "folio/page_scene.h"
#include "folio/page_ui.h"
#include "folio/runtime.h"

namespace {

// splitmix64: the same numbers on every machine for a seed.
struct Random {
  std::uint64_t state;
  std::uint64_t next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
  bool chance(int percent) { return below(100) < percent; }
};

std::string num(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

class Monkey {
 public:
  Monkey(app::DriverSession& s, std::uint64_t seed, std::ostream* script)
      : s_(s), rnd_{seed}, script_(script) {}

  // Runs one line; a refused line is a finding.
  void line(const std::string& l) {
    // Flushed: an end by a signal may come while the line runs.
    if (script_) *script_ << l << '\n' << std::flush;
    bool quit = false;
    const std::string why = s_.run(l, quit);
    if (!why.empty()) findings.push_back("driver refused '" + l + "': " + why);
    if (l.rfind("tap", 0) == 0) ++taps;
    scanTrace();
    const int now = s_.runtime().shownPageNumber().value_or(0);
    if (now != page_) {
      // The page left is credited to the last aimed tap made on it.
      if (last_.first == page_) leadsTo_[page_][last_.second] = now;
      ++visits_[now];
      page_ = now;
      pages.insert(now);
    }
  }

  // Objects of the shown page that take taps, the likeliest ways on; else any object.
  std::vector<std::string> targets(bool listenersOnly) {
    std::vector<std::string> names;
    folio::PageUI* ui = folio::shownPage(s_.runtime());
    if (!ui) return names;
    for (const auto& [name, weak] : ui->layer) {
      auto obj = weak.lock();
      if (!obj || !obj->takesInput()) continue;
      if (listenersOnly && !obj->hasEventListener("tap") && !obj->hasEventListener("touch"))
        continue;
      names.push_back(name);
    }
    return names;
  }

  // An aimed tap: "s" single or "d" double, and the object. Mostly one this page has not had
  // yet, so that every way out of a page is tried soon; once all are tried, mostly the first
  // step of the shortest known road to a page that still has untried objects.
  std::pair<char, std::string> choose(const std::vector<std::string>& names) {
    for (const auto& n : names) listeners_[page_].insert(n);
    const char kind = rnd_.chance(85) ? 's' : 'd';
    std::vector<std::string> fresh = untried(page_, kind, names);
    std::string name;
    char k = kind;
    if (!fresh.empty() && rnd_.chance(75)) {
      name = fresh[static_cast<std::size_t>(rnd_.below(static_cast<int>(fresh.size())))];
    } else if (auto way = roadToFrontier(); !way.empty() && rnd_.chance(80)) {
      k = way[0];
      name = way.substr(2);
    } else if (auto least = leastVisited(names); !least.empty() && rnd_.chance(50)) {
      k = least[0];
      name = least.substr(2);
    } else {
      name = names[static_cast<std::size_t>(rnd_.below(static_cast<int>(names.size())))];
    }
    tried_[page_].insert(std::string(1, k) + ":" + name);
    last_ = {page_, std::string(1, k) + ":" + name};
    return {k, name};
  }

  std::vector<std::string> untried(int page, char kind, const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const auto& n : names)
      if (!tried_[page].count(std::string(1, kind) + ":" + n)) out.push_back(n);
    return out;
  }

  // A known way ("s:NAME" or "d:NAME") from here to the page visited least; empty when none.
  std::string leastVisited(const std::vector<std::string>& names) {
    std::vector<std::string> best;
    int fewest = -1;
    for (const auto& [tap, to] : leadsTo_[page_]) {
      if (std::find(names.begin(), names.end(), tap.substr(2)) == names.end()) continue;
      if (fewest < 0 || visits_[to] < fewest) {
        fewest = visits_[to];
        best = {tap};
      } else if (visits_[to] == fewest) {
        best.push_back(tap);
      }
    }
    if (best.empty()) return {};
    return best[static_cast<std::size_t>(rnd_.below(static_cast<int>(best.size())))];
  }

  // The first tap ("s:NAME" or "d:NAME") on the shortest road of known taps from here to a page
  // with objects not yet tapped once; empty when there is none.
  std::string roadToFrontier() {
    std::map<int, std::string> firstStep{{page_, ""}};
    std::vector<int> queue{page_};
    for (std::size_t i = 0; i < queue.size(); ++i) {
      const int p = queue[i];
      const std::vector<std::string> names(listeners_[p].begin(), listeners_[p].end());
      if (p != page_ && !untried(p, 's', names).empty()) return firstStep[p];
      for (const auto& [tap, to] : leadsTo_[p]) {
        if (firstStep.count(to)) continue;
        firstStep[to] = p == page_ ? tap : firstStep[p];
        queue.push_back(to);
      }
    }
    return {};
  }

  void step() {
    const int roll = rnd_.below(100);
    auto aimed = targets(true);
    if (aimed.empty()) aimed = targets(false);
    if (roll < 70 && !aimed.empty()) {
      const auto [kind, name] = choose(aimed);
      line("tapon " + name);
      if (kind == 'd') {
        line("wait " + std::to_string(40 + rnd_.below(200)));
        if (folio::shownPage(s_.runtime()) && folio::shownPage(s_.runtime())->object(name))
          line("tapon " + name);
      }
      // Long enough, often, for a tap's delayed way to the next page.
      if (rnd_.chance(30)) line("wait " + std::to_string(2600 + rnd_.below(600)));
    } else if (roll < 84) {
      line("tap " + std::to_string(rnd_.below(2049)) + " " + std::to_string(rnd_.below(1537)));
    } else if (roll < 87) {
      line("touch " + std::to_string(rnd_.below(2049)) + " " + std::to_string(rnd_.below(1537)) +
           (rnd_.chance(50) ? " down" : " up"));
    } else if (roll < 89) {
      line("key back down");
      line("key back up");
      if (!s_.headless().system->alerts().empty()) line(rnd_.chance(90) ? "alert 1" : "alert 2");
    } else {
      // Waits of every length, some ending between frames.
      static const double kWaits[] = {0, 3.5, 16, 17, 50, 100, 250, 700, 1500, 3000};
      line("wait " + num(kWaits[rnd_.below(static_cast<int>(std::size(kWaits)))]));
    }
    if (rnd_.chance(25)) line("wait " + num(rnd_.below(1000) + (rnd_.chance(30) ? 0.5 : 0)));
  }

  // From wherever it ended, some tap leads to another page.
  bool canLeave() {
    const auto from = s_.runtime().shownPageNumber();
    for (int i = 0; i < 400; ++i) {
      auto names = targets(i % 2 == 0);
      if (names.empty()) names = targets(false);
      if (names.empty()) return false;
      const std::string& name =
          names[static_cast<std::size_t>(rnd_.below(static_cast<int>(names.size())))];
      line("tapon " + name);
      if (i % 3 == 2 && folio::shownPage(s_.runtime()) &&
          folio::shownPage(s_.runtime())->object(name))
        line("tapon " + name);
      line("wait 3000");
      if (s_.runtime().shownPageNumber() != from) return true;
    }
    return false;
  }

  int visits() const {
    int n = 0;
    for (const auto& [_, v] : visits_) n += v;
    return n;
  }

  int taps = 0;
  std::set<int> pages;
  std::vector<std::string> findings;
  std::ostringstream trace;

 private:
  void scanTrace() {
    std::istringstream lines(trace.str());
    trace.str("");
    bool nextIsError = false;
    for (std::string l; std::getline(lines, l);) {
      if (nextIsError) findings.push_back("uncaught error: " + l);
      nextIsError = l.find("console --- unhandledError ---") != std::string::npos;
    }
  }

  app::DriverSession& s_;
  Random rnd_;
  std::map<int, std::set<std::string>> tried_;      // page -> "s:NAME" / "d:NAME" tapped
  std::map<int, std::set<std::string>> listeners_;  // page -> objects seen taking taps
  int page_ = 0;
  std::pair<int, std::string> last_;
  std::map<int, std::map<std::string, int>> leadsTo_;  // page -> "s:NAME" / "d:NAME" -> page
  std::map<int, int> visits_;
  std::ostream* script_;
};

const char* kUsage =
    "usage: book-monkey [--seed N] [--steps N] [--resources DIR] [--documents DIR]\n"
    "                   [--script FILE] [--picture-budget MB]\n"
    "       book-monkey --help | --version\n";

const char* kHelp =
    "\n"
    "Runs a seeded monkey over the whole book on the headless driver and reports the pages it\n"
    "reached and what it found. Exit status 0 when it found nothing, 1 with findings (or when\n"
    "the script could not be written), 2 on a bad command line.\n"
    "\n"
    "  --seed N             the seed of its choices, from 0 to 9223372036854775807 (default: 1)\n"
    "  --steps N            its length at most, from 1 to 1000000 (default: the environment's\n"
    "                       TUNEVALE_MONKEY_STEPS, else 3000); it stops once it has seen every\n"
    "                       page\n"
    "  --resources DIR      the resource folder (default: the build's placeholders)\n"
    "  --documents DIR      the documents folder (default: a fresh temporary one, removed)\n"
    "  --script FILE        write the driver lines it ran to FILE, to replay with book-driver\n"
    "  --picture-budget MB  the decoded pictures' budget, from 0 to 65536 MB (default: the\n"
    "                       driver's own)\n"
    "  -h, --help           print this help\n"
    "  --version            print the version\n";

constexpr std::int64_t kMostSteps = 1'000'000;
const char* const kStepsWanted = "a number of steps from 1 to 1000000";

int refuse(const std::string& why) {
  std::cerr << "book-monkey: " << why << "\n" << kUsage;
  return 2;
}

}  // namespace

static int run(int argc, char** argv) {
  std::uint64_t seed = 1;
  std::int64_t steps = 0;  // not given yet
  app::DriverOptions options;
#ifdef TUNEVALE_DEFAULT_RESOURCES
  options.resources = TUNEVALE_DEFAULT_RESOURCES;
#endif
  std::string scriptFile;
  std::int64_t budgetMb = -1;  // the driver's own budget unless given
  std::vector<std::string> a(argv + 1, argv + argc);
  for (std::size_t i = 0; i < a.size(); ++i) {
    const std::string& option = a[i];
    if (option == "--help" || option == "-h") {
      std::cout << kUsage << kHelp;
      return 0;
    }
    if (option == "--version") {
      std::cout << command_line::versionLine("book-monkey") << "\n";
      return 0;
    }
    static const std::set<std::string> valued = {"--seed",      "--steps",  "--resources",
                                                 "--documents", "--script", "--picture-budget"};
    if (!valued.count(option)) return refuse(command_line::unknownOption(option));
    if (i + 1 >= a.size()) return refuse(option + " needs a value");
    const std::string& v = a[++i];
    std::string bad;
    auto whole = [&](std::int64_t min, std::int64_t max, const std::string& wanted) {
      const auto n = command_line::parseWhole(v, min, max);
      if (!n) bad = command_line::refusal(option, v, wanted);
      return n.value_or(0);
    };
    if (option == "--seed")
      seed = static_cast<std::uint64_t>(whole(0, std::numeric_limits<std::int64_t>::max(),
                                              "a seed from 0 to 9223372036854775807"));
    else if (option == "--steps")
      steps = whole(1, kMostSteps, kStepsWanted);
    else if (option == "--picture-budget")
      budgetMb = whole(0, 65536, "a number of MB from 0 to 65536");
    else if (option == "--resources")
      options.resources = v;
    else if (option == "--documents")
      options.documents = v;
    else
      scriptFile = v;
    if (!bad.empty()) return refuse(bad);
  }
  if (const char* env = std::getenv("TUNEVALE_MONKEY_STEPS"); env && steps == 0) {
    const auto n = command_line::parseWhole(env, 1, kMostSteps);
    if (!n) return refuse(command_line::refusal("TUNEVALE_MONKEY_STEPS", env, kStepsWanted));
    steps = *n;
  }
  if (steps == 0) steps = 3000;
  // A log written as it runs, not replaced whole at the end: the steps so far are there when
  // the run is stopped.
  std::ofstream script;
  if (!scriptFile.empty()) {
    script.open(scriptFile);
    if (!script) return refuse("--script: cannot write " + engine::shownName(scriptFile));
  }
  app::DriverFolders folders(options);
  if (!folders.error().empty()) {
    std::cerr << "error: " << folders.error() << "\n";
    return 2;
  }
  for (const std::string& line : folders.notices()) std::cerr << line << "\n";
  // The script written whole and the temporary folders gone, whatever ends the run.
  auto finish = [&](int status) {
    if (!scriptFile.empty()) {
      script.close();
      if (!script) {
        std::cerr << "error: could not write the script to " << engine::shownName(scriptFile)
                  << ": " << std::strerror(errno) << "\n";
        status = 1;
      }
    }
    folders.removeTemporary();
    return status;
  };
  int status = 0;
  {
    std::ostringstream sink;
    const auto pages = book::pages();
    app::DriverSession session(pages, options, folders.folders(), sink);
    Monkey m(session, seed, scriptFile.empty() ? nullptr : &script);
    if (budgetMb >= 0)
      session.headless().engine->pictures().setBudget(static_cast<std::size_t>(budgetMb) << 20);
    // The trace goes to the monkey, which reads what the book said after every line.
    engine::Engine& e = *session.headless().engine;
    e.trace = [&e, &m](const std::string& l) { m.trace << e.now() / 1000 << ' ' << l << '\n'; };
    m.line("wait 200");
    long done = 0;
    // Stops early once every page has been seen: the length is a bound, not a target.
    for (; done < steps && m.pages.size() < 58 && app::quitSignal() == 0; ++done) m.step();
    // Stopped by a signal, its waits end at once: no way out could be seen.
    if (app::quitSignal() == 0 && !m.canLeave())
      m.findings.push_back("cannot leave the page it ended on");

    std::cout << "monkey seed=" << seed << " steps=" << done << "/" << steps << " taps=" << m.taps
              << " pages=" << m.pages.size() << "/58 visits=" << m.visits()
              << " findings=" << m.findings.size() << "\n";
    std::string missing;
    for (int n = 1; n <= 58; ++n)
      if (!m.pages.count(n)) missing += " " + std::to_string(n);
    if (!missing.empty()) std::cout << "pages not reached:" << missing << "\n";
    for (std::size_t i = 0; i < m.findings.size() && i < 20; ++i)
      std::cout << "finding: " << m.findings[i] << "\n";
    command_line::flushStandardOutput();
    status = m.findings.empty() ? 0 : 1;
    e.trace = nullptr;
    // Ended by a signal, it goes here: taking the engine down would wait for what its workers
    // are decoding ahead, for nobody.
    if (app::quitSignal() != 0) {
      finish(status);
      app::endByQuitSignal();
    }
  }
  return finish(status);
}

int main(int argc, char** argv) {
  app::watchQuitSignals();
  const int status = run(argc, argv);
  if (app::quitSignal() != 0) app::endByQuitSignal();
  return command_line::exitStatus(status);
}
