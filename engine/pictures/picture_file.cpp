#include "engine/pictures/picture_file.h"

#include <sys/stat.h>

#include "engine/base/system.h"
#include "engine/pictures/png_reader.h"

namespace engine {

namespace {

unsigned be16(std::string_view b, std::size_t at) {
  return static_cast<unsigned>(static_cast<unsigned char>(b[at])) << 8 |
         static_cast<unsigned char>(b[at + 1]);
}

// The size of the reader's own reading of the header; what else is wrong with it the decoder
// tells.
std::optional<PictureHeader> pngHeader(std::string_view b) {
  if (!b.starts_with(kPngSignature)) return std::nullopt;
  std::string unused;
  const auto h = readPngHeader(b.substr(kPngSignature.size()), unused);
  if (!h || h->width > 0x7fffffff || h->height > 0x7fffffff) return std::nullopt;
  return PictureHeader{PictureHeader::Format::Png, static_cast<int>(h->width),
                       static_cast<int>(h->height)};
}

unsigned byteAt(std::string_view b, std::size_t at) {
  return static_cast<unsigned char>(b[at]);
}

// The first frame header of a JPEG stream, found as the decoder finds it: between segments any
// byte up to an FF is skipped, as are fill bytes (FF FF) and a stuffed zero (FF 00), none of which
// is a segment. nullopt where the decoder would stop with an error before a frame.
std::optional<PictureHeader> jpegHeader(std::string_view b) {
  if (b.size() < 4 || byteAt(b, 0) != 0xFF || byteAt(b, 1) != 0xD8) return std::nullopt;
  std::size_t at = 2;
  for (;;) {
    while (at < b.size() && byteAt(b, at) != 0xFF) ++at;
    while (at < b.size() && byteAt(b, at) == 0xFF) ++at;
    if (at >= b.size()) return std::nullopt;
    const unsigned marker = byteAt(b, at++);
    if (marker == 0x00) continue;                                        // stuffed zero
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
    // A second start, the end, image data before any frame, or a marker the decoder refuses.
    const bool known = (marker >= 0xC0 && marker <= 0xCF) || (marker >= 0xDB && marker <= 0xDD) ||
                       (marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE;
    if (!known || at + 2 > b.size()) return std::nullopt;
    const unsigned length = be16(b, at);
    const bool frame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (length < 7 || at + 7 > b.size()) return std::nullopt;
      return PictureHeader{PictureHeader::Format::Jpeg, static_cast<int>(be16(b, at + 5)),
                           static_cast<int>(be16(b, at + 3))};
    }
    if (length < 2) return std::nullopt;
    at += length;
  }
}

}  // namespace

std::optional<PictureHeader> readPictureHeader(std::string_view bytes) {
  if (auto png = pngHeader(bytes)) return png;
  return jpegHeader(bytes);
}

std::string pictureSizeRefusal(std::int64_t width, std::int64_t height) {
  const std::string size = std::to_string(width) + " x " + std::to_string(height);
  if (width <= 0 || height <= 0) return "no size (" + size + ")";
  if (width > kMaxPictureSide || height > kMaxPictureSide || width * height > kMaxPicturePixels)
    return size + " pixels is more than the book shows";
  return {};
}

std::string pictureHeaderRefusal(std::string_view bytes) {
  if (bytes.empty()) return "empty";
  const auto h = readPictureHeader(bytes);
  if (!h) return "not a PNG or JPEG picture";
  return pictureSizeRefusal(h->width, h->height);
}

std::string pictureFileRefusal(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};  // missing: nothing to refuse
  if (!S_ISREG(st.st_mode)) return "not a regular file";
  if (static_cast<std::uintmax_t>(st.st_size) > kMaxPictureFileBytes)
    return std::to_string(st.st_size) + " bytes is more than a picture of the book holds";
  // A header sits in the first bytes; only a JPEG with long segments before its frame needs
  // more of the file.
  constexpr std::size_t kHeaderBytes = std::size_t{64} << 10;
  auto bytes = readFileStart(path, kHeaderBytes);
  if (bytes && !readPictureHeader(*bytes) && bytes->size() == kHeaderBytes)
    bytes = readFile(path, kMaxPictureFileBytes);
  if (!bytes) return {};
  return pictureHeaderRefusal(*bytes);
}

}  // namespace engine
