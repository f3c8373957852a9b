// Placeholder pictures: a named card for images and buttons, a numbered grid for sprite sheets.
#pragma once

#include <string>
#include <vector>

#include "engine/display.h"
#include "tools/assetgen/canvas.h"

namespace assetgen {

// A card in the file's colour with a border and `lines` centred on it, the first one largest.
Canvas drawCard(int width, int height, const std::string& file,
                const std::vector<std::string>& lines);

// A sheet in the file's colour with every frame outlined and numbered from 1 in list order; a
// rectangle listed more than once carries all its numbers.
Canvas drawSheet(int width, int height, const std::string& file,
                 const std::vector<engine::FrameRect>& frames);

// Writes the canvas as a PNG file. Returns an error text, empty on success.
std::string writePng(const std::string& path, const Canvas& canvas);

}  // namespace assetgen
