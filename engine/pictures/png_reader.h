// PNG files read by the engine itself: the chunks walked with every size checked before anything
// is made for it, the image data inflated a band of rows at a time as its chunks are read and its
// rows unfiltered a pixel at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::string_view kPngSignature{"\x89PNG\r\n\x1a\n", 8};

// What a PNG's header chunk says of its picture, and what its rows take.
struct PngHeader {
  std::uint32_t width = 0, height = 0;
  int depth = 0, colour = 0, interlace = 0;

  int channels() const;
  int bits() const { return channels() * depth; }
  std::size_t rowBytes(std::uint32_t w) const {
    return (static_cast<std::size_t>(w) * bits() + 7) / 8;
  }
};

// The header chunk's length, type, data and CRC, which follow the signature.
inline constexpr std::size_t kPngHeaderChunkBytes = 25;

// The header chunk read from the first kPngHeaderChunkBytes of `chunk`; nullopt when they are
// too few or another chunk's ("cannot be decoded: IHDR: invalid" in `why`). `why` is left empty
// when the picture may be decoded, else says as the reader does what is wrong: "cannot be
// decoded: IHDR: CRC error", "refused: " and pictureSizeRefusal's words, or "cannot be decoded:
// Invalid IHDR data".
std::optional<PngHeader> readPngHeader(std::string_view chunk, std::string& why);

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
// the picture needs, "IDAT: compressed data too large" for more than deflate can take for its
// rows). Ancillary chunks with a wrong CRC are passed over; what follows the image data is not
// read.
bool readPngRows(std::FILE* file, PngRows& rows, std::string& why);

}  // namespace engine
