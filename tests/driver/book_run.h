// Runs the book itself, on the generated placeholder assets.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "book/book.h"
#include "driver_support.h"
#include "engine/base/clock.h"

inline DriverRun runBook(const std::string& script, app::DriverOptions options = {}) {
  static const std::vector<folio::PageData> pages = book::pages();
  options.resources = TUNEVALE_ASSETS;
  return runScript(pages, script, options);
}

inline long timeOf(const std::string& line) {
  return std::stol(line.substr(0, line.find(' ')));
}

// "wait" lines move the clock in whole microseconds: "16.667" is 16,667 of them.
inline std::string waitLine(engine::Micros us) {
  std::string frac = std::to_string(us % 1000);
  return "wait " + std::to_string(us / 1000) + "." + std::string(3 - frac.size(), '0') + frac +
         "\n";
}

// Moves the clock from `now` to `until`; then to every frame up to `last`, dumping `what` at each.
// `now` follows the clock; returns the number of dumps.
inline int dumpEveryFrame(std::string& script, engine::Micros& now, engine::Micros until,
                          engine::Micros last, const std::string& what) {
  if (until > now) script += waitLine(until - now);
  now = std::max(now, until);
  int dumps = 0;
  std::int64_t k = now * engine::kFramesPerSecond / 1'000'000;
  while (engine::frameTime(k) <= now) ++k;
  for (; engine::frameTime(k) <= last; ++k) {
    script += waitLine(engine::frameTime(k) - now) + "dump " + what + "\n";
    now = engine::frameTime(k);
    ++dumps;
  }
  return dumps;
}

// Samples of an object, one a frame; each still sample after another still one must stand
// upright, and the last, after the flight, stands on the rest point, upright.
inline void expectStillUpright(const std::vector<nlohmann::json>& samples, double x, double y,
                               const std::string& what) {
  int still = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const nlohmann::json& s = samples[i];
    const bool here = s["x"] == x && s["y"] == y;
    if (here && i > 0 && samples[i - 1]["x"] == x && samples[i - 1]["y"] == y) {
      EXPECT_EQ(s["rotation"].get<double>(), 0) << what << " sample " << i << " " << s;
      ++still;
    }
  }
  // The still segment lasts at least a dozen frames; the rest follows it.
  EXPECT_GE(still, 12) << what;
  ASSERT_FALSE(samples.empty()) << what;
  const nlohmann::json& rest = samples.back();
  EXPECT_EQ(rest["x"], x) << what << " " << rest;
  EXPECT_EQ(rest["y"], y) << what << " " << rest;
  EXPECT_EQ(rest["rotation"].get<double>(), 0) << what << " " << rest;
  EXPECT_EQ(rest["xScale"], 1) << what << " " << rest;
}
