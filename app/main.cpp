// The book in a window.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/quit_signals.h"
#include "app/resource_folder.h"
#include "app/window_book.h"
#include "engine/pictures/picture_file.h"

namespace {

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
    "                [--screenshot MS FILE] [--quit-at MS] [--offscreen]\n";

bool parse(int argc, char** argv, Options& o, std::string& error) {
  std::vector<std::string> a(argv + 1, argv + argc);
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto need = [&](std::size_t n) {
      if (i + n < a.size()) return true;
      error = a[i] + " needs a value";
      return false;
    };
    try {
      if (a[i] == "--help" || a[i] == "-h") {
        std::cout << kUsage;
        std::exit(0);
      } else if (a[i] == "--resources") {
        if (!need(1)) return false;
        o.sdl.resources = a[++i];
      } else if (a[i] == "--documents") {
        if (!need(1)) return false;
        o.sdl.documents = a[++i];
      } else if (a[i] == "--size") {
        if (!need(1)) return false;
        const std::string v = a[++i];
        const auto x = v.find('x');
        if (x == std::string::npos) throw std::invalid_argument(v);
        o.sdl.width = std::stoi(v.substr(0, x));
        o.sdl.height = std::stoi(v.substr(x + 1));
        if (o.sdl.width < 1 || o.sdl.height < 1) throw std::invalid_argument(v);
        o.sized = true;
      } else if (a[i] == "--fullscreen") {
        o.sdl.fullscreen = true;
      } else if (a[i] == "--silent") {
        o.sdl.silent = true;
      } else if (a[i] == "--offscreen") {
        o.sdl.offscreen = true;
      } else if (a[i] == "--fixed-step") {
        o.sdl.fixedStep = true;
      } else if (a[i] == "--trace") {
        o.trace = true;
      } else if (a[i] == "--console") {
        o.console = true;
      } else if (a[i] == "--screenshot") {
        if (!need(2)) return false;
        o.screenshotAt = std::stod(a[++i]);
        o.screenshotFile = a[++i];
      } else if (a[i] == "--quit-at") {
        if (!need(1)) return false;
        o.quitAt = std::stod(a[++i]);
      } else {
        error = "unknown option " + a[i];
        return false;
      }
    } catch (const std::exception&) {
      error = "bad value for " + a[i];
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  app::watchQuitSignals();
  Options o;
  std::string error;
  if (!parse(argc, argv, o, error)) {
    std::cerr << "error: " << error << "\n" << kUsage;
    return 2;
  }
  o.sdl.fitScreen = !o.sized;
  // An artist's folder may hold some of the files; the program's own placeholders stand in for
  // the rest.
  const std::string own = app::ownResources();
  if (o.sdl.resources.empty())
    o.sdl.resources = own;
  else if (std::error_code ec;
           !own.empty() && !std::filesystem::equivalent(o.sdl.resources, own, ec))
    o.sdl.placeholders = own;
  int status = 0;
  {
    app::WindowBook book;
    app::StartHooks hooks;
    // The book's console lines are its log, shown only when asked for; what the user must act
    // on is said on standard error either way.
    hooks.engine = [&o](engine::Engine& engine) {
      engine.noticeSink = [](const std::string& line) { std::cerr << line << "\n"; };
      if (o.trace) {
        engine.trace = [&engine](const std::string& line) {
          std::cout << engine.now() / 1000 << ' ' << line << '\n' << std::flush;
        };
      } else if (o.console) {
        engine.consoleSink = [](const std::string& line) {
          std::cout << line << '\n' << std::flush;
        };
      }
    };
    if (!book.start(o.sdl, hooks)) {
      std::cerr << "error: " << book.error() << "\n";
      return 1;
    }
    engine::Engine& engine = book.engine();
    engine::sdl::SdlApp& window = book.window();
    if (const std::string missing = app::missingNotice(book.runtime()); !missing.empty())
      std::cerr << missing << "\n";
    if (!o.trace && !o.console)
      window.notice = [](const std::string& line) { std::cerr << line << "\n"; };
    bool shot = o.screenshotAt < 0;
    window.run(engine, [&] {
      const double ms = static_cast<double>(engine.now()) / 1000.0;
      if (!shot && ms >= o.screenshotAt) {
        shot = true;
        if (engine::savePngFile(window.screenshot(engine.stage()), o.screenshotFile)) {
          engine.print("screenshot " + o.screenshotFile);
        } else {
          std::cerr << "error: could not write " << o.screenshotFile << "\n";
          status = 1;
        }
      }
      return app::quitSignal() == 0 && (o.quitAt < 0 || ms < o.quitAt);
    });
    engine.trace = nullptr;
  }
  if (app::quitSignal() != 0) app::endByQuitSignal();
  return status;
}
