// The book in a window.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/quit_signals.h"
#include "app/resource_checks.h"
#include "app/resource_folder.h"
#include "app/window_book.h"
#include "common/command_line.h"
#include "common/exit_status.h"
#include "engine/base/format.h"
#include "engine/pictures/picture.h"

namespace {

// What the command line asked for. The two times use -1 for "not asked", since 0 is a valid time;
// code that reads them tests for >= 0 or < 0.
struct Options {
  engine::sdl::SdlOptions sdl;
  bool trace = false;
  bool console = false;      // the book's console lines on standard output
  bool sized = false;        // --size given
  double screenshotAt = -1;  // ms of the book's clock
  std::string screenshotFile;
  double quitAt = -1;
};

const char* kUsage =
    "usage: tunevale [--resources DIR] [--documents DIR] [--size WxH] [--fullscreen]\n"
    "                [--silent] [--console] [--trace] [--fixed-step]\n"
    "                [--screenshot MS FILE] [--quit-at MS] [--offscreen] [--help] [--version]\n";

const char* kHelp =
    "\n"
    "The picture book in a window. Click or touch to tap; Escape is the back key (it asks\n"
    "before the book ends); F11 switches full screen on and off.\n"
    "\n"
    "  --resources DIR       your own asset folder (assets/images, assets/sprites,\n"
    "                        assets/audios); placeholders stand in for the files it lacks\n"
    "  --documents DIR       where the book keeps its two files (default:\n"
    "                        ~/.local/share/Tunevale/Tunevale App/)\n"
    "  --size WxH            the window's size in pixels, each side from 1 to 8192\n"
    "  --fullscreen          start full screen\n"
    "  --silent              open no sound device\n"
    "  --console             print the book's console lines on standard output\n"
    "  --trace               print the driver's trace on standard output, with the clock in ms\n"
    "  --screenshot MS FILE  write what the window shows at MS ms of the book's clock to FILE\n"
    "                        as PNG; the book runs on after it unless --quit-at ends it\n"
    "  --quit-at MS          end at MS ms of the book's clock\n"
    "  --fixed-step          frames on the 60 fps grid of the book's clock, paced by the real one\n"
    "  --offscreen           run without a display, invisible, in a window of 819 x 614 (as\n"
    "                        it would open on a 1024 x 768 screen) unless --size gives one\n"
    "  -h, --help            print this help\n"
    "  --version             print the version\n";

constexpr int kLargestSide = 8192;
const std::string kTimeWanted =
    "a time in ms from 0 to " + std::to_string(static_cast<long>(command_line::kLongestMs));

using command_line::Parsed;

// Fills o from left to right; an option given twice keeps its last value. Help and Version return
// at once, so later arguments are not checked. On Bad, error holds the reason and o may be partly
// filled.
Parsed parse(int argc, char** argv, Options& o, std::string& error) {
  std::vector<std::string> a(argv + 1, argv + argc);
  for (std::size_t i = 0; i < a.size(); ++i) {
    const std::string& option = a[i];
    // Checks that n values follow before any is read. For "--screenshot 500 a.png" alone, i is 0
    // and n is 2, and 2 < 3 passes; without the file, 2 < 2 fails.
    auto need = [&](std::size_t n) {
      if (i + n < a.size()) return true;
      error = option + " needs " + (n == 1 ? "a value" : "two values");
      return false;
    };
    // A refused time stores -1, the same as not asked, and sets the error; the caller then returns
    // Bad.
    auto time = [&](const std::string& v, double& into) {
      const auto ms = command_line::parseNumber(v, 0, command_line::kLongestMs);
      if (!ms) error = command_line::refusal(option, v, kTimeWanted);
      into = ms.value_or(-1);
      return ms.has_value();
    };
    if (option == "--help" || option == "-h") {
      return Parsed::Help;
    } else if (option == "--version") {
      return Parsed::Version;
    } else if (option == "--resources") {
      if (!need(1)) return Parsed::Bad;
      o.sdl.resources = a[++i];
    } else if (option == "--documents") {
      if (!need(1)) return Parsed::Bad;
      o.sdl.documents = a[++i];
    } else if (option == "--size") {
      if (!need(1)) return Parsed::Bad;
      const auto size = command_line::parseSize(a[++i], 1, kLargestSide);
      if (!size) {
        // After the step forward a[i] is the value, while option still refers to "--size", so the
        // message can name both.
        error = command_line::refusal(option, a[i], "WxH, each side from 1 to 8192");
        return Parsed::Bad;
      }
      o.sdl.width = size->width;
      o.sdl.height = size->height;
      o.sized = true;
    } else if (option == "--fullscreen") {
      o.sdl.fullscreen = true;
    } else if (option == "--silent") {
      o.sdl.silent = true;
    } else if (option == "--offscreen") {
      o.sdl.offscreen = true;
    } else if (option == "--fixed-step") {
      o.sdl.fixedStep = true;
    } else if (option == "--trace") {
      o.trace = true;
    } else if (option == "--console") {
      o.console = true;
    } else if (option == "--screenshot") {
      // The checks run from left to right: need(2) has to pass before either index moves, and the
      // time is taken before the file name.
      if (!need(2) || !time(a[++i], o.screenshotAt)) return Parsed::Bad;
      o.screenshotFile = a[++i];
      if (o.screenshotFile.empty()) {
        error = "--screenshot needs a FILE";
        return Parsed::Bad;
      }
    } else if (option == "--quit-at") {
      if (!need(1) || !time(a[++i], o.quitAt)) return Parsed::Bad;
    } else {
      error = command_line::unknownOption(option);
      return Parsed::Bad;
    }
  }
  // Done after the loop, so the order of the two options does not matter. Equal times are allowed,
  // because each frame takes the screenshot before it looks at the time to quit.
  if (o.screenshotAt >= 0 && o.quitAt >= 0 && o.screenshotAt > o.quitAt) {
    error = "--screenshot at " + command_line::plainNumber(o.screenshotAt) +
            " ms comes after --quit-at " + command_line::plainNumber(o.quitAt) + " ms";
    return Parsed::Bad;
  }
  return Parsed::Run;
}

// Returns 0 when all went well, 1 when the book could not start or the screenshot was not written,
// and 2 for a bad command line.
int run(int argc, char** argv) {
  Options o;
  std::string error;
  switch (parse(argc, argv, o, error)) {
    case Parsed::Help:
      std::cout << kUsage << kHelp;
      return 0;
    case Parsed::Version:
      std::cout << command_line::versionLine("tunevale") << "\n";
      return 0;
    case Parsed::Bad:
      std::cerr << "tunevale: " << error << "\n" << kUsage;
      return 2;
    case Parsed::Run:
      break;
  }
  // Without --size the window may be fitted to the screen; a size the user gave is kept as it is.
  o.sdl.fitScreen = !o.sized;
  // An artist's folder may hold some of the files; the program's own placeholders stand in for
  // the rest.
  const std::string own = app::ownResources();
  if (o.sdl.resources.empty())
    o.sdl.resources = own;
  else if (std::error_code ec;
           !own.empty() && !std::filesystem::equivalent(o.sdl.resources, own, ec))
    o.sdl.placeholders = own;
  // Lives outside the block, so that it can be returned after the book has been taken down at the
  // block's end.
  int status = 0;
  {
    app::WindowBook book;
    app::StartHooks hooks;
    // The book's console lines are its log, shown only when asked for; what the user must act
    // on is said on standard error either way.
    hooks.engine = [&o](engine::Engine& engine) {
      engine.noticeSink = [](const std::string& line) { std::cerr << line << "\n"; };
      // With both options given, --trace wins and no console sink is set.
      if (o.trace) {
        engine.trace = [&engine](const std::string& line) {
          std::cout << engine.now() / 1000 << ' ' << line << '\n';
          command_line::flushStandardOutput();
        };
      } else if (o.console) {
        engine.consoleSink = [](const std::string& line) {
          std::cout << line << '\n';
          command_line::flushStandardOutput();
        };
      }
    };
    // The hooks go in with the start, not after it, so the sinks are in place by the time the
    // engine is used below.
    if (!book.start(o.sdl, hooks)) {
      std::cerr << "error: " << book.error() << "\n";
      return 1;
    }
    // Both references belong to book and end with this block.
    engine::Engine& engine = book.engine();
    engine::sdl::SdlApp& window = book.window();
    // A folder wrong as a whole is one line, not one for each of its files.
    if (const std::string folder = app::folderNotice(o.sdl.resources, !o.sdl.placeholders.empty());
        !folder.empty()) {
      std::cerr << folder << "\n";
    } else {
      if (const std::string missing = app::missingNotice(book.runtime()); !missing.empty())
        std::cerr << missing << "\n";
      for (const std::string& line : app::resourceNotices(book.runtime()))
        std::cerr << line << "\n";
    }
    // Left unset when --trace or --console is given.
    if (!o.trace && !o.console)
      window.notice = [](const std::string& line) { std::cerr << line << "\n"; };
    // Starts out true when no screenshot was asked for, so neither the frame callback nor the
    // check after the run has anything to do.
    bool shot = o.screenshotAt < 0;
    // The callback's answer says whether to go on. The screenshot is taken at the first call at or
    // after its time: with 500 asked and calls at 490 and 507, it shows the book at 507.
    window.run(engine, [&] {
      const double ms = static_cast<double>(engine.now()) / 1000.0;
      if (!shot && ms >= o.screenshotAt) {
        // Set before the write, so a failed one is told once and not tried again at the next call.
        shot = true;
        const engine::WriteResult written =
            engine::savePngFile(window.screenshot(engine.stage()), o.screenshotFile);
        if (written) {
          engine.print("screenshot " + engine::shownName(o.screenshotFile));
        } else if (app::quitSignal() == 0) {  // a write the signal cut short is not told
          std::cerr << "error: could not write " << engine::shownName(o.screenshotFile) << ": "
                    << written.failure << "\n";
          // The book runs on after a failed write; only the status at the end tells of it.
          status = 1;
        }
      }
      // Ends the run at the first call where the clock has reached --quit-at. If both times are
      // 500, the call at 507 writes the screenshot above and then stops here.
      return app::quitSignal() == 0 && (o.quitAt < 0 || ms < o.quitAt);
    });
    // Ended by a signal, the book goes here: taking the engine down would wait for what its
    // workers are decoding ahead, for nobody.
    if (app::quitSignal() != 0) app::endByQuitSignal();
    // Cut before the book is destroyed at the end of the block, so taking it down adds no lines to
    // the trace.
    engine.trace = nullptr;
    // Still false here means the run ended before the time came, for example through a closed
    // window. A write that was tried and failed has set shot, so it is not reported a second time.
    if (!shot && app::quitSignal() == 0) {
      std::cerr << "error: " << engine::shownName(o.screenshotFile)
                << " not written: the book ended at " << engine.now() / 1000
                << " ms, before the screenshot at " << command_line::plainNumber(o.screenshotAt)
                << " ms\n";
      status = 1;
    }
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // First of all, so that a signal during start-up is noted as well.
  app::watchQuitSignals();
  const int status = run(argc, argv);
  // Asked again after run(), whose early returns do not look for a signal; a noted signal takes
  // precedence over the status.
  if (app::quitSignal() != 0) app::endByQuitSignal();
  return command_line::exitStatus(status);
}
