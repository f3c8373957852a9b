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
  ASSERT_TRUE(engine::writeFile(art + "/assets/images/both.png", "a"));
  ASSERT_TRUE(engine::writeFile(stand + "/assets/images/both.png", "s"));
  ASSERT_TRUE(engine::writeFile(stand + "/assets/images/stand.png", "s"));
  fs::create_symlink(art + "/nowhere.png", art + "/assets/images/dangling.png");
  ASSERT_TRUE(engine::writeFile(stand + "/assets/images/dangling.png", "s"));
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
  ASSERT_TRUE(engine::writeFile(own, "cut"));
  ASSERT_TRUE(engine::writeFile(standIn, "whole"));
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
  ASSERT_TRUE(engine::writeFile(own, "whole again"));
  EXPECT_EQ(engine::unusableWhy(own), "");
  EXPECT_EQ(engine::resourcePath(art, stand, "images/flag.png"), own);
  // A missing file is never marked.
  engine::markUnusable(art + "/images/none.png", "cannot be read");
  EXPECT_EQ(engine::unusableWhy(art + "/images/none.png"), "");
}

// A path is under a folder only below its name and a slash, and of two folders one inside the
// other, the longer holds it: the way back from a path to the resource folder's own file.
TEST(ResourcePath, NestedFoldersAndFoldersOfOneNameWithMoreAreToldApart) {
  engine::testing::TempDir dir;
  const std::string x = dir.file("x");
  for (const char* folder : {"/art/stand", "/stand/art", "/art2", "/ph"})
    fs::create_directories(x + folder);
  for (const char* file : {"/art/stand/a.png", "/stand/a.png", "/ph/a.png", "/art2/a.png"})
    ASSERT_TRUE(engine::writeFile(x + file, "a"));
  struct Case {
    std::string resources, placeholders, path, file, standIn;
  };
  const std::vector<Case> cases = {
      // The placeholders inside the resource folder, and the other way round.
      {x + "/art", x + "/art/stand", x + "/art/stand/a.png", x + "/art/a.png", ""},
      {x + "/art", x + "/art/stand", x + "/art/a.png", x + "/art/a.png", x + "/art/stand/a.png"},
      {x + "/stand/art", x + "/stand", x + "/stand/art/a.png", x + "/stand/art/a.png",
       x + "/stand/a.png"},
      {x + "/stand/art", x + "/stand", x + "/stand/a.png", x + "/stand/art/a.png", ""},
      // A folder whose name is the resource folder's and more is not under it.
      {x + "/art", x + "/ph", x + "/art2/a.png", x + "/art2/a.png", ""},
      {x + "/art", x + "/art2", x + "/art2/a.png", x + "/art/a.png", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.resources + " | " + c.placeholders + " | " + c.path);
    EXPECT_EQ(engine::resourceFileOf(c.resources, c.placeholders, c.path), c.file);
    EXPECT_EQ(engine::placeholderFor(c.resources, c.placeholders, c.path), c.standIn);
  }
}
