// Where a resource's name is read from: the resource folder's file, else the placeholder's.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/resource_path.h"
#include "engine/base/system.h"
#include "test_files.h"

namespace fs = std::filesystem;

TEST(ResourcePath, TheFoldersOwnFileElseThePlaceholderElseTheFoldersName) {
  engine::testing::TempDir dir;
  const std::string art = dir.file("art"), stand = dir.file("stand");
  fs::create_directories(art + "/assets/images");
  fs::create_directories(stand + "/assets/images");
  ASSERT_TRUE(engine::writeTextFile(art + "/assets/images/both.png", "a"));
  ASSERT_TRUE(engine::writeTextFile(stand + "/assets/images/both.png", "s"));
  ASSERT_TRUE(engine::writeTextFile(stand + "/assets/images/stand.png", "s"));
  fs::create_symlink(art + "/nowhere.png", art + "/assets/images/dangling.png");
  ASSERT_TRUE(engine::writeTextFile(stand + "/assets/images/dangling.png", "s"));
  struct Case {
    std::string resources, placeholders, name, path;
  };
  const std::vector<Case> cases = {
      {art, stand, "assets/images/both.png", art + "/assets/images/both.png"},
      {art, stand, "assets/images/stand.png", stand + "/assets/images/stand.png"},
      {art, stand, "assets/images/neither.png", art + "/assets/images/neither.png"},
      {art, stand, "assets/images/dangling.png", stand + "/assets/images/dangling.png"},
      {art, "", "assets/images/stand.png", art + "/assets/images/stand.png"},
      {"", "", "assets/images/x.png", "assets/images/x.png"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(engine::resourcePath(c.resources, c.placeholders, c.name), c.path) << c.name;
  EXPECT_EQ(engine::missingResources(art, {"assets/images/both.png", "assets/images/stand.png",
                                           "assets/images/dangling.png"}),
            (std::vector<std::string>{"assets/images/stand.png", "assets/images/dangling.png"}));
}

TEST(ResourcePath, AFileFoundUnusableIsPassedOverAsAMissingOneUntilItChanges) {
  engine::testing::TempDir dir;
  const std::string art = dir.file("art"), stand = dir.file("stand");
  fs::create_directories(art + "/images");
  fs::create_directories(stand + "/images");
  const std::string own = art + "/images/flag.png", standIn = stand + "/images/flag.png";
  ASSERT_TRUE(engine::writeTextFile(own, "cut"));
  ASSERT_TRUE(engine::writeTextFile(standIn, "whole"));
  EXPECT_EQ(engine::resourcePath(art, stand, "images/flag.png"), own);
  engine::markUnusable(own, "cannot be decoded: cut short");
  EXPECT_EQ(engine::unusableWhy(own), "cannot be decoded: cut short");
  EXPECT_EQ(engine::resourcePath(art, stand, "images/flag.png"), standIn);
  EXPECT_EQ(engine::resourcePath(art, "", "images/flag.png"), own) << "no placeholders";
  // The way back from either path, and the stand-in of the folder's own file only.
  EXPECT_EQ(engine::resourceFileOf(art, stand, standIn), own);
  EXPECT_EQ(engine::resourceFileOf(art, stand, own), own);
  EXPECT_EQ(engine::placeholderFor(art, stand, own), standIn);
  EXPECT_EQ(engine::placeholderFor(art, stand, standIn), "");
  EXPECT_EQ(engine::placeholderFor(art, "", own), "");
  EXPECT_EQ(engine::placeholderFor(art, stand, art + "/images/none.png"), "");
  EXPECT_EQ(engine::placeholderFor(art, stand, dir.file("elsewhere.png")), "");
  // Put right (another size, other times): taken again.
  ASSERT_TRUE(engine::writeTextFile(own, "whole again"));
  EXPECT_EQ(engine::unusableWhy(own), "");
  EXPECT_EQ(engine::resourcePath(art, stand, "images/flag.png"), own);
  // A missing file is never marked.
  engine::markUnusable(art + "/images/none.png", "cannot be read");
  EXPECT_EQ(engine::unusableWhy(art + "/images/none.png"), "");
}
