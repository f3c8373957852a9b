/*
 * Builds small books in memory, passes them to planAssets and checks the plan that comes back:
 * pictures, sheets and sounds to make, errors for entries it refuses and notes for files it had to
 * decide about. Pages go in as layer lists whose order matters, since what lies at the bottom
 * decides whether a picture is a background or a cut-out. One test goes a step further and hands
 * the pages with their plan to buttonsUnderCutouts, which yields the boxes a cut-out must leave
 * clear. Several tests index into the plan or compare it whole, so they also fix its order: by
 * file name within a kind.
 */
#include "common/plan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <optional>

#include "tests/tools/fixture_pages.h"
#include "tools/assetgen/clearance.h"

namespace {

using testpages::image;

// Layers are listed from the bottom up. The background and clearance tests depend on that order,
// so rearranging a page's list changes what they test.
folio::PageData pageWith(int number, std::vector<folio::Layer> layers) {
  return folio::PageData{number, std::move(layers), {}};
}

TEST(Plan, SizesAreRoundedToWholePixelsOfAtLeastOne) {
  struct Case {
    double width, height;
    int pixelsWide, pixelsHigh;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Halves round up, so 200.5 gives 201, while 0.3 would round to 0 and is raised to 1. A NaN
  // width becomes 1 without touching the height beside it. 16384 still passes without an error.
  const Case cases[] = {
      {300.4, 200.5, 300, 201}, {0.3, 1.49, 1, 1},    {0, -5, 1, 1},
      {nan, 64, 1, 64},         {16384, 2, 16384, 2},
  };
  for (const Case& c : cases) {
    const asset_plan::Plan plan =
        asset_plan::planAssets({pageWith(1, {{"a_image_", image("a.png", c.width, c.height)}})});
    // An ASSERT, because the lines below index pictures[0] and must not run on an empty plan.
    ASSERT_EQ(plan.pictures.size(), 1u);
    EXPECT_EQ(plan.pictures[0].width, c.pixelsWide) << c.width;
    EXPECT_EQ(plan.pictures[0].height, c.pixelsHigh) << c.height;
    EXPECT_TRUE(plan.errors.empty());
  }
}

// A refused entry leaves no picture and exactly one error; it does not stop planAssets from
// returning a plan.
TEST(Plan, RefusesNamesOutsideTheFolderAndHugeSizes) {
  // The empty name, an absolute path, a climb at the start, a climb hidden further in
  // (p1/../../x.png leaves p1 and then the folder itself), an empty step, a "." step and a
  // backslash.
  const char* badNames[] = {"",          "/etc/x.png", "../x.png", "p1/../../x.png",
                            "p1//x.png", "./x.png",    "p1\\x.png"};
  for (const char* name : badNames) {
    const asset_plan::Plan plan =
        asset_plan::planAssets({pageWith(4, {{"a_image_", image(name, 10, 10)}})});
    EXPECT_TRUE(plan.pictures.empty()) << name;
    ASSERT_EQ(plan.errors.size(), 1u) << name;
    // The place has to be in the message, since the name alone may be empty and could not lead
    // back to the layer.
    EXPECT_NE(plan.errors[0].find("page 4, layer a_image_"), std::string::npos) << plan.errors[0];
  }
  const asset_plan::Plan huge =
      asset_plan::planAssets({pageWith(1, {{"a_image_", image("a.png", 100000, 10)}})});
  EXPECT_TRUE(huge.pictures.empty());
  EXPECT_EQ(huge.errors.size(), 1u);
}

TEST(Plan, AFileNamedAtSeveralSizesIsMadeAtTheLargestAndNoted) {
  const asset_plan::Plan plan = asset_plan::planAssets({
      pageWith(
          2, {{"a_image_", image("shared.png", 100, 50)}, {"b_image_", image("same.png", 30, 30)}}),
      pageWith(3, {{"c_image_", image("shared.png", 200, 100)},
                   {"d_image_", image("shared.png", 120, 60)},
                   {"e_image_", image("same.png", 30, 30)}}),
  });
  ASSERT_EQ(plan.pictures.size(), 2u);
  // Sorted by file name, same.png comes before shared.png although page 2 names shared.png first.
  const asset_plan::PictureJob& same = plan.pictures[0];
  const asset_plan::PictureJob& shared = plan.pictures[1];
  EXPECT_EQ(same.file, "same.png");
  EXPECT_EQ(shared.width, 200);
  EXPECT_EQ(shared.height, 100);
  EXPECT_EQ(shared.page, 2);  // labelled after the first page that shows it
  // The label is the layer's name without its "_image_" ending. It stays with the first layer even
  // though the size comes from page 3.
  EXPECT_EQ(shared.object, "a");
  ASSERT_EQ(plan.notes.size(), 1u);  // nothing for the file named the same way twice
  // The note lists each of the three sizes asked for and ends with the one chosen.
  for (const char* part : {"shared.png", "100x50", "200x100", "120x60", "made 200x100"})
    EXPECT_NE(plan.notes[0].find(part), std::string::npos) << part << " in " << plan.notes[0];
}

TEST(Plan, ButtonsNameTheirImagesAndKeysTheirPressedImage) {
  const asset_plan::Plan plan = asset_plan::planAssets(testpages::smallBook());
  std::vector<std::pair<std::string, std::string>> pictures;
  for (const auto& p : plan.pictures) pictures.emplace_back(p.file, p.object);
  // In file name order: "p1/" comes before "play.png" because '1' sorts before 'l'. A key yields
  // two pictures, its pressed one told apart by the label's suffix.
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
  // Copied so that both layers name the same file; the size and frames are then replaced.
  folio::SpriteLayer large = small;
  large.sheetWidth = 200;
  large.sheetHeight = 100;
  // The last two frames are the same cell. The plan is expected to hold three frames, so a repeat
  // is kept and not merged. Frames are in their own sheet's pixels, which is why they must come
  // from the same layer as the size.
  large.frames = {{0, 0, 100, 100}, {100, 0, 100, 100}, {100, 0, 100, 100}};
  const asset_plan::Plan plan = asset_plan::planAssets(
      {pageWith(1, {{"x_spritesheet_", small}}), pageWith(2, {{"y_spritesheet_", large}})});
  ASSERT_EQ(plan.sheets.size(), 1u);
  EXPECT_EQ(plan.sheets[0].width, 200);
  EXPECT_EQ(plan.sheets[0].frames.size(), 3u);
  ASSERT_EQ(plan.notes.size(), 1u);
  EXPECT_NE(plan.notes[0].find("page 2, layer y_spritesheet_"), std::string::npos);
}

// However many layers name a file, its note is one short line: each way once, with the first
// layer that names it so and how many more do, and what all share said once.
TEST(Plan, ANoteTellsEachWayOfNamingAFileOnce) {
  folio::SpriteLayer sheet;
  sheet.sheet = "piano.png";
  sheet.sheetWidth = 100;
  sheet.sheetHeight = 300;
  const std::vector<engine::FrameRect> cells = {
      {0, 0, 100, 100}, {0, 100, 100, 100}, {0, 200, 100, 100}};
  // Returns to the first cell at the end, so the note numbers the cells 1 2 3 1: a repeated cell
  // keeps its number.
  sheet.frames = {cells[0], cells[1], cells[2], cells[0]};
  folio::SpriteLayer reordered = sheet;
  // Same size and same cells in another order, so the two ways differ in their cell numbers alone,
  // here 1 3 2 1.
  reordered.frames = {cells[0], cells[2], cells[1], cells[0]};
  folio::SoundLayer once;
  once.file = "tune.mp3";
  folio::SoundLayer looped = once;
  looped.loops = -1;
  // Named in three ways, on pages 1 to 3: a picture at three sizes, and a sheet of one frame,
  // then a larger one of two, then one of two others, its cells numbered from the larger's.
  const int trioWidths[] = {40, 50, 30};
  std::vector<folio::SpriteLayer> bells(3);
  for (folio::SpriteLayer& bell : bells) {
    bell.sheet = "bell.png";
    bell.sheetWidth = bell.sheetHeight = 100;
  }
  // Cells are numbered from the sheet that is kept, page 2's, whose two cells are 1 and 2. This
  // cell is in neither, so it becomes 3 although its page comes first; page 3 uses it again as 3
  // and adds 4.
  bells[0].frames = {{0, 0, 50, 100}};
  bells[1].sheetWidth = 200;
  bells[1].frames = {{0, 0, 100, 100}, {100, 0, 100, 100}};
  bells[2].frames = {{0, 0, 50, 100}, {50, 0, 50, 100}};
  std::vector<folio::PageData> pages;
  for (int n = 1; n <= 16; ++n) {
    // Eight odd and eight even pages, so each order is told with its first layer "and 7 more".
    const bool odd = n % 2 == 1;
    // For back.png, page 1 stands alone at 200 wide and the other 15 pages share 196: page 2 "and
    // 14 more". For bar.png, n % 5 gives five widths, 2300 to 2304, which the note sums up as a
    // range, where the three sizes of trio.png are listed one by one.
    pages.push_back(pageWith(n, {{"n_piano_spritesheet_", odd ? sheet : reordered},
                                 {"back_button_", image("back.png", n == 1 ? 200 : 196, 150)},
                                 {"bar_image_", image("bar.png", 2300 + n % 5, 276)},
                                 {"page_audio_tune", n == 3 ? looped : once}}));
    // Pages 1 to 3 alone get the two files named in three ways; going on would also index past the
    // three widths and bells.
    if (n > 3) continue;
    pages.back().layers.push_back({"trio_image_", image("trio.png", trioWidths[n - 1], 30)});
    pages.back().layers.push_back({"n_bell_spritesheet_", bells[n - 1]});
  }
  const asset_plan::Plan plan = asset_plan::planAssets(pages);
  // Images come first, then sprites, then audios, by file name within each.
  const std::vector<std::string> expected = {
      "assets/images/back.png: 16 layers name it 200x150 (page 1, layer back_button_) or 196x150 "
      "(page 2, layer back_button_, and 14 more); made 200x150",
      "assets/images/bar.png: 16 layers name it at 5 sizes from 2300x276 to 2304x276 (pages 1 to "
      "16); made 2304x276",
      "assets/images/trio.png: 3 layers name it 40x30 (page 1, layer trio_image_), 50x30 (page 2, "
      "layer trio_image_) or 30x30 (page 3, layer trio_image_); made 50x30",
      "assets/sprites/bell.png: 3 layers name it 100x100 with 1 frame, frame cells 3 (page 1, "
      "layer n_bell_spritesheet_), 200x100 with 2 frames, frame cells 1 2 (page 2, layer "
      "n_bell_spritesheet_) or 100x100 with 2 frames, frame cells 3 4 (page 3, layer "
      "n_bell_spritesheet_); made 200x100 with the frames of page 2, layer n_bell_spritesheet_",
      "assets/sprites/piano.png: 16 layers name it 100x300 with 4 frames, frame cells 1 2 3 1 "
      "(page 1, layer n_piano_spritesheet_, and 7 more) or frame cells 1 3 2 1 (page 2, layer "
      "n_piano_spritesheet_, and 7 more); made with the frames of page 1, layer "
      "n_piano_spritesheet_",
      "assets/audios/tune.mp3: 16 layers name it as instrument (page 1, layer page_audio_tune, "
      "and 14 more) or as music (page 3, layer page_audio_tune); made as music",
  };
  // Compares the whole list, so an extra note, a changed order or a changed word fails here.
  EXPECT_EQ(plan.notes, expected);
}

TEST(Plan, ASoundTakenInTwoRolesGetsTheLongerOne) {
  folio::SoundLayer once;
  once.file = "tune.mp3";
  folio::SoundLayer looped = once;
  looped.loops = -1;
  const asset_plan::Plan plan = asset_plan::planAssets(
      {pageWith(1, {{"page_audio_tune", once}}), pageWith(2, {{"page_audio_tune", looped}})});
  ASSERT_EQ(plan.sounds.size(), 1u);
  EXPECT_EQ(plan.sounds[0].role, sound_role::SoundRole::Music);
  // Shows that the length follows the chosen role: 15000 is the low end for music, while an
  // instrument gets at most 3000.
  EXPECT_GE(plan.sounds[0].lengthMs, 15000);
  EXPECT_EQ(plan.notes.size(), 1u);
}

TEST(Plan, NotesFramesThatLieOutsideTheSheet) {
  folio::SpriteLayer sprite;
  sprite.sheet = "s.png";
  sprite.sheetWidth = 100;
  sprite.sheetHeight = 100;
  // Frames are numbered from 1 in the notes. Frame 2 runs from x 50 to 110 on a sheet 100 wide,
  // and frame 3 has no width. Each gets a note of its own.
  sprite.frames = {{0, 0, 100, 100}, {50, 50, 60, 10}, {0, 0, 0, 10}};
  const asset_plan::Plan plan = asset_plan::planAssets({pageWith(1, {{"x_spritesheet_", sprite}})});
  ASSERT_EQ(plan.notes.size(), 2u);
  EXPECT_NE(plan.notes[0].find("frame 2"), std::string::npos);
  EXPECT_NE(plan.notes[1].find("frame 3"), std::string::npos);
  EXPECT_EQ(plan.sheets.size(), 1u);  // still made: the frames that fit are drawn
}

// x and y are the picture's centre: 2048x1536 at (1024, 768) covers the content from (0, 0) to
// (2048, 1536). Without a scale, the layer's scale is left unset.
folio::ImageLayer placed(const char* file, double width, double height, double x, double y,
                         std::optional<double> scale = std::nullopt) {
  folio::ImageLayer im = image(file, width, height);
  im.x = x;
  im.y = y;
  im.scale = scale;
  return im;
}

folio::Layer buttonOf(const char* name, folio::ImageLayer im) {
  folio::ButtonLayer b;
  b.image = std::move(im);
  return {name, b};
}

TEST(Plan, OnlyAPagesBottomPictureCoveringTheContentIsABackground) {
  using K = asset_plan::PictureKind;
  folio::SpriteLayer sprite;
  sprite.sheet = "s.png";
  sprite.sheetWidth = sprite.sheetHeight = 10;
  folio::RectLayer white;
  white.width = 2048;
  white.height = 1536;
  folio::ButtonLayer key;
  key.variant = folio::ButtonLayer::Variant::Key;
  key.image = placed("key.png", 80, 200, 500, 500);
  key.pressedFile = "key_on.png";
  folio::GroupLayer group;
  // Members are given by the name before the layer's kind, so this one means the layer
  // grouped_image_.
  group.members = {"grouped"};
  const asset_plan::Plan plan = asset_plan::planAssets({
      // Over a plain rectangle that it hides, a full page; above it, a card; a full-page
      // overlay above that.
      pageWith(1, {{"white_vector_", white},
                   {"back_image_", placed("back.png", 2048, 1536, 1024, 768)},
                   {"card_image_", placed("card.png", 400, 300, 500, 500)},
                   {"overlay_image_", placed("overlay.png", 2048, 1536, 1024, 768)},
                   {"do_button_but_do", key}}),
      // A button's picture at the bottom, a little larger than the page: a background.
      pageWith(2, {buttonOf("todos_button_but_todos", placed("todos.png", 2074, 1560, 1031, 767)),
                   buttonOf("go_button_but_go", placed("go.png", 140, 140, 100, 100))}),
      // Above a sprite, a full page is a cut-out; a sheet always is.
      pageWith(3, {{"n_x_spritesheet_", sprite},
                   {"late_image_", placed("late.png", 2048, 1536, 1024, 768)}}),
      // Lifted by a group; too small once scaled; large enough once scaled.
      pageWith(4, {{"grouped_image_", placed("grouped.png", 2048, 1536, 1024, 768)},
                   {"g_group_", group}}),
      pageWith(5, {{"half_image_", placed("half.png", 2048, 1536, 1024, 768, 0.5)}}),
      pageWith(6, {{"double_image_", placed("double.png", 4096, 3072, 1024, 768, 0.5)}}),
      // Off by more than a unit at the right edge.
      pageWith(7, {{"short_image_", placed("short.png", 2044, 1536, 1022, 768)}}),
  });
  std::map<std::string, K> kinds;
  for (const auto& p : plan.pictures) kinds[p.file] = p.kind;
  const std::map<std::string, K> expected{
      {"back.png", K::Background}, {"card.png", K::Cutout},       {"overlay.png", K::Cutout},
      {"key.png", K::Cutout},      {"key_on.png", K::Cutout},     {"todos.png", K::Background},
      {"go.png", K::Cutout},       {"late.png", K::Cutout},       {"grouped.png", K::Cutout},
      {"half.png", K::Cutout},     {"double.png", K::Background}, {"short.png", K::Cutout},
  };
  EXPECT_EQ(kinds, expected);
  EXPECT_TRUE(plan.notes.empty());
}

// The buttons a cut-out keeps clear of: those drawn under it that reach into its box across
// its edge, where both rest (their layer's place, where their tweens leave them), with a gap of
// 8 units, in the file's pixels; not one within its box, nor one it lies within, nor one drawn
// above it.
TEST(Clearance, ButtonsUnderACutOutsEdgeWhereBothRestInItsPixels) {
  // Each tween goes with the layer that shares the start of its name: the pulse with the flag, the
  // slide with the hand. The slide matters because the hand is placed at x = 3000, far from the
  // flag, and meets it only where it comes to rest.
  folio::TweenLayer pulse, slide;
  pulse.xScale = pulse.yScale = 1.1;
  slide.x = 600;
  slide.y = 800;
  const std::vector<folio::PageData> pages = {
      pageWith(1, {buttonOf("flag_button_but_go", placed("flag.png", 100, 100, 500, 1000)),
                   {"flag_anim_pulse", pulse},
                   buttonOf("inside_button_but_in", placed("inside.png", 50, 50, 600, 700)),
                   {"hand_image_", placed("hand.png", 400, 400, 3000, 800)},
                   {"hand_anim_slide", slide},
                   buttonOf("above_button_but_up", placed("above.png", 100, 100, 800, 800))}),
      // Drawn at half its pixels.
      pageWith(2, {buttonOf("b_button_but_go", placed("b.png", 100, 100, 1000, 1000)),
                   {"big_image_", placed("big.png", 400, 200, 1000, 925, 0.5)}}),
      // A label on a larger button lies on it, not over it.
      pageWith(3, {buttonOf("bar_button_but_go", placed("bar.png", 1000, 200, 1000, 1400)),
                   {"label_image_", placed("label.png", 200, 100, 1000, 1400)}}),
  };
  const auto clear = assetgen::buttonsUnderCutouts(pages, asset_plan::planAssets(pages));
  // Plain lists of numbers can be compared and printed by the test library. A file whose list is
  // empty leaves no entry here.
  std::map<std::string, std::vector<std::vector<int>>> boxes;
  for (const auto& [file, list] : clear)
    for (const auto& b : list) boxes[file].push_back({b.x, b.y, b.width, b.height});
  // At rest the hand covers x 400 to 800 and y 600 to 1000. The flag with its gap starts at (442,
  // 942), hence 42, 342 and 116 wide, cut to 58 high at y = 1000. At 1.1 times its size it starts
  // at (437, 937). big.png covers x 900 to 1100 and y 875 to 975; its overlap of 116x33 units at
  // (42, 67) doubles into pixels, as it is drawn at half size.
  const std::map<std::string, std::vector<std::vector<int>>> expected = {
      // Where the hand slides to: the flag at rest, and at the top of its pulse.
      {"hand.png", {{42, 342, 116, 58}, {37, 337, 126, 63}}},
      {"big.png", {{84, 134, 232, 66}}},
  };
  EXPECT_EQ(boxes, expected);
}

// One cut-out use is enough to make a shared file a cut-out, since an opaque picture would hide
// the sprite below it on page 2. The small photo would be a cut-out by its place, but its
// extension, matched here in capitals, keeps it opaque. Both decisions are noted.
TEST(Plan, ABackgroundDrawnAsACutOutElsewhereIsACutOutButAJpegStaysOpaque) {
  using K = asset_plan::PictureKind;
  folio::SpriteLayer sprite;
  sprite.sheet = "s.png";
  sprite.sheetWidth = sprite.sheetHeight = 10;
  const asset_plan::Plan plan = asset_plan::planAssets({
      pageWith(1, {{"a_image_", placed("both.png", 2048, 1536, 1024, 768)},
                   {"b_image_", placed("photo.JPG", 200, 100, 500, 500)}}),
      pageWith(2, {{"n_x_spritesheet_", sprite},
                   {"a_image_", placed("both.png", 2048, 1536, 1024, 768)}}),
  });
  ASSERT_EQ(plan.pictures.size(), 2u);
  EXPECT_EQ(plan.pictures[0].file, "both.png");
  EXPECT_EQ(plan.pictures[0].kind, K::Cutout);
  EXPECT_EQ(plan.pictures[1].kind, K::Background);
  ASSERT_EQ(plan.notes.size(), 2u);
  EXPECT_NE(plan.notes[0].find("page 2, layer a_image_"), std::string::npos) << plan.notes[0];
  EXPECT_NE(plan.notes[1].find("a JPEG holds no clear pixels"), std::string::npos) << plan.notes[1];
}

}  // namespace
