/*
 * Checks the text of the asset manifest at two levels. The first test plans the small fixture
 * book, turns the plan into CSV and compares the rows, so planner and writer are tested together.
 * The others call the helpers for a quoted field, a sheet's grid and its cells directly with small
 * tables of cases, which reach layouts the fixture's single sheet does not have. No test here
 * writes a file or depends on another.
 */
#include "tools/assetgen/manifest.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/tools/fixture_pages.h"

namespace {

// The newline is dropped from each line, and a final one adds no empty line: "a\nb\n" and "a\nb"
// both give two. A quoted field holding a newline would be split, so this suits only names without
// one.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

TEST(Manifest, OneRowAFileWithItsKindSizeFramesGridCellsAndSound) {
  const asset_plan::Plan plan = asset_plan::planAssets(testpages::smallBook());
  const std::vector<std::string> lines = linesOf(assetgen::manifestCsv(plan));
  ASSERT_EQ(lines.size(), 11u);
  const std::vector<std::string> pictures{
      "file,kind,width,height,frames,grid,cells,frame cells,seconds,channels,rate,page",
      // A JPEG drawn over another picture: opaque all the same.
      "assets/images/cuadro.jpg,background,64,48,,,,,,,,1",
      "assets/images/p1/fondo.png,cut-out,300,201,,,,,,,,1",  // too small to cover the page
      "assets/images/p1/tecla_do_on.png,cut-out,80,200,,,,,,,,1",
      "assets/images/play.png,cut-out,120,60,,,,,,,,1",
      "assets/images/tecla_do.png,cut-out,80,200,,,,,,,,1",
      // Four frames, the last showing the first cell again.
      "assets/sprites/violin_sheet.png,sheet,256,128,4,\"3x1 of 64x128, margin 0, gap 0\","
      "\"64x128 at 0,0; 64x128 at 64,0; 64x128 at 128,0\",1 2 3 1,,,,1",
  };
  // Rows are compared in order too: they follow the file's path, not the order of the layers on
  // the page, where fondo.png comes before cuadro.jpg.
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 7), pictures);
  // Sounds in name order, with their length to the millisecond.
  const char* sounds[] = {"A02_ES_04.mp3", "ESPcards_5.mp3", "fondo_musica.mp3", "violin.mp3"};
  // Sound rows start at index 7, after the header and the six pictures.
  for (std::size_t i = 0; i < 4; ++i) {
    const std::string& row = lines[7 + i];
    SCOPED_TRACE(row);
    // The job is looked up by name, so the order of the plan's own list does not matter. The
    // assertion after it guards the dereference.
    const auto job = std::find_if(plan.sounds.begin(), plan.sounds.end(),
                                  [&](const auto& s) { return s.file == sounds[i]; });
    ASSERT_NE(job, plan.sounds.end());
    char length[32];
    // The expected length comes from the plan, in milliseconds, and not from a number written
    // here, so the row must agree with whatever length was planned.
    std::snprintf(length, sizeof length, "%.3f", job->lengthMs / 1000);
    // Stereo at the mixer's rate, as finished recordings come.
    EXPECT_EQ(row,
              "assets/audios/" + std::string(sounds[i]) + ",sound,,,,,,," + length + ",2,44100,1");
  }
}

TEST(Manifest, FieldsAreQuotedOnlyWhereCsvNeedsIt) {
  const std::pair<const char*, const char*> cases[] = {
      {"p1/fondo.png", "p1/fondo.png"}, {"", ""},
      {"a,b.png", "\"a,b.png\""},       {"say \"hi\".png", "\"say \"\"hi\"\".png\""},
      {"two\nlines", "\"two\nlines\""}, {"cr\r", "\"cr\r\""},
  };
  for (const auto& [text, field] : cases) EXPECT_EQ(assetgen::csvField(text), field) << text;
}

// The grid is worked out from distinct rectangles, so a frame shown twice counts once: five frames
// over four cells are still a full 2x2.
TEST(Manifest, GridOfASheetsDistinctFrames) {
  using F = engine::FrameRect;
  struct Case {
    std::vector<F> frames;
    const char* grid;
  };
  // Gaps are the space between neighbours: columns at 1 and 13, each 10 wide, leave 13 - 1 - 10 =
  // 2. Columns at 0, 10 and 25 leave 0 and then 5, hence "unevenly spaced". A lone cell has no
  // neighbour, so no gap is told.
  const Case cases[] = {
      {{}, ""},
      {{{0, 0, 10, 20}}, "1x1 of 10x20, margin 0"},
      {{{3, 3, 10, 20}}, "1x1 of 10x20, margin 3"},
      {{{0, 0, 10, 20}, {10, 0, 10, 20}, {0, 20, 10, 20}, {10, 20, 10, 20}, {0, 0, 10, 20}},
       "2x2 of 10x20, margin 0, gap 0"},
      {{{0, 0, 10, 20}, {10, 0, 10, 20}, {0, 20, 10, 20}}, "2x2 of 10x20, margin 0, gap 0, 3 used"},
      // The book's own: a margin of 1 and a gutter of 2 between cells.
      {{{1, 1, 10, 20}, {13, 1, 10, 20}, {25, 1, 10, 20}, {1, 23, 10, 20}},
       "3x2 of 10x20, margin 1, gap 2, 4 used"},
      {{{1, 1, 10, 20}, {1, 23, 10, 20}}, "1x2 of 10x20, margin 1, gap 2"},
      {{{1, 4, 10, 20}, {14, 4, 10, 20}, {1, 28, 10, 20}, {14, 28, 10, 20}},
       "2x2 of 10x20, margin 1 left, 4 top, gap 3 across, 4 down"},
      {{{0, 0, 10, 20}, {10, 0, 10, 20}, {25, 0, 10, 20}}, "3x1 of 10x20, unevenly spaced"},
      {{{0, 0, 10, 20}, {10, 0, 12, 20}}, "2 cells of several sizes"},
  };
  for (const Case& c : cases) EXPECT_EQ(assetgen::gridText(c.frames), c.grid) << c.grid;
}

TEST(Manifest, CellsOfASheetInTheOrderOfTheirFirstFrameAndTheCellOfEachFrame) {
  using F = engine::FrameRect;
  struct Case {
    std::vector<F> frames;
    const char* cells;
    const char* frameCells;
  };
  // Cells are numbered from 1 as they first appear, not from left to right: the one at x 1131 is
  // seen before the one at 566 and becomes cell 2.
  const Case cases[] = {
      {{}, "", ""},
      {{{1, 1, 563, 721}}, "563x721 at 1,1", "1"},
      // Cells of several sizes, listed out of reading order and shown again.
      {{{1, 1, 563, 721},
        {1131, 1, 563, 720},
        {1, 1, 563, 721},
        {566, 1, 563, 721},
        {1131, 1, 563, 720}},
       "563x721 at 1,1; 563x720 at 1131,1; 563x721 at 566,1",
       "1 2 1 3 2"},
      // Same corner, another size: another cell.
      {{{0, 0, 10, 20}, {0, 0, 20, 10}}, "10x20 at 0,0; 20x10 at 0,0", "1 2"},
  };
  // Both texts are checked on the same frames because the numbers in the second are positions in
  // the first.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cells);
    EXPECT_EQ(assetgen::cellsText(c.frames), c.cells);
    EXPECT_EQ(assetgen::frameCellsText(c.frames), c.frameCells);
  }
}

}  // namespace
