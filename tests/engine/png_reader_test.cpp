// The engine's own PNG reader gives what libpng gives, byte for byte: for PNGs of every colour
// type, depth and interlacing that libpng writes, for every picture file of the book, and for
// damaged files where both decode; its vector unfilter equals the plain one.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "common/png_reference.h"
#include "engine/base/system.h"
#include "engine/pictures/picture.h"
#include "engine/pictures/picture_file.h"
#include "engine/pictures/png_reader.h"
#include "engine/pictures/png_unfilter.h"
#include "png_bytes.h"
#include "test_files.h"

namespace fs = std::filesystem;

namespace {

struct Written {
  const char* what;
  int colour, depth, width, height;
  bool interlaced = false;
  // tRNS: the palette's alphas, or the grey level or colour (a sample of the picture's own).
  bool transparency = false;
  int paletteEntries = 0;
};

// Samples at random (palette indices too, up to 255 whatever the palette holds), written by
// libpng with every filter tried.
std::string writeWithLibpng(const Written& w, const std::string& path) {
  std::mt19937 rng(static_cast<unsigned>(w.colour * 100 + w.depth * 10 + w.width));
  const int channels = w.colour == PNG_COLOR_TYPE_RGB          ? 3
                       : w.colour == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                       : w.colour == PNG_COLOR_TYPE_RGBA       ? 4
                                                               : 1;
  const std::size_t rowBytes = (static_cast<std::size_t>(w.width) * channels * w.depth + 7) / 8;
  std::vector<std::uint8_t> data(rowBytes * w.height);
  for (auto& b : data) b = static_cast<std::uint8_t>(rng());
  // Repeats, so that every filter finds its use, and a few flat runs.
  for (std::size_t i = rowBytes; i < data.size(); i += 3) data[i] = data[i - rowBytes];
  std::vector<png_bytep> rows;
  for (int y = 0; y < w.height; ++y) rows.push_back(&data[rowBytes * y]);
  std::vector<png_color> palette;
  std::vector<png_byte> alphas;
  for (int i = 0; i < w.paletteEntries; ++i) {
    palette.push_back(
        {static_cast<png_byte>(rng()), static_cast<png_byte>(rng()), static_cast<png_byte>(rng())});
    alphas.push_back(static_cast<png_byte>(rng()));
  }
  // The first pixel's samples (zeros past the data of a picture too small for them).
  auto at = [&](std::size_t i) { return i < data.size() ? data[i] : 0; };
  png_color_16 clear{};
  clear.gray = clear.red = static_cast<png_uint_16>(w.depth == 16  ? at(0) << 8 | at(1)
                                                    : w.depth == 8 ? at(0)
                                                                   : at(0) >> (8 - w.depth));
  if (w.depth >= 8) {
    const bool wide = w.depth == 16;
    clear.green = static_cast<png_uint_16>(wide ? at(2) << 8 | at(3) : at(1));
    clear.blue = static_cast<png_uint_16>(wide ? at(4) << 8 | at(5) : at(2));
  }

  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return "cannot write " + path;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::string error = "libpng failed";
  if (info && !setjmp(png_jmpbuf(png))) {
    png_init_io(png, out);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w.width), static_cast<png_uint_32>(w.height),
                 w.depth, w.colour, w.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    if (w.transparency)
      png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size() / 2 + 1), &clear);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
    png_set_check_for_invalid_index(png, 0);
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    error.clear();
  }
  png_destroy_write_struct(&png, &info);
  std::fclose(out);
  return error;
}

// Our reading of the file at its own size, and libpng's.
void expectAsLibpng(const std::string& path) {
  const auto bytes = engine::readFile(path, std::size_t{64} << 20);
  ASSERT_TRUE(bytes) << path;
  const auto reference = png_reference::decode(*bytes);
  ASSERT_TRUE(reference) << path;
  std::string why;
  const engine::PictureHandle ours = engine::decodePicture(path, 1, &why);
  ASSERT_TRUE(ours) << path << ": " << why;
  ASSERT_EQ(ours->width, reference->width) << path;
  ASSERT_EQ(ours->height, reference->height) << path;
  EXPECT_TRUE(ours->rgba == reference->pixels) << path;
}

}  // namespace

