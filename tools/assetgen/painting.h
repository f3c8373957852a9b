// Pictures of the real kind for measuring: painted-looking, compressing and decoding like
// illustrations (soft colour fields, hard-edged forms, brush-sized blotches, detail down to a
// few pixels and canvas grain), not flat cards.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/encoded.h"
#include "engine/scene/display.h"

namespace assetgen {

// Row-major pixels with 3 (RGB) or 4 (RGBA) channels.
struct Pixels {
  int width = 0, height = 0, channels = 3;
  std::vector<std::uint8_t> data;
};

// An opaque full-page illustration.
Pixels paintBackground(int width, int height, std::string_view name);
// The same with the fine detail of a photograph, for a JPEG file.
Pixels paintPhoto(int width, int height, std::string_view name);

// A cut-out on a transparent ground: one painted figure in each rectangle (the whole picture
// when `cells` is empty), soft-edged.
Pixels paintCutouts(int width, int height, std::string_view name,
                    const std::vector<engine::FrameRect>& cells);

// The pixels as a PNG with the usual compression and filters.
encoded::Encoded pixelsPng(const Pixels& pixels);
// Opaque (RGB) pixels as a JPEG of photo quality.
encoded::Encoded pixelsJpeg(const Pixels& pixels);

// The same, written to `path` (encoded::writeEncoded). Return an error text, empty on success.
std::string writePixelsPng(const std::string& path, const Pixels& pixels);
std::string writePixelsJpeg(const std::string& path, const Pixels& pixels);

}  // namespace assetgen
