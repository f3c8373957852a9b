// Picture files are checked against the size limit from their header, before anything is
// decoded: a file that claims more pixels than the book shows is refused at once, as are files
// that are not pictures; pictures within the limit decode as before.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/pictures/picture.h"
#include "engine/pictures/picture_file.h"
#include "png_bytes.h"
#include "test_files.h"

namespace {

// A PNG whose header says w x h (RGBA) and whose data is a few rows of nothing.
std::string pngClaiming(std::uint32_t w, std::uint32_t h) {
  return pngbytes::kSignature + pngbytes::ihdr(w, h, 8, 6) +
         pngbytes::chunk("IDAT", pngbytes::zlibbed(std::string(1000, '\0'))) +
         pngbytes::chunk("IEND", "");
}

// A JPEG's start with an application segment (and `padding` more of 60,000 bytes each, as
// metadata can be) and a frame header of w x h.
std::string jpegClaiming(unsigned w, unsigned h, int padding = 0) {
  auto be16 = [](unsigned v) {
    return std::string{static_cast<char>(v >> 8), static_cast<char>(v)};
  };
  std::string segments = "\xFF\xE0" + be16(16) + std::string(14, 'J');
  for (int i = 0; i < padding; ++i) segments += "\xFF\xE1" + be16(60000) + std::string(59998, 'x');
  return std::string("\xFF\xD8", 2) + segments + "\xFF\xC0" + be16(17) + "\x08" + be16(h) +
         be16(w) + "\x03" + std::string(9, '\x01');
}

struct HeaderCase {
  const char* what;
  std::string bytes;
  bool refused;
};

}  // namespace