TEST(PngReader, GivesWhatLibpngGivesForEveryKindOfPng) {
  const std::vector<Written> kinds = {
      {"grey 1", PNG_COLOR_TYPE_GRAY, 1, 37, 11},
      {"grey 2", PNG_COLOR_TYPE_GRAY, 2, 37, 11},
      {"grey 4", PNG_COLOR_TYPE_GRAY, 4, 37, 11},
      {"grey 8", PNG_COLOR_TYPE_GRAY, 8, 37, 11},
      {"grey 16", PNG_COLOR_TYPE_GRAY, 16, 37, 11},
      {"grey 2 with a clear level", PNG_COLOR_TYPE_GRAY, 2, 37, 11, false, true},
      {"grey 8 with a clear level", PNG_COLOR_TYPE_GRAY, 8, 37, 11, false, true},
      {"grey 16 with a clear level", PNG_COLOR_TYPE_GRAY, 16, 37, 11, false, true},
      {"grey and alpha 8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, 37, 11},
      {"grey and alpha 16", PNG_COLOR_TYPE_GRAY_ALPHA, 16, 37, 11},
      {"RGB 8", PNG_COLOR_TYPE_RGB, 8, 37, 11},
      {"RGB 16", PNG_COLOR_TYPE_RGB, 16, 37, 11},
      {"RGB 8 with a clear colour", PNG_COLOR_TYPE_RGB, 8, 37, 11, false, true},
      {"RGB 16 with a clear colour", PNG_COLOR_TYPE_RGB, 16, 37, 11, false, true},
      {"RGBA 8", PNG_COLOR_TYPE_RGBA, 8, 37, 11},
      {"RGBA 16", PNG_COLOR_TYPE_RGBA, 16, 37, 11},
      {"palette 1", PNG_COLOR_TYPE_PALETTE, 1, 37, 11, false, false, 2},
      {"palette 2", PNG_COLOR_TYPE_PALETTE, 2, 37, 11, false, false, 3},
      {"palette 4", PNG_COLOR_TYPE_PALETTE, 4, 37, 11, false, false, 16},
      {"palette 8, indices past its end", PNG_COLOR_TYPE_PALETTE, 8, 37, 11, false, false, 100},
      {"palette 8 with transparency", PNG_COLOR_TYPE_PALETTE, 8, 37, 11, false, true, 256},
      {"palette 4 with transparency", PNG_COLOR_TYPE_PALETTE, 4, 37, 11, false, true, 12},
      {"interlaced RGBA 8", PNG_COLOR_TYPE_RGBA, 8, 37, 11, true},
      {"interlaced RGB 16", PNG_COLOR_TYPE_RGB, 16, 37, 11, true},
      {"interlaced grey 1", PNG_COLOR_TYPE_GRAY, 1, 37, 11, true},
      {"interlaced palette 4 with transparency", PNG_COLOR_TYPE_PALETTE, 4, 37, 11, true, true, 16},
      {"interlaced, passes left empty", PNG_COLOR_TYPE_RGBA, 8, 3, 2, true},
      {"one pixel", PNG_COLOR_TYPE_RGB, 8, 1, 1},
      {"one interlaced pixel", PNG_COLOR_TYPE_GRAY_ALPHA, 16, 1, 1, true},
  };
  engine::testing::TempDir dir;
  for (const Written& w : kinds) {
    SCOPED_TRACE(w.what);
    const std::string path = dir.file("kind.png");
    ASSERT_EQ(writeWithLibpng(w, path), "");
    expectAsLibpng(path);
  }
}

// Transparent samples a tRNS chunk tells with bits above the picture's depth, and palette
// entries it leaves out, made chunk by chunk: libpng's writer takes none of them.
TEST(PngReader, GivesWhatLibpngGivesForTransparencyOutOfRange) {
  using namespace pngbytes;
  const std::string end = chunk("IEND", "");
  struct Made {
    const char* what;
    std::string bytes;
  };
  const std::vector<Made> made = {
      {"grey 8, level 0x105", kSignature + ihdr(2, 1, 8, 0) + chunk("tRNS", "\x01\x05") +
                                  chunk("IDAT", zlibbed(std::string("\0\x05\x06", 3))) + end},
      {"grey 2, level 7", kSignature + ihdr(4, 1, 2, 0) + chunk("tRNS", std::string("\0\x07", 2)) +
                              chunk("IDAT", zlibbed(std::string("\0\x1b", 2))) + end},
      {"RGB 8, colour 0x1ff 0x2ff 0x3ff",
       kSignature + ihdr(1, 1, 8, 2) + chunk("tRNS", "\x01\xff\x02\xff\x03\xff") +
           chunk("IDAT", zlibbed(std::string("\0\xff\xff\xff", 4))) + end},
      {"palette of 3, transparency of 2",
       kSignature + ihdr(3, 1, 8, 3) + chunk("PLTE", std::string(9, '\x40')) +
           chunk("tRNS", std::string("\x10\x20", 2)) +
           chunk("IDAT", zlibbed(std::string("\0\x00\x01\x02", 4))) + end},
  };
  engine::testing::TempDir dir;
  for (const Made& m : made) {
    SCOPED_TRACE(m.what);
    const std::string path = dir.file("made.png");
    engine::testing::writeBytes(path, m.bytes);
    expectAsLibpng(path);
  }
}

namespace {

// With a the byte to the left, b above and c above left, u = a - c and v = b - c, the predictor
// is |v| from a, |u| from b and |u + v| from c: u = -2v ties a with c, v = -2u ties b with c
// (a tie of a with b alone needs a == b). Sample (x, y) of channel j is 128 + s (2x - d), s 1 or
// -1 by channel, d the sum of the steps down to row y, 4 and 1 in turn: a step of 4 ties a with c,
// one of 1 b with c, and the channels of a pixel take the steps in turns of their own. Every
// byte past the first row and column ties; each row is of the Paeth filter.
struct Tied {
  const char* what;
  int colour, depth, channels;
};

std::string paethTiedPng(const Tied& t, int width, int height, int& ties) {
  const int sampleBytes = t.depth / 8, pixel = t.channels * sampleBytes;
  const auto rowBytes = static_cast<std::size_t>(width * pixel);
  std::vector<int> down(static_cast<std::size_t>(t.channels), 0);
  std::vector<std::uint8_t> prev(rowBytes, 0), row(rowBytes);
  std::string filtered;
  ties = 0;
  for (int y = 0; y < height; ++y) {
    for (int j = 0; j < t.channels; ++j) down[j] += y == 0 ? 0 : (y + j) % 2 ? 1 : 4;
    for (int x = 0; x < width; ++x)
      for (int j = 0; j < t.channels; ++j) {
        const int s = j % 2 ? -1 : 1;
        const auto v = static_cast<std::uint8_t>(128 + s * (2 * x - down[j]));
        for (int k = 0; k < sampleBytes; ++k) row[x * pixel + j * sampleBytes + k] = v;
      }
    filtered += '\4';
    for (std::size_t i = 0; i < rowBytes; ++i) {
      const bool first = i < static_cast<std::size_t>(pixel);
      const int a = first ? 0 : row[i - pixel], b = prev[i], c = first ? 0 : prev[i - pixel];
      const int p = a + b - c;
      const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
      ties += (pa == pc && pa < pb && a != c) || (pb == pc && pb < pa && b != c);
      const int predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      filtered += static_cast<char>(row[i] - predicted);
    }
    prev = row;
  }
  using namespace pngbytes;
  return kSignature +
         ihdr(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), t.depth,
              t.colour) +
         chunk("IDAT", zlibbed(filtered)) + chunk("IEND", "");
}

}  // namespace

