// A two-line sentence with one word lit, drawn by the headless software renderer through the
// driver's screenshot command.
#include <gtest/gtest.h>

#include <filesystem>

#include "driver_support.h"
#include "engine/pictures/picture.h"
#include "fixture.h"

using namespace fixture;

TEST(ReadAlongPicture, TwoLinesWithTheSpokenWordLit) {
  TempFolder res;
  folio::SoundLayer s;
  s.file = "sentence.wav";
  folio::RectLayer back{1024, 768, 2048, 1536, {0.85, 0.92, 1, 1}, 1};
  folio::SentenceOptions o;
  o.x = 300;
  o.y = 500;
  o.button = "talk";
  o.sentence = "sentence";
  o.fontSize = 96;
  o.fontColor = {20, 20, 60};
  o.backgroundRectAlpha = 0.9;
  o.buttonInclude = true;
  o.line = {{"Sing", "sing", 50, 600, 300, "", false},
            {"with", "with", 700, 1200, 300, "", false},
            {"me,", "me", 1300, 1700, 300, "", true},
            {"little", "little", 1800, 2300, 300, "", false},
            {"bird!", "bird", 2400, 3000, 300, "", false}};
  std::vector<folio::PageData> pages = {
      folio::PageData{1,
                      {{"fondo_vector_", back},
                       image("talk", {"talk.png", 120, 120, 1800, 1400, 1, std::nullopt}),
                       sound("sentence", s),
                       button("add", "do_add", imageButton("add.png", 100, 100, 80, 80))},
                      {command("add_button_do_add", {folio::AddSentence{o}})}}};
  writeAssets(res.path.string(), pages, 3000);
  app::DriverOptions options;
  options.resources = res.path.string();
  const std::string shot = res.file("sentence.png");
  // The block appears at 1 s; "with" is lit from 700 to 1300 ms of the reading.
  DriverRun r = runScript(
      pages,
      "wait 200\ntapon add\nwait 1400\ntapon talk\nwait 900\nscreenshot " + shot + " 1024 768\n",
      options);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.has("audio play 32 sentence.wav"));
  auto pic = engine::decodePicture(shot);
  ASSERT_TRUE(pic);
  ASSERT_EQ(pic->width, 1024);
  // Keep a copy beside the tests for whoever wants to look at it.
  std::error_code ec;
  std::filesystem::copy_file(shot, "read-along-sentence.png",
                             std::filesystem::copy_options::overwrite_existing, ec);

  // Rows with dark word pixels and rows with red highlight pixels, in half-size output pixels.
  int redTop = 10000, redBottom = -1, darkRows = 0;
  std::vector<int> darkInRow(static_cast<std::size_t>(pic->height), 0);
  for (int y = 0; y < pic->height; ++y) {
    for (int x = 0; x < pic->width; ++x) {
      const std::uint8_t* p = &pic->rgba[(static_cast<std::size_t>(y) * pic->width + x) * 4];
      if (p[0] > 200 && p[1] < 60 && p[2] < 60) {
        redTop = std::min(redTop, y);
        redBottom = std::max(redBottom, y);
      }
      if (p[0] < 60 && p[1] < 60 && p[2] < 100) ++darkInRow[static_cast<std::size_t>(y)];
    }
  }
  for (int n : darkInRow) darkRows += n > 0;
  ASSERT_GE(redBottom, 0) << "no lit word";
  // The lit word stands on the first line only: within one text line of 96 x 1.33 units.
  EXPECT_LT(redBottom - redTop, 96 * 1.33 / 2);
  EXPECT_GE(redTop, (500 + 20) / 2);
  // Two lines of dark words.
  EXPECT_GT(darkRows, 80);
}
