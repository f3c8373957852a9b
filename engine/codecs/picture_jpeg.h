// JPEG decoding at a fraction of the file's size, taken from the compressed data itself: a
// picture drawn at half its size or less is never decoded whole first.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

// The most scans a progressive file may have. A painting has about ten; each scan is another
// pass over the picture, so thousands of them would hold a decoder for minutes. The blocks its
// scans read are bounded besides, by the picture's size.
constexpr int kMaxJpegScans = 256;

// The largest of 8, 4 and 2 that divides `shrink` (1 when none does): what the JPEG decoder
// itself scales by.
int jpegScaleFor(int shrink);

// Decodes a JPEG's bytes at 1/scale of its size (scale 1, 2, 4 or 8), row by row, as RGBA (CMYK
// and YCCK files converted). Its scans are weighed first, before any is read: too many, or
// reading too many blocks or keeping too many coefficients for the picture's size, and it is
// refused. `start` is told the file's size as the decoder reads it and the rows' width and height
// before anything is made for them, and returns why not to go on (empty: go on); then `row` gets
// each row. False when the picture was not decoded whole (rows may have been given), with `why`
// saying so: "refused: ..." (the scans' weight, or what `start` said) or "cannot be decoded: ..."
// (the decoder's own words; "cut short" for a file that ends early or a scan cut by a marker).
bool decodeJpegRows(const std::string& bytes, int scale,
                    const std::function<std::string(int fileW, int fileH, int w, int h)>& start,
                    const std::function<void(const std::uint8_t* rgba)>& row, std::string& why);

}  // namespace engine