// Paeth rows whose every byte ties, for each path of the unfilter: the plain one for pixels of
// 1, 2, 6 and 8 bytes, the vector one for 3 and 4.
TEST(PngReader, GivesWhatLibpngGivesForPaethTies) {
  const std::vector<Tied> kinds = {
      {"grey 8, plain", PNG_COLOR_TYPE_GRAY, 8, 1},
      {"grey and alpha 8, plain", PNG_COLOR_TYPE_GRAY_ALPHA, 8, 2},
      {"grey 16, plain", PNG_COLOR_TYPE_GRAY, 16, 1},
      {"RGB 16, plain", PNG_COLOR_TYPE_RGB, 16, 3},
      {"RGBA 16, plain", PNG_COLOR_TYPE_RGBA, 16, 4},
      {"RGB 8, in vectors", PNG_COLOR_TYPE_RGB, 8, 3},
      {"RGBA 8, in vectors", PNG_COLOR_TYPE_RGBA, 8, 4},
      {"grey and alpha 16, in vectors", PNG_COLOR_TYPE_GRAY_ALPHA, 16, 2},
  };
  engine::testing::TempDir dir;
  for (const Tied& t : kinds) {
    SCOPED_TRACE(t.what);
    const int width = 16, height = 8;
    int ties = 0;
    const std::string bytes = paethTiedPng(t, width, height, ties);
    ASSERT_EQ(ties, (width - 1) * (height - 1) * t.channels * t.depth / 8);
    const std::string path = dir.file("tied.png");
    engine::testing::writeBytes(path, bytes);
    expectAsLibpng(path);
  }
}

