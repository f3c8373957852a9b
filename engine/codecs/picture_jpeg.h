// JPEG decoding at a fraction of the file's size, taken from the compressed data itself: a
// picture drawn at half its size or less is never decoded whole first.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

// The largest of 8, 4 and 2 that divides `shrink` (1 when none does): what the JPEG decoder
// itself scales by.
int jpegScaleFor(int shrink);

// Decodes a JPEG's bytes at 1/scale of its size (scale 1, 2, 4 or 8), row by row: `start` is
// told the file's size and the rows' width and height, then `row` gets each row as RGBA.
// False when the bytes are not a JPEG that can be read so (rows may have been given).
bool decodeJpegRows(const std::string& bytes, int scale,
                    const std::function<bool(int fileW, int fileH, int w, int h)>& start,
                    const std::function<void(const std::uint8_t* rgba)>& row);

}  // namespace engine
