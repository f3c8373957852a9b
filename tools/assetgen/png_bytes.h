// PNG encoding in memory, for the pictures of both kinds.
#pragma once

#include "common/encoded.h"

namespace assetgen {

// Encodes rows of 3 (RGB) or 4 (RGBA) channels; `fast` trades size for speed.
encoded::Encoded encodePng(int width, int height, int channels, const void* pixels, bool fast);

}  // namespace assetgen
