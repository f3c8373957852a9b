// A file of the resource folder that the book cannot use is a missing file: its placeholder
// stands in (a picture drawn, a sound played), and one notice, on the console and beside it,
// names the file and says why. A missing sound without a placeholder is told too.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/resource_path.h"
#include "engine/headless/headless.h"
#include "engine/pictures/picture.h"
#include "engine/scene/display.h"
#include "test_files.h"

namespace fs = std::filesystem;

namespace {

class UnusableFiles : public ::testing::Test {
 protected:
  engine::testing::TempDir dir;
  const std::string art = dir.file("art"), stand = dir.file("stand");
  std::vector<std::string> notices, console;

  void SetUp() override {
    for (const auto& folder : {art, stand}) {
      fs::create_directories(folder + "/images");
      fs::create_directories(folder + "/audios");
    }
  }
  engine::headless::HeadlessEngine engineWith(const std::string& placeholders) {
    auto h = engine::headless::makeHeadlessEngine(
        {}, {art, dir.file("docs"), dir.file("caches"), placeholders});
    h.engine->noticeSink = [this](const std::string& line) { notices.push_back(line); };
    h.engine->trace = [this](const std::string& line) {
      if (line.rfind("console ", 0) == 0) console.push_back(line.substr(8));
    };
    return h;
  }
  // A picture the artist's folder holds cut short, whole among the placeholders.
  std::string cutFlag() {
    EXPECT_TRUE(engine::testing::writePng(stand + "/images/flag.png", 8, 6));
    const auto whole = engine::readFile(stand + "/images/flag.png", 1 << 20);
    engine::testing::writeBytes(art + "/images/flag.png", whole->substr(0, whole->size() / 2));
    return engine::resourcePath(art, stand, "images/flag.png");
  }
};

}  // namespace

TEST_F(UnusableFiles, APictureCutShortIsToldOnceAndItsPlaceholderStandsIn) {
  auto h = engineWith(stand);
  const std::string path = cutFlag();
  EXPECT_EQ(path, art + "/images/flag.png");  // not known yet
  auto image = h.engine->newImage(path, 140, 140);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->picture()->path, stand + "/images/flag.png");
  const std::vector<std::string> told = {
      "picture " + path + " cannot be decoded: cut short; the placeholder stands in"};
  EXPECT_EQ(notices, told);
  EXPECT_EQ(console, told);
  // Known now: the placeholder is chosen at once, and nothing is told again.
  EXPECT_EQ(engine::resourcePath(art, stand, "images/flag.png"), stand + "/images/flag.png");
  EXPECT_NE(h.engine->newImage(path, 140, 140), nullptr);
  EXPECT_NE(h.engine->newImage(engine::resourcePath(art, stand, "images/flag.png"), 140, 140),
            nullptr);
  EXPECT_EQ(notices, told);
}

TEST_F(UnusableFiles, AFileFoundUnusableAheadIsToldWhenItsPlaceholderIsUsed) {
  auto h = engineWith(stand);
  const std::string path = cutFlag();
  h.engine->pictures().preload({path});  // a page's files, decoded before it is built
  EXPECT_TRUE(notices.empty());
  const std::string chosen = engine::resourcePath(art, stand, "images/flag.png");
  EXPECT_EQ(chosen, stand + "/images/flag.png");
  EXPECT_NE(h.engine->newImage(chosen, 140, 140), nullptr);
  EXPECT_EQ(notices, std::vector<std::string>{"picture " + path +
                                              " cannot be decoded: cut short; the placeholder "
                                              "stands in"});
}

TEST_F(UnusableFiles, WithoutPlaceholdersTheFileIsLeftOutAsAMissingOne) {
  auto h = engineWith("");
  const std::string path = cutFlag();
  EXPECT_EQ(h.engine->newImage(path, 140, 140), nullptr);
  EXPECT_EQ(h.engine->newImage(path, 140, 140), nullptr);
  EXPECT_EQ(notices, std::vector<std::string>{"picture " + path + " cannot be decoded: cut short"});
  // A missing picture is not told here (the folder's missing files are told together).
  EXPECT_EQ(h.engine->newImage(art + "/images/none.png", 10, 10), nullptr);
  EXPECT_EQ(notices.size(), 1u);
}

TEST_F(UnusableFiles, SoundsUndecodableOrMissingAreToldOnce) {
  engine::testing::writeWav(stand + "/audios/drum.wav", 100);
  engine::testing::writeBytes(art + "/audios/drum.wav", "RIFF but nothing that plays");
  {
    auto h = engineWith(stand);
    const std::string path = engine::resourcePath(art, stand, "audios/drum.wav");
    for (int i = 0; i < 2; ++i) {
      auto s = h.engine->audio().load(path, "drum.wav");
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(s->path, stand + "/audios/drum.wav");
    }
    EXPECT_EQ(notices,
              std::vector<std::string>{
                  "sound " + path + " cannot be decoded: not a sound; the placeholder stands in"});
  }
  notices.clear();
  auto h = engineWith("");
  const std::string missing = art + "/audios/none.wav";
  EXPECT_EQ(h.engine->audio().load(missing, "none.wav"), nullptr);
  EXPECT_EQ(h.engine->audio().load(missing, "none.wav"), nullptr);
  EXPECT_EQ(h.engine->audio().load(art + "/audios/drum.wav", "drum.wav"), nullptr);
  EXPECT_EQ(notices, (std::vector<std::string>{
                         "sound " + missing + " missing",
                         "sound " + art + "/audios/drum.wav cannot be decoded: not a sound"}));
}
