/*
 * Turns an asset plan into CSV text, taking pictures first, then sheets, then sounds, in the order
 * the plan holds them. Each job becomes one row, with empty fields where a column does not apply
 * to its kind. A sheet's layout is worked out from its frame rectangles, by collecting the
 * distinct left and top positions and measuring the gaps between them. The grid, cell list and
 * frame numbers all start from the same distinctFrames result, which keeps the numbers in one
 * column matched to the cells in another.
 */
#include "tools/assetgen/manifest.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <optional>
#include <set>

#include "tools/assetgen/mp3_file.h"

namespace assetgen {

namespace {

// Quotes through csvField, so callers pass raw text; grid descriptions contain commas and rely on
// this.
std::string row(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) line += (i ? "," : "") + csvField(fields[i]);
  return line + "\n";
}

std::string seconds(double ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", ms / 1000);
  return text;
}

// Where the cells of one axis start: the first one's offset, and the gap between neighbours
// (none with one cell; `even` false when the gaps differ).
struct Axis {
  int margin = 0;
  std::optional<int> gap;
  bool even = true;
};

// `starts` must not be empty. Being a set, it is sorted and free of duplicates, so neighbours in
// it are neighbouring columns or rows. Starts 1, 605 and 1209 with side 602 give margin 1 and gap
// 2 twice, so even stays true. Overlapping cells give a negative gap.
Axis axisOf(const std::set<int>& starts, int side) {
  Axis a{*starts.begin(), std::nullopt, true};
  for (auto it = std::next(starts.begin()); it != starts.end(); ++it) {
    const int gap = *it - *std::prev(it) - side;
    // Later gaps are compared with the first one, which is kept.
    if (a.gap && *a.gap != gap) a.even = false;
    if (!a.gap) a.gap = gap;
  }
  return a;
}

std::string spacingText(const Axis& x, const Axis& y) {
  if (!x.even || !y.even) return ", unevenly spaced";
  std::string text = x.margin == y.margin ? ", margin " + std::to_string(x.margin)
                                          : ", margin " + std::to_string(x.margin) + " left, " +
                                                std::to_string(y.margin) + " top";
  // Two numbers are needed only when both axes have a gap and these differ. Otherwise one number
  // serves both, or the only axis with more than one cell; a single cell gets no gap text.
  if (x.gap && y.gap && *x.gap != *y.gap)
    text += ", gap " + std::to_string(*x.gap) + " across, " + std::to_string(*y.gap) + " down";
  else if (x.gap || y.gap)
    text += ", gap " + std::to_string(x.gap ? *x.gap : *y.gap);
  return text;
}

}  // namespace

std::string csvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  // The text a,"b becomes "a,""b".
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string gridText(const std::vector<engine::FrameRect>& frames) {
  const std::vector<engine::FrameRect> cells = asset_plan::distinctFrames(frames);
  if (cells.empty()) return {};
  // The sizes of these sets are the column and row counts, however many cells share a start.
  std::set<int> xs, ys;
  bool sameSize = true;
  for (const auto& f : cells) {
    xs.insert(f.x);
    ys.insert(f.y);
    sameSize = sameSize && f.width == cells[0].width && f.height == cells[0].height;
  }
  const std::size_t n = cells.size();
  // Gaps are measured with one width and one height for the whole sheet, so mixed sizes must leave
  // before that.
  if (!sameSize) return std::to_string(n) + " cells of several sizes";
  std::string text = std::to_string(xs.size()) + "x" + std::to_string(ys.size()) + " of " +
                     std::to_string(cells[0].width) + "x" + std::to_string(cells[0].height) +
                     spacingText(axisOf(xs, cells[0].width), axisOf(ys, cells[0].height));
  // Cells of equal size differ in position, so fewer cells than columns times rows means holes: 16
  // cells over 6 columns and 3 rows adds ", 16 used".
  if (n < xs.size() * ys.size()) text += ", " + std::to_string(n) + " used";
  return text;
}

std::string cellsText(const std::vector<engine::FrameRect>& frames) {
  std::string text;
  for (const auto& c : asset_plan::distinctFrames(frames))
    text += (text.empty() ? "" : "; ") + std::to_string(c.width) + "x" + std::to_string(c.height) +
            " at " + std::to_string(c.x) + "," + std::to_string(c.y);
  return text;
}

std::string frameCellsText(const std::vector<engine::FrameRect>& frames) {
  const std::vector<engine::FrameRect> cells = asset_plan::distinctFrames(frames);
  std::string text;
  for (const auto& f : frames) {
    // All four values must match, since cells of different sizes can share a corner.
    const auto at = std::find_if(cells.begin(), cells.end(), [&](const engine::FrameRect& c) {
      return c.x == f.x && c.y == f.y && c.width == f.width && c.height == f.height;
    });
    // Adding 1 makes the numbers start at 1: frames A, B, A give "1 2 1".
    text += (text.empty() ? "" : " ") + std::to_string(at - cells.begin() + 1);
  }
  return text;
}

std::string manifestCsv(const asset_plan::Plan& plan) {
  // These twelve columns fix the field order; each row built below must supply twelve fields too,
  // or its values slide under the wrong heading.
  std::string csv = row({"file", "kind", "width", "height", "frames", "grid", "cells",
                         "frame cells", "seconds", "channels", "rate", "page"});
  for (const asset_plan::PictureJob& p : plan.pictures)
    csv += row({asset_plan::kImageFolder + p.file, asset_plan::kindName(p.kind),
                std::to_string(p.width), std::to_string(p.height), "", "", "", "", "", "", "",
                std::to_string(p.page)});
  for (const asset_plan::SheetJob& s : plan.sheets)
    csv += row({asset_plan::kSpriteFolder + s.file, "sheet", std::to_string(s.width),
                std::to_string(s.height), std::to_string(s.frames.size()), gridText(s.frames),
                cellsText(s.frames), frameCellsText(s.frames), "", "", "", std::to_string(s.page)});
  // Channels and rate come from the shared constants, not from the job, so they are the same in
  // each sound row.
  for (const asset_plan::SoundJob& s : plan.sounds)
    csv += row({asset_plan::kSoundFolder + s.file, "sound", "", "", "", "", "", "",
                seconds(s.lengthMs), std::to_string(kFinishedSoundChannels),
                std::to_string(kSoundRate), std::to_string(s.page)});
  return csv;
}

}  // namespace assetgen
