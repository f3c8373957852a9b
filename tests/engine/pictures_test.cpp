/*
 * Writes small picture files to a temporary directory and follows them through three layers: the
 * decoder alone, the cache that hands out shared handles, and the engine's images and sheets built
 * on those pictures. A file that cannot be decoded comes back as null at each layer.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/headless/headless.h"
#include "engine/pictures/picture.h"
#include "test_files.h"

namespace {

class PicturesTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so names such as a.png can be reused without
  // one test seeing another's files.
  engine::testing::TempDir dir;
};

TEST_F(PicturesTest, DecodesAPngIntoRgbaRows) {
  const std::string path = dir.file("p.png");
  ASSERT_TRUE(engine::testing::writePng(path, 3, 2));
  engine::PictureHandle pic = engine::decodePicture(path);
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ(pic->path, path);
  EXPECT_EQ(pic->width, 3);
  EXPECT_EQ(pic->height, 2);
  ASSERT_EQ(pic->rgba.size(), 3u * 2u * 4u);
  // pixel (2, 1): red 20, green 10, blue 200, alpha 255
  const std::size_t at = (1 * 3 + 2) * 4;
  EXPECT_EQ(pic->rgba[at + 0], 20);
  EXPECT_EQ(pic->rgba[at + 1], 10);
  EXPECT_EQ(pic->rgba[at + 2], 200);
  EXPECT_EQ(pic->rgba[at + 3], 255);
}

TEST_F(PicturesTest, MissingOrBrokenFileGivesNothing) {
  EXPECT_EQ(engine::decodePicture(dir.file("none.png")), nullptr);
  // The eight signature bytes are right and what follows is no chunk, so passing the signature
  // check alone must not yield a picture.
  engine::testing::writeBytes(dir.file("broken.png"), "\x89PNG\r\n\x1a\n not really");
  EXPECT_EQ(engine::decodePicture(dir.file("broken.png")), nullptr);
  engine::testing::writeBytes(dir.file("empty.png"), "");
  EXPECT_EQ(engine::decodePicture(dir.file("empty.png")), nullptr);
}

TEST_F(PicturesTest, CacheGivesTheSameHandleForOneFile) {
  ASSERT_TRUE(engine::testing::writePng(dir.file("a.png"), 4, 4));
  ASSERT_TRUE(engine::testing::writePng(dir.file("b.png"), 2, 2));
  engine::PictureCache cache;
  engine::PictureHandle a = cache.get(dir.file("a.png"));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(cache.get(dir.file("a.png")), a);
  EXPECT_NE(cache.get(dir.file("b.png")), a);
  EXPECT_EQ(cache.size(), 2u);
  // 64 bytes for a.png and 16 for b.png: the second get of a.png adds nothing.
  EXPECT_EQ(cache.bytes(), 4u * 4u * 4u + 2u * 2u * 4u);
}

TEST_F(PicturesTest, CacheTriesAFailedFileAgain) {
  engine::PictureCache cache;
  const std::string path = dir.file("later.png");
  EXPECT_EQ(cache.get(path), nullptr);
  // The failure leaves no entry behind; a remembered null would hide the file written next.
  EXPECT_EQ(cache.size(), 0u);
  ASSERT_TRUE(engine::testing::writePng(path, 2, 2));
  EXPECT_NE(cache.get(path), nullptr);
}

TEST_F(PicturesTest, ImagesOfOneFileShareOnePicture) {
  auto h = engine::headless::makeHeadlessEngine({}, {});
  ASSERT_TRUE(engine::testing::writePng(dir.file("a.png"), 4, 4));
  auto first = h.engine->newImage(dir.file("a.png"), 100, 50);
  auto second = h.engine->newImage(dir.file("a.png"), 10, 10);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->picture(), second->picture());
  // The size asked for belongs to the image, not to the shared 4 x 4 picture, so two images can
  // differ in size.
  EXPECT_EQ(first->width(), 100);
  EXPECT_EQ(first->height(), 50);
  EXPECT_EQ(h.engine->newImage(dir.file("none.png"), 10, 10), nullptr);
  EXPECT_EQ(h.engine->newImageSheet(dir.file("none.png"), {{0, 0, 1, 1}}, 1, 1), nullptr);
  EXPECT_NE(h.engine->newImageSheet(dir.file("a.png"), {{0, 0, 2, 2}}, 4, 4), nullptr);
}

}  // namespace