TEST(PictureFile, HeadersOverTheLimitOrOfNoPictureAreRefused) {
  const std::vector<HeaderCase> cases = {
      {"PNG of the content area", pngClaiming(2048, 1536), false},
      {"PNG sprite strip at the longest side", pngClaiming(8192, 1000), false},
      {"PNG at the pixel limit", pngClaiming(4096, 3072), false},
      {"PNG claiming 65535 x 65535", pngClaiming(65535, 65535), true},
      {"PNG of 12000 x 12000", pngClaiming(12000, 12000), true},
      {"PNG one pixel over the side", pngClaiming(8193, 10), true},
      {"PNG one row over the pixels", pngClaiming(4096, 3073), true},
      {"PNG of no size", pngClaiming(0, 100), true},
      {"PNG claiming 2^31 wide", pngClaiming(0x80000000u, 1), true},
      {"JPEG of the content area", jpegClaiming(2048, 1536), false},
      {"JPEG claiming 65535 x 65535", jpegClaiming(65535, 65535), true},
      {"PNG cut inside its header", pngClaiming(100, 100).substr(0, 20), true},
      {"empty", "", true},
      {"a sound's bytes", "ID3\x03\x00\x00\x00\x00\x00\x00" + std::string(200, 'x'), true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(!engine::pictureHeaderRefusal(c.bytes).empty(), c.refused) << c.what;
  EXPECT_EQ(engine::pictureHeaderRefusal(pngClaiming(65535, 65535)),
            "65535 x 65535 pixels is more than the book shows");
}

TEST(PictureFile, RefusedFilesDecodeToNothingAndSayWhyGoodOnesDecode) {
  engine::testing::TempDir dir;
  const std::string bomb = dir.file("bomb.png"), good = dir.file("good.png"),
                    pipe = dir.file("pipe.png");
  engine::testing::writeBytes(bomb, pngClaiming(65535, 65535));
  ASSERT_TRUE(engine::testing::writePng(good, 7, 5));
  ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);

  EXPECT_EQ(engine::decodePicture(bomb), nullptr);
  EXPECT_EQ(engine::pictureFileRefusal(bomb), "65535 x 65535 pixels is more than the book shows");
  // A pipe is neither waited on nor read.
  EXPECT_EQ(engine::decodePicture(pipe), nullptr);
  EXPECT_EQ(engine::pictureFileRefusal(pipe), "not a regular file");
  // A missing file is not refused: it is just not there.
  EXPECT_EQ(engine::pictureFileRefusal(dir.file("none.png")), "");

  auto pic = engine::decodePicture(good);
  ASSERT_TRUE(pic);
  EXPECT_EQ(pic->width, 7);
  EXPECT_EQ(pic->height, 5);
  EXPECT_EQ(engine::pictureFileRefusal(good), "");

  // A frame header far into the file is still found.
  const std::string late = dir.file("late.jpg"), lateGood = dir.file("late-good.jpg");
  engine::testing::writeBytes(late, jpegClaiming(65535, 65535, 3));
  engine::testing::writeBytes(lateGood, jpegClaiming(2048, 1536, 3));
  EXPECT_EQ(engine::pictureFileRefusal(late), "65535 x 65535 pixels is more than the book shows");
  EXPECT_EQ(engine::pictureFileRefusal(lateGood), "");
}

// The size read ahead of decoding and the check before it take one set of limits: a size is told
// exactly for the files that may be decoded.
TEST(PictureFile, TheSizeIsToldForExactlyTheFilesThatMayBeDecoded) {
  engine::testing::TempDir dir;
  const std::vector<HeaderCase> cases = {
      {"content area", pngClaiming(2048, 1536), false},
      {"longest side", pngClaiming(8192, 1000), false},
      {"one pixel over the side", pngClaiming(8193, 10), true},
      {"one row over the pixels", pngClaiming(4096, 3073), true},
      {"65535 x 65535", pngClaiming(65535, 65535), true},
      {"no size", pngClaiming(0, 100), true},
      {"cut inside its header", pngClaiming(100, 100).substr(0, 20), true},
  };
  for (const auto& c : cases) {
    const std::string file = dir.file("p.png");
    engine::testing::writeBytes(file, c.bytes);
    EXPECT_EQ(engine::readPictureFileSize(file).has_value(), !c.refused) << c.what;
    EXPECT_EQ(engine::pictureFileRefusal(file).empty(), !c.refused) << c.what;
  }
  engine::testing::writeBytes(dir.file("q.png"), pngClaiming(300, 200));
  const auto size = engine::readPictureFileSize(dir.file("q.png"));
  ASSERT_TRUE(size);
  EXPECT_EQ(size->width, 300);
  EXPECT_EQ(size->height, 200);
}

// A JPEG goes through the image library's decoder: whole, and shrunk block by block as a PNG is.
TEST(PictureFile, AJpegDecodesWholeAndShrunk) {
  engine::testing::TempDir dir;
  const std::string file = dir.file("halves.jpg");
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 30, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_TRUE(s);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 220, 20, 20, 255));
  SDL_Rect right{20, 0, 20, 30};
  SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 20, 20, 220, 255));
  ASSERT_EQ(IMG_SaveJPG(s, file.c_str(), 95), 0);
  SDL_FreeSurface(s);

  auto near = [](const engine::Picture& p, int x, int y, int r, int b) {
    const std::uint8_t* px = &p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4];
    return std::abs(px[0] - r) < 24 && std::abs(px[2] - b) < 24 && px[3] == 255;
  };
  auto whole = engine::decodePicture(file);
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->width, 40);
  EXPECT_EQ(whole->height, 30);
  EXPECT_TRUE(near(*whole, 3, 3, 220, 20));
  EXPECT_TRUE(near(*whole, 36, 26, 20, 220));

  auto shrunk = engine::decodePicture(file, 4);
  ASSERT_TRUE(shrunk);
  EXPECT_EQ(shrunk->width, 10);
  EXPECT_EQ(shrunk->height, 8);  // the last block row holds the file's last two rows
  EXPECT_EQ(shrunk->fileWidth(), 40);
  EXPECT_TRUE(near(*shrunk, 0, 0, 220, 20));
  EXPECT_TRUE(near(*shrunk, 9, 7, 20, 220));
}