// A writer that never stores a block writes noise up to 9/8 as long as its rows: RGB at the
// content area's size, its samples all of nine-bit codes, as one block of fixed codes.
TEST(PngReader, DecodesImageDataLongerThanItsRowsAsLibpngDoes) {
  using namespace pngbytes;
  std::mt19937 rng(9);
  std::string raw;
  for (int y = 0; y < 1536; ++y) {
    raw += '\0';
    for (int i = 0; i < 2048 * 3; ++i) raw += static_cast<char>(144 + rng() % 112);
  }
  const std::string packed = zlibbedAsLiterals(raw);
  ASSERT_EQ(raw.size(), 9'438'720u);
  ASSERT_GT(packed.size(), 10'600'000u);
  engine::testing::TempDir dir;
  const std::string path = dir.file("noise.png");
  engine::testing::writeBytes(
      path, kSignature + ihdr(2048, 1536, 8, 2) + chunk("IDAT", packed) + chunk("IEND", ""));
  expectAsLibpng(path);
}

// The header is read from the bytes it is given alone, though more of the file lie past them:
// fewer than its chunk's 25 are no header, for the probe of a file's first bytes as well.
TEST(PngReader, ReadsTheHeaderFromTheBytesGivenAlone) {
  using namespace pngbytes;
  const std::string file = kSignature + ihdr(4, 3, 8, 6) + chunk("IEND", "");
  const std::string_view header = std::string_view(file).substr(kSignature.size());
  for (const std::size_t given : {0, 12, 24, 25}) {
    SCOPED_TRACE(::testing::Message() << given << " bytes given");
    std::string why;
    const auto h = engine::readPngHeader(header.substr(0, given), why);
    const auto probed = engine::readPictureHeader(std::string_view(file).substr(0, 8 + given));
    if (given < 25) {
      EXPECT_FALSE(h);
      EXPECT_EQ(why, "cannot be decoded: IHDR: invalid");
      EXPECT_FALSE(probed);
      continue;
    }
    ASSERT_TRUE(h && probed);
    EXPECT_EQ(why, "");
    EXPECT_EQ(h->width, 4u);
    EXPECT_EQ(h->height, 3u);
    EXPECT_EQ(probed->width, 4);
    EXPECT_EQ(probed->height, 3);
  }
}

// The placeholders always; the real-kind pictures where they are (TUNEVALE_REAL_ASSETS).
class BookPngs : public ::testing::TestWithParam<std::string> {};

TEST_P(BookPngs, DecodeAsLibpngDecodesThem) {
  const fs::path folder = fs::path(GetParam()) / "assets";
  if (!fs::is_directory(folder)) GTEST_SKIP() << folder << " is not there";
  int files = 0;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    if (e.path().extension() != ".png") continue;
    ASSERT_NO_FATAL_FAILURE(expectAsLibpng(e.path().string()));
    ++files;
  }
  EXPECT_GT(files, 300);
}

INSTANTIATE_TEST_SUITE_P(Sets, BookPngs,
                         ::testing::Values(std::string(TUNEVALE_ASSETS),
                                           std::string(TUNEVALE_REAL_ASSETS)),
                         [](const auto& p) {
                           return p.index == 0 ? std::string("Placeholders")
                                               : std::string("RealKind");
                         });

namespace {

// The file with its image data cut again into chunks of `lengths`, over and over, in turn.
std::string rechunked(const std::string& png, const std::vector<std::size_t>& lengths) {
  using pngbytes::chunk;
  std::string before, data, after;
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const auto* p = reinterpret_cast<const unsigned char*>(png.data() + at);
    const std::size_t length = std::size_t{p[0]} << 24 | p[1] << 16 | p[2] << 8 | p[3];
    const std::string type = png.substr(at + 4, 4), body = png.substr(at + 8, length);
    if (type == "IDAT")
      data += body;
    else
      (data.empty() ? before : after) += chunk(type, body);
    at += 12 + length;
  }
  std::string out = pngbytes::kSignature + before;
  for (std::size_t at = 0, i = 0; at < data.size(); ++i) {
    const std::size_t n = std::min(lengths[i % lengths.size()], data.size() - at);
    out += chunk("IDAT", data.substr(at, n));
    at += n;
  }
  return out + after;
}

}  // namespace

