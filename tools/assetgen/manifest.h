// The list of every file the pages name, for whoever makes the art: one row a file, as CSV that
// a spreadsheet opens.
#pragma once

#include <string>
#include <vector>

#include "common/plan.h"
#include "engine/scene/display.h"

namespace assetgen {

// A header row, then one row a file in folder and name order: its path in the resource folder,
// kind (background, cut-out, sheet, sound), pixel size; a sheet's frames, grid, cells and the
// cell of each frame; a sound's length in seconds, channels and rate; and the first page that
// names it.
std::string manifestCsv(const asset_plan::Plan& plan);

// How a sheet's distinct frames lie: "6x3 of 602x602, margin 1, gap 2" for a full grid of equal
// cells (the margin before the first cell, the gap between cells; "margin 1 left, 3 top" and
// "gap 2 across, 4 down" when the axes differ), "6x3 of 602x602, margin 1, gap 2, 16 used" for a
// partly used one, "..., unevenly spaced" when the gaps differ, "5 cells of several sizes"
// otherwise.
std::string gridText(const std::vector<engine::FrameRect>& frames);

// A sheet's distinct frames in the order of their first listing, numbered from 1:
// "563x721 at 1,1; 563x720 at 1131,1" (width x height at left, top).
std::string cellsText(const std::vector<engine::FrameRect>& frames);

// The cell each frame shows, by its number in cellsText: "1 2 1 2 3".
std::string frameCellsText(const std::vector<engine::FrameRect>& frames);

// One CSV field: quoted, with its quotes doubled, when it holds a comma, a quote or a line break.
std::string csvField(const std::string& text);

}  // namespace assetgen
