// Runs a script through the driver in-process and keeps its trace lines.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/driver.h"
#include "folio/page_data.h"

struct DriverRun {
  int exitCode = 0;
  std::string out, err;
  std::vector<std::string> lines;

  bool has(const std::string& text) const { return out.find(text) != std::string::npos; }
  // Lines that contain `text`, in order.
  std::vector<std::string> grep(const std::string& text) const {
    std::vector<std::string> found;
    for (const auto& l : lines)
      if (l.find(text) != std::string::npos) found.push_back(l);
    return found;
  }
  // Index of the first line at or after `from` containing `text`, or -1.
  int find(const std::string& text, int from = 0) const {
    for (int i = from; i < static_cast<int>(lines.size()); ++i)
      if (lines[static_cast<std::size_t>(i)].find(text) != std::string::npos) return i;
    return -1;
  }
  // The JSON of the n-th dump line.
  std::string dump(int n = 0) const {
    auto d = grep(" dump ");
    if (n >= static_cast<int>(d.size())) return {};
    return d[static_cast<std::size_t>(n)].substr(d[static_cast<std::size_t>(n)].find(" dump ") + 6);
  }
};

inline DriverRun runScript(const std::vector<folio::PageData>& pages, const std::string& script,
                           app::DriverOptions options = {}) {
  std::istringstream in(script);
  std::ostringstream out, err;
  DriverRun r;
  r.exitCode = app::runDriver(pages, options, in, out, err);
  r.out = out.str();
  if (std::getenv("TUNEVALE_TEST_TRACE"))
    std::fprintf(stderr, "%s%s", r.out.c_str(), r.err.c_str());
  r.err = err.str();
  std::istringstream lines(r.out);
  for (std::string l; std::getline(lines, l);) r.lines.push_back(l);
  return r;
}
