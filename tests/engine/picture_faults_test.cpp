// Picture files an artist's folder may hold that the book cannot use, and files it must get
// right: a frame hidden from the header walker, a scan bomb, scans that read too much, CMYK and
// YCCK colours, and for every failed decode a reason that says what is wrong.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/system.h"
#include "engine/codecs/picture_jpeg.h"
#include "engine/pictures/picture.h"
#include "engine/pictures/picture_file.h"
#include "jpeg_bytes.h"
#include "test_files.h"

using namespace engine;
namespace jb = jpegbytes;

namespace {

// Builds damaged, oversized or unusual JPEG and PNG files in memory and checks what the header
// walker and the decoder make of them. Most cases go through a temporary file, because
// decodePicture takes a path; the others hand the bytes straight to readPictureHeader or
// decodeJpegRows, so that one stage is tested without the other. Expected reasons are compared as
// whole strings, so rewording a message in the engine breaks these tests. Many cases repeat at
// several shrinks, as the outcome must not depend on the output size.
std::string written(const engine::testing::TempDir& dir, const std::string& name,
                    const std::string& b) {
  const std::string path = dir.file(name);
  engine::testing::writeBytes(path, b);
  return path;
}

// Writes a real PNG and reads it back, so that tests can cut the bytes. Reading is capped at 16
// MiB, and a failed read gives an empty string, which the comparisons that follow then show as a
// mismatch.
std::string pngBytes(const engine::testing::TempDir& dir, int w, int h) {
  const std::string path = dir.file("whole.png");
  EXPECT_TRUE(engine::testing::writePng(path, w, h));
  return readFile(path, std::size_t{1} << 24).value_or("");
}

}  // namespace

