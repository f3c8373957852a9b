#include <fcntl.h>

#include <cerrno>
#include <csignal>
#include <iostream>

#include "app/driver.h"
#include "app/quit_signals.h"
#include "app/script_input.h"
#include "book/book.h"
#include "common/command_line.h"
#include "common/exit_status.h"
#include "engine/base/format.h"

namespace {

const char* kUsage =
    "usage: book-driver [--resources DIR] [--placeholders DIR] [--documents DIR] [--caches DIR]\n"
    "                   [--platform NAME] [SCRIPT]\n"
    "       book-driver --help | --version\n";

const char* kHelp =
    "\n"
    "Runs the book on the headless backend from SCRIPT (standard input when none or -), one\n"
    "command a line, and prints a trace of what happens with the book's clock in ms. A line it\n"
    "cannot run prints \"error: line N: WHY\" and ends it with status 2.\n"
    "\n"
    "  --resources DIR   the resource folder (default: the build's placeholders)\n"
    "  --placeholders DIR  the files that stand in for those the resource folder lacks or\n"
    "                    cannot use (default: none; such a file is left out)\n"
    "  --documents DIR   the documents folder (default: a fresh temporary one, removed at exit)\n"
    "  --caches DIR      the caches folder (default: a fresh temporary one, removed at exit)\n"
    "  --platform NAME   the platform name the system reports (default: Linux)\n"
    "  -h, --help        print this help\n"
    "  --version         print the version\n"
    "\n"
    "Commands: wait MS, tap X Y, tapon NAME, touch X Y down|move|up, key NAME down|up,\n"
    "alert N, dump page|object NAME|channels|registries|files|context|navigation,\n"
    "screenshot FILE [W H], quit.\n";

int run(int argc, char** argv) {
  app::DriverOptions options;
#ifdef TUNEVALE_DEFAULT_RESOURCES
  options.resources = TUNEVALE_DEFAULT_RESOURCES;
#endif
  std::string scriptFile, error;
  switch (app::parseDriverArgs(std::vector<std::string>(argv + 1, argv + argc), options, scriptFile,
                               error)) {
    case command_line::Parsed::Help:
      std::cout << kUsage << kHelp;
      return 0;
    case command_line::Parsed::Version:
      std::cout << command_line::versionLine("book-driver") << "\n";
      return 0;
    case command_line::Parsed::Bad:
      std::cerr << "book-driver: " << error << "\n" << kUsage;
      return 2;
    case command_line::Parsed::Run:
      break;
  }
  const bool fromStdin = scriptFile.empty() || scriptFile == "-";
  const int fd = fromStdin ? 0 : ::open(scriptFile.c_str(), O_RDONLY | O_CLOEXEC);
  // An open the signal cut short (a pipe that no writer opened) is not told.
  if (fd < 0 && app::quitSignal() != 0) app::endByQuitSignal();
  if (fd < 0) {
    std::cerr << "error: " << app::cannotRead(scriptFile, errno) << "\n";
    return 2;
  }
  app::ScriptInput input(fd, fromStdin ? "standard input" : scriptFile, !fromStdin);
  std::istream script(&input);
  // As standard input's own stream: the trace so far is out before each line is read, so that
  // what reads it sees the answers before the driver waits, and a screenshot to /dev/stdout
  // follows whole lines.
  script.tie(&std::cout);
  return app::runDriver(book::pages(), options, script, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
  app::watchQuitSignals();
  // A reader of the trace that goes is a failed write, told and cleaned up after, not an end
  // without a word that leaves the temporary folders.
  std::signal(SIGPIPE, SIG_IGN);
  const int status = run(argc, argv);
  if (app::quitSignal() != 0) app::endByQuitSignal();
  return command_line::exitStatus(status);
}
