// JPEG files for the pictures whose names say JPEG.
#pragma once

#include <cstdint>
#include <string>

#include "common/encoded.h"

namespace jpeg_file {

// The quality of a photograph saved for print: what finished art of the book would use.
constexpr int kJpegQuality = 90;

// Encodes `rgb` (3 bytes a pixel, row by row) as a baseline JPEG.
encoded::Encoded encodeJpeg(const std::uint8_t* rgb, int width, int height, int quality);

// True for a name ending in ".jpg" or ".jpeg", in any case.
bool jpegName(const std::string& file);

}  // namespace jpeg_file
