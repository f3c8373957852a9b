// The list of every file the pages name, for whoever makes the art: one row a file, as CSV that
// a spreadsheet opens.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/display.h"
#include "tools/assetgen/plan.h"

namespace assetgen {

// A header row, then one row a file in folder and name order: its path in the resource folder,
// kind (background, cut-out, sheet, sound), pixel size, a sheet's frames and grid, a sound's
// length in seconds, and the first page that names it.
std::string manifestCsv(const Plan& plan);

// How a sheet's distinct frames lie: "6x3 of 602x602" for a full grid of equal cells,
// "6x3 of 602x602, 16 used" for a partly used one, "5 cells of several sizes" otherwise.
std::string gridText(const std::vector<engine::FrameRect>& frames);

// One CSV field: quoted, with its quotes doubled, when it holds a comma, a quote or a line break.
std::string csvField(const std::string& text);

}  // namespace assetgen
