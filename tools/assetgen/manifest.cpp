#include "tools/assetgen/manifest.h"

#include <cstdio>
#include <set>

namespace assetgen {

namespace {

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

}  // namespace

std::string csvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string gridText(const std::vector<engine::FrameRect>& frames) {
  const std::vector<engine::FrameRect> cells = distinctFrames(frames);
  if (cells.empty()) return {};
  std::set<int> xs, ys;
  bool sameSize = true;
  for (const auto& f : cells) {
    xs.insert(f.x);
    ys.insert(f.y);
    sameSize = sameSize && f.width == cells[0].width && f.height == cells[0].height;
  }
  const std::size_t n = cells.size();
  if (!sameSize) return std::to_string(n) + " cells of several sizes";
  std::string text = std::to_string(xs.size()) + "x" + std::to_string(ys.size()) + " of " +
                     std::to_string(cells[0].width) + "x" + std::to_string(cells[0].height);
  if (n < xs.size() * ys.size()) text += ", " + std::to_string(n) + " used";
  return text;
}

std::string manifestCsv(const Plan& plan) {
  std::string csv = row({"file", "kind", "width", "height", "frames", "grid", "seconds", "page"});
  for (const PictureJob& p : plan.pictures)
    csv += row({kImageFolder + p.file, kindName(p.kind), std::to_string(p.width),
                std::to_string(p.height), "", "", "", std::to_string(p.page)});
  for (const SheetJob& s : plan.sheets)
    csv += row({kSpriteFolder + s.file, "sheet", std::to_string(s.width), std::to_string(s.height),
                std::to_string(s.frames.size()), gridText(s.frames), "", std::to_string(s.page)});
  for (const SoundJob& s : plan.sounds)
    csv += row({kSoundFolder + s.file, "sound", "", "", "", "", seconds(s.lengthMs),
                std::to_string(s.page)});
  return csv;
}

}  // namespace assetgen
