// PNG files written chunk by chunk, for the tests of what the decoder must refuse or get right:
// chunks of any type, length and CRC, image data compressed with zlib, or as fixed-code literals.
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

// A zlib stream of the bytes as one block of fixed codes, each byte a literal: what a writer that
// never stores a block makes of noise, up to 9/8 of the bytes (8 bits for 0-143, 9 for 144-255).
inline std::string zlibbedAsLiterals(const std::string& raw) {
  // Each code with its bits reversed, as it goes out highest bit first.
  auto reversed = [](std::uint32_t code, int length) {
    std::uint32_t r = 0;
    for (int i = 0; i < length; ++i) r |= (code >> i & 1) << (length - 1 - i);
    return r;
  };
  std::uint32_t codes[256];
  int lengths[256];
  for (std::uint32_t v = 0; v < 256; ++v) {
    lengths[v] = v < 144 ? 8 : 9;
    codes[v] = reversed(v < 144 ? 0x30 + v : 0x190 + v - 144, lengths[v]);
  }
  std::string packed = "\x78\x01";
  std::uint64_t bits = 0;  // the stream's next bits, its first lowest
  int count = 0;
  auto put = [&](std::uint32_t v, int length) {
    bits |= std::uint64_t{v} << count;
    count += length;
    for (; count >= 8; count -= 8, bits >>= 8) packed += static_cast<char>(bits);
  };
  put(0b011, 3);  // the last block, of fixed codes
  for (const char c : raw)
    put(codes[static_cast<unsigned char>(c)], lengths[static_cast<unsigned char>(c)]);
  put(0, 7);  // the block's end
  if (count > 0) put(0, 8 - count);
  const auto check = static_cast<std::uint32_t>(adler32(adler32(0, nullptr, 0),
                                                        reinterpret_cast<const Bytef*>(raw.data()),
                                                        static_cast<uInt>(raw.size())));
  return packed + be32(check);
}

}  // namespace pngbytes
