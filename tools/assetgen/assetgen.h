// Placeholder pictures and sounds for every file that the pages name, so that the book's real
// loading code runs without the real art.
#pragma once

#include <string>
#include <vector>

#include "folio/page_data.h"

namespace assetgen {

struct FileEntry {
  std::string path;    // relative to the resource folder: "assets/images/p1/fondo.png"
  std::string detail;  // "2048x1536", "music, 23.456 s", ...
};

struct Report {
  std::vector<FileEntry> written;   // made by this run
  std::vector<FileEntry> found;     // already there (an earlier run's, or the user's own): kept
  std::vector<std::string> notes;   // files that layers name in different ways, and what was made
  std::vector<std::string> errors;  // what could not be made
};

// Placeholders are cards and tones that are quick to make and name themselves; pictures and
// sounds of the real kind have the same names and sizes but weigh what finished art weighs
// (painted full pages as RGB, cut-outs and sheets as RGBA, stereo MP3 at 128 kbit/s), for
// measuring speed and memory.
enum class Style { Placeholder, RealKind };

// Writes into `resourceDir`/assets/{images,sprites,audios}/ each named file that is missing.
// A file that exists is never touched. Files are written whole or not at all.
Report generate(const std::vector<folio::PageData>& pages, const std::string& resourceDir,
                Style style = Style::Placeholder);

}  // namespace assetgen
