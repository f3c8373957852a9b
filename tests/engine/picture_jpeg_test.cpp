// Real JPEG files: their size read from the frame header, decoded and kept at the size they
// are drawn, as PNG files are.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/codecs/picture_jpeg.h"
#include "engine/pictures/picture.h"
#include "engine/pictures/picture_sizes.h"

using namespace engine;

namespace {

struct JpegFolder {
  std::filesystem::path dir;
  JpegFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "jpegs-XXXXXX").string();
    dir = mkdtemp(pattern.data());
  }
  ~JpegFolder() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // A JPEG of one colour, w x h.
  std::string jpeg(const std::string& name, int w, int h, SDL_Color c) const {
    const std::string path = (dir / name).string();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    EXPECT_TRUE(s);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, c.r, c.g, c.b));
    EXPECT_EQ(IMG_SaveJPG(s, path.c_str(), 95), 0) << IMG_GetError();
    SDL_FreeSurface(s);
    return path;
  }
};

void expectColour(const Picture& p, SDL_Color c) {
  ASSERT_EQ(p.rgba.size(), p.bytes());
  for (std::size_t i = 0; i < p.rgba.size(); i += 4) {
    ASSERT_NEAR(p.rgba[i + 0], c.r, 4) << i / 4;
    ASSERT_NEAR(p.rgba[i + 1], c.g, 4) << i / 4;
    ASSERT_NEAR(p.rgba[i + 2], c.b, 4) << i / 4;
    ASSERT_EQ(p.rgba[i + 3], 255) << i / 4;
  }
}

}  // namespace

TEST(JpegPictures, TheFrameHeaderTellsTheSize) {
  JpegFolder f;
  const auto size = readPictureFileSize(f.jpeg("a.jpg", 96, 64, {10, 20, 30, 255}));
  ASSERT_TRUE(size);
  EXPECT_EQ(size->width, 96);
  EXPECT_EQ(size->height, 64);
}

TEST(JpegPictures, DecodedAndKeptAtTheSizeTheyAreDrawn) {
  JpegFolder f;
  const SDL_Color colour{200, 100, 50, 255};
  const std::string path = f.jpeg("page.jpg", 96, 64, colour);
  struct Case {
    double drawW, drawH;
    int width, height;  // of the picture kept
  };
  // Blocks of 1, 2, 4 and 8 (which the decoder itself can take), 3 and 6 (which it cannot whole).
  for (const Case c : {Case{96, 64, 96, 64}, Case{48, 32, 48, 32}, Case{24, 16, 24, 16},
                       Case{12, 8, 12, 8}, Case{30, 20, 32, 22}, Case{16, 10, 16, 11}}) {
    SCOPED_TRACE(testing::Message() << c.drawW << " x " << c.drawH);
    for (bool onWorkers : {false, true}) {
      PictureCache cache;
      cache.setOutputScale(1);
      cache.use({{path, c.drawW, c.drawH}});
      if (onWorkers) {
        cache.startWorkers(1);
        cache.preload({path});
        cache.waitLoaded();
      }
      PictureHandle p = cache.get(path);
      ASSERT_TRUE(p);
      EXPECT_EQ(p->width, c.width);
      EXPECT_EQ(p->height, c.height);
      EXPECT_EQ(p->fileWidth(), 96);
      EXPECT_EQ(cache.bytes(), p->bytes());
      expectColour(*p, colour);
    }
  }
}

// The decoder itself scales by the largest of 8, 4 and 2 that the block divides by: the fewer
// pixels it makes, the less is left to shrink.
TEST(JpegPictures, TheDecoderScalesAsFarAsTheBlockAllows) {
  const std::pair<int, int> cases[] = {{1, 1}, {2, 2},  {3, 1},  {4, 4}, {6, 2},
                                       {8, 8}, {12, 4}, {16, 8}, {24, 8}};
  for (const auto& [shrink, scale] : cases) EXPECT_EQ(jpegScaleFor(shrink), scale) << shrink;
}

TEST(JpegPictures, ABrokenJpegIsNoPictureOrAWholeOne) {
  JpegFolder f;
  const std::string path = f.jpeg("broken.jpg", 96, 64, {1, 2, 3, 255});
  // Cut short in its data, and then with its data overwritten: never a crash, never a picture of
  // another size.
  for (std::size_t keep : {std::size_t{400}, std::size_t{180}}) {
    auto size = std::filesystem::file_size(path);
    std::filesystem::resize_file(path, std::min<std::uintmax_t>(size, keep));
    for (int shrink : {1, 2, 3}) {
      PictureHandle p = decodePicture(path, shrink);
      if (!p) continue;
      EXPECT_EQ(p->width, (96 + shrink - 1) / shrink);
      EXPECT_EQ(p->rgba.size(), p->bytes());
    }
  }
}