// Decoded smaller, a file's rows are inflated as its chunks are read, a band of rows at a time:
// pictures of several bands, their image data cut anywhere (to a byte, to nothing), interlaced,
// give libpng's pixels shrunk as any picture is; at their own size they are libpng's still.
TEST(PngReader, ShrunkGivesLibpngsPixelsShrunk) {
  struct Case {
    Written w;
    std::vector<std::size_t> chunks;
    int shrink;
  };
  const std::vector<Case> cases = {
      {{"RGBA 8, in chunks of 1, 0, 8191 and 7 bytes", PNG_COLOR_TYPE_RGBA, 8, 301, 230},
       {1, 0, 8191, 7},
       2},
      {{"RGB 8, in chunks of 3 bytes", PNG_COLOR_TYPE_RGB, 8, 300, 231}, {3}, 3},
      {{"grey 16, in one chunk", PNG_COLOR_TYPE_GRAY, 16, 500, 301}, {1u << 30}, 4},
      {{"interlaced RGBA 8", PNG_COLOR_TYPE_RGBA, 8, 302, 229, true}, {4096, 1}, 2},
      {{"interlaced palette 4", PNG_COLOR_TYPE_PALETTE, 4, 37, 11, true, true, 16}, {5}, 3},
  };
  engine::testing::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.w.what);
    const std::string written = dir.file("written.png"), path = dir.file("kind.png");
    ASSERT_EQ(writeWithLibpng(c.w, written), "");
    const auto bytes = engine::readFile(written, std::size_t{64} << 20);
    ASSERT_TRUE(bytes);
    engine::testing::writeBytes(path, rechunked(*bytes, c.chunks));
    ASSERT_NO_FATAL_FAILURE(expectAsLibpng(path));
    const auto reference = png_reference::decode(*bytes);
    ASSERT_TRUE(reference);
    engine::Picture theirs;
    theirs.width = reference->width;
    theirs.height = reference->height;
    theirs.rgba = reference->pixels;
    const engine::PictureHandle want = engine::shrinkPicture(theirs, c.shrink);
    std::string why;
    const engine::PictureHandle ours = engine::decodePicture(path, c.shrink, &why);
    ASSERT_TRUE(ours) << why;
    ASSERT_EQ(ours->width, want->width);
    ASSERT_EQ(ours->height, want->height);
    EXPECT_TRUE(ours->rgba == want->rgba);
  }
}

// In place, and moved down over the filter bytes of the rows above (as a picture inflated into
// its own pixels is restored): the same bytes as the plain path's in place.
TEST(PngUnfilter, RowsOfThreeAndFourBytesAPixelEqualThePlainPath) {
  std::mt19937 rng(41);
  for (int pixel : {3, 4}) {
    for (int filter = 0; filter <= 4; ++filter) {
      for (std::size_t moved : {0, 1, 3, 17}) {
        SCOPED_TRACE(::testing::Message()
                     << pixel << " bytes, filter " << filter << ", moved " << moved);
        const std::size_t bytes = static_cast<std::size_t>(pixel) * 301;
        std::vector<std::uint8_t> prev(bytes), row(bytes + moved);
        for (auto& b : prev) b = static_cast<std::uint8_t>(rng());
        for (auto& b : row) b = static_cast<std::uint8_t>(rng());
        std::vector<std::uint8_t> plain(row.begin() + static_cast<long>(moved), row.end());
        ASSERT_TRUE(
            engine::unfilterRow(filter, row.data() + moved, row.data(), prev.data(), bytes, pixel));
        ASSERT_TRUE(engine::unfilterRowPlain(filter, plain.data(), plain.data(), prev.data(), bytes,
                                             pixel));
        EXPECT_TRUE(std::equal(plain.begin(), plain.end(), row.begin()));
      }
    }
  }
  std::uint8_t row[4] = {};
  EXPECT_FALSE(engine::unfilterRow(5, row, row, row, 4, 4));
}

// Worked by hand: with a the byte to the left, b above, c above left, the predictor takes the
// one nearest a + b - c, a before b before c on a tie.
TEST(PngUnfilter, PaethTakesTheNeighbourNearestItsEstimate) {
  const std::uint8_t prev[6] = {10, 30, 0, 5, 100, 98};
  std::uint8_t row[6] = {10, 5, 35, 1, 2, 3};
  ASSERT_TRUE(engine::unfilterRowPlain(4, row, row, prev, 6, 1));
  const std::uint8_t want[6] = {
      20,   // a 0, b 10, c 0: estimate 10, b
      35,   // a 20, b 30, c 10: estimate 40, b (10 off; a 20, c 30)
      35,   // a 35, b 0, c 30: estimate 5, b (5 off; a 30, c 25)
      36,   // a 35, b 5, c 0: estimate 40, a (5 off; b 35, c 40)
      102,  // a 36, b 100, c 5: estimate 131, b (31 off; a 95, c 126)
      103,  // a 102, b 98, c 100: estimate 100, c (a and b 2 off, c 0)
  };
  EXPECT_TRUE(std::equal(row, row + 6, want));
}
