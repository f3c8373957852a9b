#include <fstream>
#include <iostream>

#include "app/driver.h"
#include "app/quit_signals.h"
#include "book/book.h"

namespace {

int run(int argc, char** argv) {
  app::DriverOptions options;
#ifdef TUNEVALE_DEFAULT_RESOURCES
  options.resources = TUNEVALE_DEFAULT_RESOURCES;
#endif
  std::string scriptFile, error;
  if (!app::parseDriverArgs(std::vector<std::string>(argv + 1, argv + argc), options, scriptFile,
                            error)) {
    std::cerr << "error: " << error << "\n"
              << "usage: book-driver [--resources DIR] [--placeholders DIR] [--documents DIR] "
                 "[--caches DIR] [--platform NAME] [SCRIPT]\n";
    return 2;
  }
  if (scriptFile.empty())
    return app::runDriver(book::pages(), options, std::cin, std::cout, std::cerr);
  std::ifstream in(scriptFile);
  if (!in) {
    std::cerr << "error: cannot read " << scriptFile << "\n";
    return 2;
  }
  return app::runDriver(book::pages(), options, in, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
  app::watchQuitSignals();
  const int status = run(argc, argv);
  if (app::quitSignal() != 0) app::endByQuitSignal();
  return status;
}
