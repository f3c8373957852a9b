// PNG files read by the engine itself: the chunks walked with every size checked before anything
// is made for it, the image data inflated a band of rows at a time as its chunks are read and its
// rows unfiltered a pixel at a time.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::string_view kPngSignature{"\x89PNG\r\n\x1a\n", 8};

// Where the rows of a PNG go.
class PngRows {
 public:
  virtual ~PngRows() = default;
  // The picture's size, when its image data begins; nothing is made for it before.
  virtual void start(int width, int height) = 0;
  // Each row, top to bottom.
  virtual void row(const std::uint8_t* rgba) = 0;
};

// Decodes the PNG read from `file`, just past its signature, row by row as RGBA8: palettes (with
// their transparency), grey and sub-byte depths widened, a tRNS colour made transparent, 16-bit
// samples cut to their high byte, Adam7 files put together first. False when the picture was
// not decoded whole (rows may have been given), with `why` saying so: "refused: ..." (a size
// over pictureSizeRefusal's limits, known before anything is made for it) or "cannot be
// decoded: ..." ("cut short" for a file that ends early, "IDAT: CRC error" for a damaged chunk
// the picture needs). Ancillary chunks with a wrong CRC are passed over; what follows the image
// data is not read.
bool readPngRows(std::FILE* file, PngRows& rows, std::string& why);

}  // namespace engine
