// Runs the book itself, on the generated placeholder assets.
#pragma once

#include "book/book.h"
#include "driver_support.h"

inline DriverRun runBook(const std::string& script, app::DriverOptions options = {}) {
  static const std::vector<folio::PageData> pages = book::pages();
  options.resources = TUNEVALE_ASSETS;
  return runScript(pages, script, options);
}

inline long timeOf(const std::string& line) {
  return std::stol(line.substr(0, line.find(' ')));
}
