// PNG files written chunk by chunk, for the tests of what the decoder must refuse or get right:
// chunks of any type, length and CRC, image data compressed with zlib or written as it is.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>

namespace pngbytes {

inline const std::string kSignature("\x89PNG\r\n\x1a\n", 8);

inline std::string be32(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}

inline std::uint32_t crcOf(const std::string& bytes) {
  return static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// A chunk: its length, type, data and CRC (`crcFlip` xored into the CRC).
inline std::string chunk(const std::string& type, const std::string& data,
                         std::uint32_t crcFlip = 0) {
  return be32(static_cast<std::uint32_t>(data.size())) + type + data +
         be32(crcOf(type + data) ^ crcFlip);
}

inline std::string ihdr(std::uint32_t w, std::uint32_t h, int depth, int colour,
                        int interlace = 0) {
  return chunk("IHDR", be32(w) + be32(h) +
                           std::string{static_cast<char>(depth), static_cast<char>(colour), 0, 0,
                                       static_cast<char>(interlace)});
}

// A zlib stream of the bytes.
inline std::string zlibbed(const std::string& raw) {
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(size, '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &size,
           reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()));
  packed.resize(size);
  return packed;
}

}  // namespace pngbytes