TEST(JpegHeaders, AreWalkedAsTheDecoderWalksThem) {
  const std::string frame = jb::frame(0xC0, 300, 200, 3);
  // A 64 x 48 frame with only its marker code changed. A walker that took it for a frame would
  // report 64 x 48 instead of the 300 x 200 of the real frame behind it.
  auto lookalike = [](unsigned code) {
    return jb::replaced(jb::frame(0xC0, 64, 48, 1), "\xFF\xC0",
                        std::string{'\xFF', static_cast<char>(code)});
  };
  struct Case {
    const char* what;
    std::string bytes;
    int width, height;  // 0: no header
  };
  const std::vector<Case> cases = {
      {"a stuffed zero and junk before the frame", jb::hiddenFrame(65500, 65500), 65500, 65500},
      {"the same at 16384", jb::hiddenFrame(16384, 16384), 16384, 16384},
      {"junk bytes between segments", jb::kStart + "junk" + jb::quantOnes() + "\x01\x02" + frame,
       300, 200},
      {"fill bytes before a marker", jb::kStart + std::string(5, '\xFF') + frame, 300, 200},
      {"a restart marker, which has no length", jb::kStart + "\xFF\xD0" + frame, 300, 200},
      {"image data before any frame", jb::kStart + jb::scanHeader(1, 0, 63, 0, 0) + frame, 0, 0},
      {"a second start", jb::kStart + jb::kStart + frame, 0, 0},
      {"a marker the decoder does not know", jb::kStart + jb::segment(0xF3, "xx") + frame, 0, 0},
      {"a frame cut short", (jb::kStart + frame).substr(0, 8), 0, 0},
      // Segments whose codes lie among the frames' but are none: a Huffman table (0 x 256 if read
      // as a frame), the reserved C8 and arithmetic coding's conditions (64 x 48).
      {"a Huffman table before the frame", jb::kStart + jb::huffman(0, 0, {0}, 1) + frame, 300,
       200},
      {"a C8 segment before the frame", jb::kStart + lookalike(0xC8) + frame, 300, 200},
      {"arithmetic conditions before the frame", jb::kStart + lookalike(0xCC) + frame, 300, 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto h = readPictureHeader(c.bytes);
    // A width of 0 in the table means that no header may be found; the sizes are compared only
    // where one is.
    ASSERT_EQ(h.has_value(), c.width > 0);
    if (!h) continue;
    EXPECT_EQ(h->format, PictureHeader::Format::Jpeg);
    EXPECT_EQ(h->width, c.width);
    EXPECT_EQ(h->height, c.height);
  }
  // The refusal works on the bytes alone, so an oversized picture is turned away before any
  // decoding.
  EXPECT_EQ(pictureHeaderRefusal(jb::hiddenFrame(65500, 65500)),
            "65500 x 65500 pixels is more than the book shows");
}

TEST(JpegDecoding, IsRefusedByTheSizeTheDecoderReadsBeforeAnythingIsMade) {
  // The walker left out: the decoder tells its own reading of the frame first.
  int toldW = 0, toldH = 0, rows = 0;
  std::string why;
  // Called with the size the decoder read; a reason returned here, if not empty, ends the decode
  // and comes back in `why`.
  auto start = [&](int w, int h, int, int) {
    toldW = w;
    toldH = h;
    return pictureSizeRefusal(w, h);
  };
  EXPECT_FALSE(decodeJpegRows(
      jb::hiddenFrame(65500, 65500), 1, start, [&](const std::uint8_t*) { ++rows; }, why));
  EXPECT_EQ(toldW, 65500);
  EXPECT_EQ(toldH, 65500);
  // No row may be delivered once the size is refused.
  EXPECT_EQ(rows, 0);
  EXPECT_EQ(why, "65500 x 65500 pixels is more than the book shows");

  engine::testing::TempDir dir;
  // Through decodePicture the same reason carries the prefix "refused: ", which the bare one above
  // lacks.
  for (int side : {65500, 16384}) {
    std::string said;
    EXPECT_EQ(decodePicture(written(dir, "hidden.jpg", jb::hiddenFrame(side, side)), 1, &said),
              nullptr);
    const std::string size = std::to_string(side) + " x " + std::to_string(side);
    EXPECT_EQ(said, "refused: " + size + " pixels is more than the book shows");
  }
}

TEST(JpegDecoding, StopsAtTheScanLimitAndSaysSo) {
  engine::testing::TempDir dir;
  // Just within the limit of 256 (the DC scan and 255 others): decoded, all grey.
  std::string why;
  // The last argument counts the scans after the DC scan: 255 gives 256 in all, the most allowed,
  // while 256 below gives 257, the first count refused.
  auto pic = decodePicture(written(dir, "many.jpg", jb::scanBomb(64, 48, 255)), 1, &why);
  ASSERT_NE(pic, nullptr) << why;
  EXPECT_EQ(pic->width, 64);
  EXPECT_EQ(pic->rgba[0], 128);
  for (int scans : {256, 5000}) {
    for (int shrink : {1, 2, 3}) {
      SCOPED_TRACE(::testing::Message() << scans << " scans at shrink " << shrink);
      const std::string path = written(dir, "bomb.jpg", jb::scanBomb(64, 48, scans));
      EXPECT_EQ(decodePicture(path, shrink, &why), nullptr);
      EXPECT_EQ(why, "refused: more than 256 scans");
    }
  }
}

// A scan reads every block of its components: a progressive painting reads each block of the
// picture 8 to 24 times over all its scans, and a file may read it 64 times, or as often as a
// picture of 1024 blocks may if it is smaller. Past that, or past the memory its coefficients
// take, it is refused before any scan is read.
TEST(JpegDecoding, IsRefusedForScansThatCostMoreThanAPaintingOfItsSize) {
  engine::testing::TempDir dir;
  struct Case {
    const char* what;
    std::string bytes;
    std::string why;  // empty: decoded
  };
  // A 512 x 512 component has 64 * 64 = 4096 blocks, so a scan of four reads 16384. Sixteen scans
  // read 262144, which is 64 times 4096 and just allowed; seventeen read 278528. At 128 x 128 a
  // scan reads 1024 blocks, and the floor of 1024 blocks * 64 = 65536 allows 64 scans but not 65.
  // Coefficients take two bytes each: 8192 * 1536 * 10 * 2 = 251658240.
  const std::vector<Case> cases = {
      {"four components read 24 times, as a progressive CMYK painting",
       jb::dcRefinements(512, 512, 4, 5), ""},
      {"read 64 times", jb::dcRefinements(512, 512, 4, 15), ""},
      {"read 68 times", jb::dcRefinements(512, 512, 4, 16),
       "refused: 17 scans read 278528 blocks, more than 262144 at its size"},
      {"read 64 times, with restarts", jb::dcRefinements(512, 512, 4, 15, 7), ""},
      {"read 68 times, with restarts", jb::dcRefinements(512, 512, 4, 16, 7),
       "refused: 17 scans read 278528 blocks, more than 262144 at its size"},
      {"256 scans of four components", jb::dcRefinements(512, 512, 4, 255),
       "refused: 256 scans read 4194304 blocks, more than 262144 at its size"},
      {"a picture of 256 blocks read 256 times", jb::dcRefinements(128, 128, 4, 63), ""},
      {"the same read 260 times", jb::dcRefinements(128, 128, 4, 64),
       "refused: 65 scans read 66560 blocks, more than 65536 at its size"},
      {"four components at the largest size", jb::dcRefinements(8192, 1536, 4, 0), ""},
      {"ten components at the largest size", jb::dcRefinements(8192, 1536, 10, 0),
       "refused: 251658240 bytes of coefficients is more than the decoder takes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string why;
    const auto pic = decodePicture(written(dir, "scans.jpg", c.bytes), 4, &why);
    // `why` is new for each case, so this also checks that a successful decode leaves it empty.
    EXPECT_EQ(why, c.why);
    EXPECT_EQ(pic != nullptr, c.why.empty());
  }
  // Refused before the decoder reads a scan: `start` is never asked.
  bool started = false;
  std::string why;
  // These 256 scans are still within the scan limit, so it is the count of blocks that refuses the
  // file.
  EXPECT_FALSE(decodeJpegRows(
      jb::dcRefinements(512, 512, 4, 255), 1,
      [&](int, int, int, int) {
        // The empty string returned would let decoding go on, so the refusal cannot come from this
        // callback.
        started = true;
        return std::string();
      },
      [](const std::uint8_t*) {}, why));
  EXPECT_FALSE(started);
}

TEST(JpegColours, GreyYCbCrCmykAndYcckShowTheirColour) {
  engine::testing::TempDir dir;
  struct Case {
    const char* what;
    std::string bytes;
    int r, g, b;
  };
  // (200, 40, 30) in YCbCr: Y 86.7, Cb 96.0, Cr 208.8.
  const std::vector<Case> cases = {
      {"grey", jb::flat(40, 24, {77}), 77, 77, 77},
      {"YCbCr", jb::flat(40, 24, {87, 96, 209}), 200, 40, 30},
      {"CMYK", jb::cmyk(40, 24, 200, 40, 30, false), 200, 40, 30},
      {"CMYK inverted, with Adobe's marker", jb::cmyk(40, 24, 200, 40, 30, true), 200, 40, 30},
      {"YCCK", jb::ycck(40, 24, 200, 40, 30), 200, 40, 30},
  };
  for (const auto& c : cases) {
    for (int shrink : {1, 2, 3}) {
      SCOPED_TRACE(::testing::Message() << c.what << " at shrink " << shrink);
      std::string why;
      auto pic = decodePicture(written(dir, "colour.jpg", c.bytes), shrink, &why);
      ASSERT_NE(pic, nullptr) << why;
      // The width rounds up, so a narrower last block still gets a pixel: 40 at shrink 3 gives (40
      // + 2) / 3 = 14.
      EXPECT_EQ(pic->width, (40 + shrink - 1) / shrink);
      // Half the bytes is the start of a pixel only while the number of pixels is even, as it is
      // here: 40 x 24, 20 x 12 and 14 x 8. Keep that in mind when changing the size or the
      // shrinks.
      const std::uint8_t* p = &pic->rgba[pic->rgba.size() / 2];
      // The tolerance takes up rounding in the colour conversion: the YCbCr case already stores
      // 86.7 as 87.
      EXPECT_NEAR(p[0], c.r, 3);
      EXPECT_NEAR(p[1], c.g, 3);
      EXPECT_NEAR(p[2], c.b, 3);
      EXPECT_EQ(p[3], 255);
      // JPEG has no alpha, so every decoded pixel is solid and the picture must be marked opaque.
      EXPECT_TRUE(pic->opaque);
    }
  }
}

TEST(FailedDecodes, SayWhy) {
  engine::testing::TempDir dir;
  const std::string png = pngBytes(dir, 64, 64);
  const std::string grey = jb::flat(256, 256, {77});
  // Must equal the frame segment inside `grey` byte for byte, since the cases below find it there
  // and swap it for a faulty one.
  const std::string greyFrame = jb::frame(0xC0, 256, 256, 1);
  // Three scans, the DC scan and two refinements, so losing the last 100 bytes damages a
  // progressive file.
  const std::string progressive = jb::dcRefinements(256, 256, 1, 2);
  struct Case {
    const char* name;
    std::string bytes;
    std::string why;
  };
  // Each faulty JPEG differs from a good one in a single segment or in its length, so the reason
  // can only come from that change. The cut PNG named .jpg shows that the content picks the
  // decoder, not the extension. Files cut and then closed with an end marker look complete, yet
  // must still be reported as cut short.
  const std::vector<Case> cases = {
      {"cut.png", png.substr(0, png.size() / 2), "cannot be decoded: cut short"},
      {"cut_png.jpg", png.substr(0, png.size() / 2), "cannot be decoded: cut short"},
      {"cut.jpg", grey.substr(0, grey.size() - 100), "cannot be decoded: cut short"},
      {"ended.jpg", grey.substr(0, grey.size() - 100) + jb::kEnd, "cannot be decoded: cut short"},
      {"ended_progressive.jpg", progressive.substr(0, progressive.size() - 100) + jb::kEnd,
       "cannot be decoded: cut short"},
      {"empty.png", "", "refused: empty"},
      {"text.png", "not a picture at all", "refused: not a PNG or JPEG picture"},
      {"webp.png", jpegbytes::webp(), "refused: not a PNG or JPEG picture"},
      {"huffman.jpg",
       jb::replaced(grey, jb::huffman(1, 0, {0x00}, 1), jb::huffman(1, 0, {0, 1, 2}, 1)),
       "cannot be decoded: Bogus Huffman table definition"},
      {"quant.jpg", jb::replaced(grey, greyFrame, jb::frame(0xC0, 256, 256, 1, 8, 0x11, 5)),
       "cannot be decoded: Quantization table 0x05 was not defined"},
      {"12bit.jpg", jb::replaced(grey, greyFrame, jb::frame(0xC0, 256, 256, 1, 12)),
       "cannot be decoded: Unsupported JPEG data precision 12"},
      {"lossless.jpg", jb::replaced(grey, greyFrame, jb::frame(0xC3, 256, 256, 1)),
       "cannot be decoded: Unsupported JPEG process: SOF type 0xc3"},
      {"255.jpg", jb::replaced(grey, greyFrame, jb::frame(0xC0, 256, 256, 255)),
       "cannot be decoded: Too many color components: 255, max 10"},
      {"sampling.jpg", jb::replaced(grey, greyFrame, jb::frame(0xC0, 256, 256, 1, 8, 0x00)),
       "cannot be decoded: Bogus sampling factors"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // At 4 the rows pass through the shrinking step as well, and the reason must stay the same.
    for (int shrink : {1, 4}) {
      std::string why;
      EXPECT_EQ(decodePicture(written(dir, c.name, c.bytes), shrink, &why), nullptr);
      EXPECT_EQ(why, c.why);
    }
  }
  std::string why;
  // This name was never written, so opening it fails and the reason ends in the system's own error
  // text.
  EXPECT_EQ(decodePicture(dir.file("none.png"), 1, &why), nullptr);
  EXPECT_EQ(why, "cannot be read: No such file or directory");
  // The whole files decode.
  EXPECT_NE(decodePicture(written(dir, "whole.jpg", grey), 1, &why), nullptr) << why;
  // The cut PNG cases were made from these bytes, so their failure comes from the cut and not from
  // the picture.
  EXPECT_NE(decodePicture(written(dir, "whole.png", png), 1, &why), nullptr) << why;
}
