// Damaged PNGs made from the small files of tests/png_corpus by seeded mutations: a bit flipped,
// a file cut, a chunk dropped or repeated, a header field or a chunk's byte changed with its CRC
// made right again, a byte of the inflated image data changed and packed again. Our reader never
// fails otherwise than by saying so (the sanitizer build checks its memory), and where libpng
// gives a picture too, the two are the same.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/base/system.h"
#include "png_bytes.h"
#include "png_differential.h"

namespace {

struct Chunk {
  std::string type, data;
};

std::vector<Chunk> chunksOf(const std::string& png) {
  std::vector<Chunk> out;
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const auto* p = reinterpret_cast<const unsigned char*>(png.data() + at);
    const std::size_t length = std::size_t{p[0]} << 24 | p[1] << 16 | p[2] << 8 | p[3];
    if (at + 12 + length > png.size()) break;
    out.push_back({png.substr(at + 4, 4), png.substr(at + 8, length)});
    at += 12 + length;
  }
  return out;
}

std::string fileOf(const std::vector<Chunk>& chunks) {
  std::string out = pngbytes::kSignature;
  for (const Chunk& c : chunks) out += pngbytes::chunk(c.type, c.data);
  return out;
}

std::string inflated(const std::string& packed) {
  std::string out(1 << 16, '\0');
  uLongf size = out.size();
  if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                 reinterpret_cast<const Bytef*>(packed.data()),
                 static_cast<uLong>(packed.size())) != Z_OK)
    return {};
  out.resize(size);
  return out;
}

std::string mutated(const std::string& seed, std::mt19937& rng) {
  auto below = [&](std::size_t n) { return n == 0 ? 0 : std::size_t{rng()} % n; };
  auto byte = [&] { return static_cast<char>(rng()); };
  std::vector<Chunk> chunks = chunksOf(seed);
  std::string file = seed;
  switch (rng() % 7) {
    case 0:  // a bit flipped anywhere
      file[below(file.size())] ^= static_cast<char>(1 << (rng() % 8));
      return file;
    case 1:  // cut
      return file.substr(0, below(file.size()));
    case 2:  // a chunk dropped or repeated
      if (rng() % 2)
        chunks.erase(chunks.begin() + static_cast<long>(below(chunks.size())));
      else
        chunks.insert(chunks.begin() + static_cast<long>(below(chunks.size())),
                      chunks[below(chunks.size())]);
      return fileOf(chunks);
    case 3: {  // a header field: size, depth, colour type, interlacing
      std::string& h = chunks[0].data;
      const std::size_t at = std::vector<std::size_t>{3, 7, 8, 9, 12}[below(5)];
      h[at] = at < 8 ? static_cast<char>(1 + below(40)) : byte();
      if (at == 8) h[at] = static_cast<char>(std::vector<int>{1, 2, 4, 8, 16}[below(5)]);
      if (at == 9) h[at] = static_cast<char>(std::vector<int>{0, 2, 3, 4, 6}[below(5)]);
      if (at == 12) h[at] = static_cast<char>(below(2));
      return fileOf(chunks);
    }
    case 4: {  // a byte of a chunk other than the header, its CRC right
      Chunk& c = chunks[1 + below(chunks.size() - 1)];
      if (!c.data.empty()) c.data[below(c.data.size())] = byte();
      return fileOf(chunks);
    }
    default: {  // a byte of the inflated image data (a filter type, a sample), packed again
      for (Chunk& c : chunks) {
        if (c.type != "IDAT") continue;
        std::string raw = inflated(c.data);
        if (raw.empty()) break;
        const int changes = 1 + static_cast<int>(below(3));
        for (int i = 0; i < changes; ++i) raw[below(raw.size())] = byte();
        if (rng() % 4 == 0) raw.resize(below(raw.size() + 8), '\0');
        c.data = pngbytes::zlibbed(raw);
        break;
      }
      return fileOf(chunks);
    }
  }
}

}  // namespace

TEST(PngMutations, AreToldOrDecodedAsLibpngDecodesThem) {
  std::mt19937 rng(20261228);
  int both = 0, seeds = 0;
  for (const auto& e : std::filesystem::directory_iterator(TUNEVALE_PNG_CORPUS)) {
    const auto seed = engine::readFile(e.path().string(), 1 << 16);
    ASSERT_TRUE(seed);
    ASSERT_TRUE(pngdifferential::compare(*seed).ours) << e.path();
    ++seeds;
    for (int i = 0; i < 600; ++i) {
      const std::string bytes = mutated(*seed, rng);
      const auto o = pngdifferential::compare(bytes);
      ASSERT_EQ(o.mismatch, "") << e.path() << ", mutation " << i;
      both += o.ours && o.libpng;
    }
  }
  EXPECT_GE(seeds, 6);
  // Enough of them decode for the pixels to be compared, not only the refusals.
  EXPECT_GT(both, 600);
}
