// PNG files an artist's folder may hold that are damaged or lie: each is refused with words that
// say what is wrong, or decoded as far as a damage does not matter (an ancillary chunk's CRC, a
// file cut after its image data), and never with more memory than its picture can need; what
// is decoded is what libpng decodes.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/png_reference.h"
#include "engine/pictures/picture.h"
#include "png_bytes.h"
#include "png_differential.h"
#include "test_files.h"

using namespace pngbytes;

namespace {

// Rows of a 4 x 3 RGBA picture, unfiltered: pixel (x, y) is (60 x, 100 y, 7, 255); `filter` is
// the first row's filter type.
std::string rows(char filter = 0) {
  std::string raw;
  for (int y = 0; y < 3; ++y) {
    raw += y == 0 ? filter : '\0';
    for (int x = 0; x < 4; ++x)
      raw += std::string{static_cast<char>(60 * x), static_cast<char>(100 * y), 7, '\xff'};
  }
  return raw;
}

const std::string kHead = kSignature + ihdr(4, 3, 8, 6);
const std::string kData = zlibbed(rows());
const std::string kEnd = chunk("IEND", "");

std::string png(const std::string& before, const std::string& data = chunk("IDAT", kData)) {
  return kHead + before + data + kEnd;
}

// A 2 x 1 picture of palette entry 0, red; made clear by `trns`.
std::string palettePng(const std::string& trns) {
  return kSignature + ihdr(2, 1, 8, 3) + chunk("PLTE", std::string("\xff\0\0", 3)) + trns +
         chunk("IDAT", zlibbed(std::string(3, '\0'))) + kEnd;
}

// A 2 x 1 picture of 4 bits, entries 0 and 1 of a palette of 256 (entry i is i, 255 - i, 7)
// whose first `clear` entries are clear.
std::string longPalettePng(std::size_t clear) {
  std::string rgb;
  for (int i = 0; i < 256; ++i) rgb += {static_cast<char>(i), static_cast<char>(255 - i), 7};
  return kSignature + ihdr(2, 1, 4, 3) + chunk("PLTE", rgb) +
         chunk("tRNS", std::string(clear, '\0')) +
         chunk("IDAT", zlibbed(std::string("\0\x01", 2))) + kEnd;
}

// The stream of the rows' image data led by `blocks` empty stored blocks, 5 bytes each.
std::string afterEmptyBlocks(std::size_t blocks) {
  std::string empty;
  for (std::size_t i = 0; i < blocks; ++i) empty += std::string("\0\0\0\xff\xff", 5);
  return kData.substr(0, 2) + empty + kData.substr(2);
}

// A grey picture `width` x 1 whose image data is its row in one stored block, led by `empty`
// empty stored blocks: 5 empty + width + 12 bytes of zlib stream.
std::string greyStored(std::uint32_t width, std::size_t empty) {
  std::string row(width + 1, '\x40');
  row[0] = '\0';
  std::string stream = "\x78\x01";
  for (std::size_t i = 0; i < empty; ++i) stream += std::string("\0\0\0\xff\xff", 5);
  const auto n = static_cast<std::uint16_t>(row.size());
  stream += {'\x01', static_cast<char>(n), static_cast<char>(n >> 8), static_cast<char>(~n),
             static_cast<char>(~n >> 8)};
  stream +=
      row + be32(static_cast<std::uint32_t>(adler32(1, reinterpret_cast<const Bytef*>(row.data()),
                                                    static_cast<uInt>(row.size()))));
  return kSignature + ihdr(width, 1, 8, 0) + chunk("IDAT", stream) + kEnd;
}

std::string withLastByteFlipped(std::string s) {
  s.back() = static_cast<char>(s.back() ^ 1);
  return s;
}

struct Case {
  const char* what;
  std::string bytes;
  std::string why;  // empty: decoded
  int alpha = 255;  // of the first pixel, when decoded
};

}  // namespace

