#include "tools/assetgen/plan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/tools/fixture_pages.h"

namespace {

using testpages::image;

folio::PageData pageWith(int number, std::vector<folio::Layer> layers) {
  return folio::PageData{number, std::move(layers), {}};
}

TEST(Plan, SizesAreRoundedToWholePixelsOfAtLeastOne) {
  struct Case {
    double width, height;
    int pixelsWide, pixelsHigh;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {300.4, 200.5, 300, 201}, {0.3, 1.49, 1, 1},    {0, -5, 1, 1},
      {nan, 64, 1, 64},         {16384, 2, 16384, 2},
  };
  for (const Case& c : cases) {
    const assetgen::Plan plan =
        assetgen::planAssets({pageWith(1, {{"a_image_", image("a.png", c.width, c.height)}})});
    ASSERT_EQ(plan.pictures.size(), 1u);
    EXPECT_EQ(plan.pictures[0].width, c.pixelsWide) << c.width;
    EXPECT_EQ(plan.pictures[0].height, c.pixelsHigh) << c.height;
    EXPECT_TRUE(plan.errors.empty());
  }
}

TEST(Plan, RefusesNamesOutsideTheFolderAndHugeSizes) {
  const char* badNames[] = {"",          "/etc/x.png", "../x.png", "p1/../../x.png",
                            "p1//x.png", "./x.png",    "p1\\x.png"};
  for (const char* name : badNames) {
    const assetgen::Plan plan =
        assetgen::planAssets({pageWith(4, {{"a_image_", image(name, 10, 10)}})});
    EXPECT_TRUE(plan.pictures.empty()) << name;
    ASSERT_EQ(plan.errors.size(), 1u) << name;
    EXPECT_NE(plan.errors[0].find("page 4, layer a_image_"), std::string::npos) << plan.errors[0];
  }
  const assetgen::Plan huge =
      assetgen::planAssets({pageWith(1, {{"a_image_", image("a.png", 100000, 10)}})});
  EXPECT_TRUE(huge.pictures.empty());
  EXPECT_EQ(huge.errors.size(), 1u);
}

TEST(Plan, AFileNamedAtSeveralSizesIsMadeAtTheLargestAndNoted) {
  const assetgen::Plan plan = assetgen::planAssets({
      pageWith(
          2, {{"a_image_", image("shared.png", 100, 50)}, {"b_image_", image("same.png", 30, 30)}}),
      pageWith(3, {{"c_image_", image("shared.png", 200, 100)},
                   {"d_image_", image("shared.png", 120, 60)},
                   {"e_image_", image("same.png", 30, 30)}}),
  });
  ASSERT_EQ(plan.pictures.size(), 2u);
  const assetgen::PictureJob& same = plan.pictures[0];
  const assetgen::PictureJob& shared = plan.pictures[1];
  EXPECT_EQ(same.file, "same.png");
  EXPECT_EQ(shared.width, 200);
  EXPECT_EQ(shared.height, 100);
  EXPECT_EQ(shared.page, 2);  // labelled after the first page that shows it
  EXPECT_EQ(shared.object, "a");
  ASSERT_EQ(plan.notes.size(), 1u);  // nothing for the file named the same way twice
  for (const char* part : {"shared.png", "100x50", "200x100", "120x60", "made 200x100"})
    EXPECT_NE(plan.notes[0].find(part), std::string::npos) << part << " in " << plan.notes[0];
}

TEST(Plan, ButtonsNameTheirImagesAndKeysTheirPressedImage) {
  const assetgen::Plan plan = assetgen::planAssets(testpages::smallBook());
  std::vector<std::pair<std::string, std::string>> pictures;
  for (const auto& p : plan.pictures) pictures.emplace_back(p.file, p.object);
  const std::vector<std::pair<std::string, std::string>> expected{
      {"cuadro.jpg", "cuadro"}, {"p1/fondo.png", "fondo"}, {"p1/tecla_do_on.png", "do (pressed)"},
      {"play.png", "play"},     {"tecla_do.png", "do"},
  };
  EXPECT_EQ(pictures, expected);  // the tap binding names no file
  ASSERT_EQ(plan.sheets.size(), 1u);
  EXPECT_EQ(plan.sheets[0].frames.size(), 4u);
  EXPECT_EQ(plan.sounds.size(), 4u);
}

TEST(Plan, ASheetNamedTwiceTakesTheLargerSheetWithItsFrames) {
  folio::SpriteLayer small;
  small.sheet = "s.png";
  small.sheetWidth = 100;
  small.sheetHeight = 50;
  small.frames = {{0, 0, 50, 50}, {50, 0, 50, 50}};
  folio::SpriteLayer large = small;
  large.sheetWidth = 200;
  large.sheetHeight = 100;
  large.frames = {{0, 0, 100, 100}, {100, 0, 100, 100}, {100, 0, 100, 100}};
  const assetgen::Plan plan = assetgen::planAssets(
      {pageWith(1, {{"x_spritesheet_", small}}), pageWith(2, {{"y_spritesheet_", large}})});
  ASSERT_EQ(plan.sheets.size(), 1u);
  EXPECT_EQ(plan.sheets[0].width, 200);
  EXPECT_EQ(plan.sheets[0].frames.size(), 3u);
  ASSERT_EQ(plan.notes.size(), 1u);
  EXPECT_NE(plan.notes[0].find("page 2, layer y_spritesheet_"), std::string::npos);
}

TEST(Plan, ASoundTakenInTwoRolesGetsTheLongerOne) {
  folio::SoundLayer once;
  once.file = "tune.mp3";
  folio::SoundLayer looped = once;
  looped.loops = -1;
  const assetgen::Plan plan = assetgen::planAssets(
      {pageWith(1, {{"page_audio_tune", once}}), pageWith(2, {{"page_audio_tune", looped}})});
  ASSERT_EQ(plan.sounds.size(), 1u);
  EXPECT_EQ(plan.sounds[0].role, assetgen::SoundRole::Music);
  EXPECT_GE(plan.sounds[0].lengthMs, 15000);
  EXPECT_EQ(plan.notes.size(), 1u);
}

TEST(Plan, NotesFramesThatLieOutsideTheSheet) {
  folio::SpriteLayer sprite;
  sprite.sheet = "s.png";
  sprite.sheetWidth = 100;
  sprite.sheetHeight = 100;
  sprite.frames = {{0, 0, 100, 100}, {50, 50, 60, 10}, {0, 0, 0, 10}};
  const assetgen::Plan plan = assetgen::planAssets({pageWith(1, {{"x_spritesheet_", sprite}})});
  ASSERT_EQ(plan.notes.size(), 2u);
  EXPECT_NE(plan.notes[0].find("frame 2"), std::string::npos);
  EXPECT_NE(plan.notes[1].find("frame 3"), std::string::npos);
  EXPECT_EQ(plan.sheets.size(), 1u);  // still made: the frames that fit are drawn
}

}  // namespace