TEST(PngFaults, AreToldOrPassedOverAsTheyMatter) {
  const std::string whole = png("");
  const std::string idat = chunk("IDAT", kData);
  const std::string clear = chunk("tRNS", std::string(1, '\0'));
  const std::vector<Case> cases = {
      {"whole", whole, ""},
      {"the image data's CRC wrong", png("", chunk("IDAT", kData, 1)),
       "cannot be decoded: IDAT: CRC error"},
      {"the header's CRC wrong", kSignature + ihdr(4, 3, 8, 6).substr(0, 21) + "\0\0\0\0" + idat,
       "cannot be decoded: IHDR: CRC error"},
      {"a header whose length says 12, its 13 bytes and CRC after",
       kSignature + be32(12) + ihdr(4, 3, 8, 6).substr(4) + idat + kEnd,
       "refused: not a PNG or JPEG picture"},
      {"the palette's CRC wrong",
       kSignature + ihdr(2, 1, 8, 3) + chunk("PLTE", std::string(6, '\0'), 1) +
           chunk("IDAT", zlibbed(std::string(3, '\0'))) + kEnd,
       "cannot be decoded: PLTE: CRC error"},
      {"a text chunk's CRC wrong", png(chunk("tEXt", std::string("a\0b", 3), 1)), ""},
      {"a palette's transparency", palettePng(clear), "", 0},
      {"a palette's transparency with its CRC wrong",
       palettePng(chunk("tRNS", std::string(1, '\0'), 1)), "", 255},
      {"transparency before the palette",
       kSignature + ihdr(2, 1, 8, 3) + clear + chunk("PLTE", std::string("\xff\0\0", 3)) +
           chunk("IDAT", zlibbed(std::string(3, '\0'))) + kEnd,
       "", 255},
      {"a palette longer than its depth can index, and transparency longer than that",
       longPalettePng(32), "", 255},
      {"a palette longer than its depth can index, and transparency as long as that",
       longPalettePng(16), "", 0},
      {"image data past what the picture can need, after its stream",
       png("", idat + chunk("IDAT", std::string(std::size_t{3} << 20, 'x'))), ""},
      {"the image data in two chunks",
       png("", chunk("IDAT", kData.substr(0, 9)) + chunk("IDAT", kData.substr(9))), ""},
      {"bad compressed data, then a chunk of it with its CRC wrong",
       png("", chunk("IDAT", "\x79" + kData.substr(1, 8)) + chunk("IDAT", kData.substr(9), 1)),
       "cannot be decoded: IDAT: CRC error"},
      {"bad compressed data, then the file cut inside a chunk of it",
       (kHead + chunk("IDAT", "\x79" + kData.substr(1, 8)) + chunk("IDAT", kData.substr(9)))
           .substr(0, kHead.size() + 30),
       "cannot be decoded: cut short"},
      {"a chunk of image data after its stream with its CRC wrong",
       png("", idat + chunk("IDAT", "ab", 1)), "cannot be decoded: IDAT: CRC error"},
      {"cut after the image data", whole.substr(0, whole.size() - kEnd.size()), ""},
      {"cut inside the image data", whole.substr(0, kHead.size() + 20),
       "cannot be decoded: cut short"},
      {"cut inside a chunk's header", png(chunk("tEXt", "ab")).substr(0, kHead.size() + 5),
       "cannot be decoded: cut short"},
      {"cut inside an ancillary chunk", (kHead + chunk("tEXt", std::string(40, 'a'))).substr(0, 60),
       "cannot be decoded: cut short"},
      {"a chunk longer than the file", kHead + be32(100000) + "IDAT" + kData,
       "cannot be decoded: cut short"},
      {"a chunk's length over 2^31", kHead + be32(0x80000010u) + "IDAT" + kData,
       "cannot be decoded: PNG unsigned integer out of range"},
      {"an ancillary chunk of 9 MB", kHead + be32(9'000'000) + "tEXt" + std::string(100, 'a'),
       "cannot be decoded: cut short"},
      {"the stream's check value wrong", png("", chunk("IDAT", withLastByteFlipped(kData))),
       "cannot be decoded: IDAT: bad compressed data"},
      {"image data 65,536 bytes past its rows",
       png("", chunk("IDAT", zlibbed(rows() + std::string(65536, '\0')))), ""},
      {"image data 65,537 bytes past its rows",
       png("", chunk("IDAT", zlibbed(rows() + std::string(65537, '\0')))),
       "cannot be decoded: Too much image data"},
      {"a stream of more bytes than its rows can take",
       png("", chunk("IDAT", afterEmptyBlocks(220'000))),
       "cannot be decoded: IDAT: compressed data too large"},
      // The bound, twice the filtered bytes and 1 MiB, is 1,048,586 for a row of 4 (its stream's
      // length) and 1,048,584 for a row of 3 (its stream's, 1,048,585, less one).
      {"a stream of exactly as many bytes as its rows can take", greyStored(4, 209'714), ""},
      {"a stream of a byte more than its rows can take", greyStored(3, 209'714),
       "cannot be decoded: IDAT: compressed data too large"},
      {"a stream that runs out at the end of its chunks",
       png("", chunk("IDAT", kData.substr(0, 9)) + chunk("IDAT", kData.substr(9, 6))),
       "cannot be decoded: IDAT: bad compressed data"},
      {"a stream of more bytes than its rows, within what they can take",
       png("", chunk("IDAT", afterEmptyBlocks(1000))), ""},
      {"a zlib header PNG does not take", png("", chunk("IDAT", "\x79" + kData.substr(1))),
       "cannot be decoded: IDAT: bad compressed data"},
      {"a zlib header of a window over 32 KiB",
       png("", chunk("IDAT", "\x88\x1c" + kData.substr(2))),
       "cannot be decoded: IDAT: bad compressed data"},
      {"a chunk type that is no word", png(chunk("t3Xt", "ab")),
       "cannot be decoded: t[33]Xt: invalid chunk type"},
      {"a filter type PNG has not", png("", chunk("IDAT", zlibbed(rows(5)))),
       "cannot be decoded: bad adaptive filter value"},
      {"a filter type PNG has not, in image data past its rows",
       png("", chunk("IDAT", zlibbed(rows(5) + std::string(70000, '\0')))),
       "cannot be decoded: Too much image data"},
      {"image data that ends early", png("", chunk("IDAT", zlibbed(rows().substr(0, 30)))),
       "cannot be decoded: Not enough image data"},
      {"no palette for palette pixels",
       kSignature + ihdr(2, 1, 8, 3) + chunk("IDAT", zlibbed(std::string(3, '\0'))) + kEnd,
       "cannot be decoded: IDAT: Missing PLTE before IDAT"},
      {"an unknown critical chunk", png(chunk("ABCD", "ab")),
       "cannot be decoded: ABCD: unhandled critical chunk"},
      {"the end before the image data", kHead + kEnd + idat,
       "cannot be decoded: IEND: out of place"},
      {"RGB of 4 bits", kSignature + ihdr(4, 3, 4, 2) + idat + kEnd,
       "cannot be decoded: Invalid IHDR data"},
      {"a palette of 16 bits, its second pixel past the palette",
       kSignature + ihdr(2, 1, 16, 3) + chunk("PLTE", std::string("\xff\0\0", 3)) +
           chunk("IDAT", zlibbed(std::string("\0\0\0\x01\0", 5))) + kEnd,
       "cannot be decoded: Invalid IHDR data"},
      {"colour type 5", kSignature + ihdr(4, 3, 8, 5) + idat + kEnd,
       "cannot be decoded: Invalid IHDR data"},
  };
  engine::testing::TempDir dir;
  const std::string path = dir.file("p.png");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::testing::writeBytes(path, c.bytes);
    for (int shrink : {1, 2}) {
      std::string why;
      const engine::PictureHandle pic = engine::decodePicture(path, shrink, &why);
      EXPECT_EQ(why, c.why);
      if (!c.why.empty() || !pic) continue;
      EXPECT_EQ(pic->rgba[3], c.alpha);
      const auto theirs = png_reference::decode(c.bytes);
      if (shrink == 1 && theirs) {
        EXPECT_EQ(pic->width, theirs->width);
        EXPECT_TRUE(pic->rgba == theirs->pixels);
      }
    }
  }
}

namespace {

// A figure of the process's memory from /proc/self/status, in kB: VmRSS now, VmHWM its peak.
long memoryKb(const std::string& figure) {
  std::ifstream status("/proc/self/status");
  for (std::string word; status >> word;) {
    long kb = 0;
    if (word == figure + ":" && status >> kb) return kb;
  }
  return -1;
}

}  // namespace

// A file that claims a large picture and holds a few rows of it costs those rows, interlaced or
// not: Adam7 puts the picture together in memory that only its passes touch.
TEST(PngFaults, CostWhatTheirBytesFillNotWhatTheirHeaderClaims) {
  for (const int interlace : {0, 1}) {
    SCOPED_TRACE(interlace ? "interlaced" : "not interlaced");
    // 74 bytes that claim 8192 x 1536 RGBA, 48 MiB of pixels.
    const std::string bytes = kSignature + ihdr(8192, 1536, 8, 6, interlace) +
                              chunk("IDAT", zlibbed(std::string(1000, '\0'))) + kEnd;
    {
      std::ofstream peak("/proc/self/clear_refs");
      ASSERT_TRUE(peak << "5" << std::flush) << "the peak of resident memory cannot be reset";
    }
    const long before = memoryKb("VmRSS");
    ASSERT_GT(before, 0);
    png_reference::Rgba rows;
    std::string why;
    EXPECT_FALSE(pngdifferential::readOurs(bytes, rows, why));
    EXPECT_EQ(why, "cannot be decoded: Not enough image data");
    EXPECT_LT(memoryKb("VmHWM") - before, 8 * 1024);
  }
}
