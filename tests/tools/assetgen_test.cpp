/*
 * Runs the asset generator on small made-up books and checks what lands on disk: which files, at
 * what size, length, format and weight. The GeneratedBook tests share one folder and one report,
 * filled once before the first of them, so none may change what is there. The other tests each
 * generate into or paint into folders of their own. Results are judged by reading the files back
 * with the engine's decoders, by raw header bytes and by file size, besides the report's lists of
 * written, found and failed files.
 */
#include "tools/assetgen/assetgen.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "common/plan.h"
#include "engine/pictures/picture.h"
#include "engine/pictures/picture_file.h"
#include "engine/sound/sound_file.h"
#include "tests/tools/fixture_pages.h"
#include "tools/assetgen/painting.h"

namespace fs = std::filesystem;

namespace {

// A fresh folder per test process, removed at the end.
class TempDir {
 public:
  // The tag keeps tests of one process apart and the process id keeps parallel runs apart. Two
  // live folders with the same tag in one process would be the same folder, and the second would
  // empty the first.
  explicit TempDir(const std::string& tag)
      : path_(fs::temp_directory_path() / ("assetgen-" + tag + "-" + std::to_string(::getpid()))) {
    // Process ids come round again, so a run that was killed may have left a folder of this name.
    // Files in it would be reported as found instead of written.
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() {
    // With an error code remove_all does not throw for a file it can't delete; an exception
    // leaving a destructor would end the whole test run.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Binary mode keeps the bytes as they are on every platform. A file that can't be opened reads as
// an empty string, not as an error.
std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// As a set, so that comparisons ignore the order in which the generator reports its files; a path
// listed twice counts once here.
std::set<std::string> paths(const std::vector<assetgen::FileEntry>& entries) {
  std::set<std::string> out;
  for (const auto& e : entries) out.insert(e.path);
  return out;
}

// Generating is done once for the suite, as every test here only needs the result. A test that
// altered a file or the report would change what the later ones see.
class GeneratedBook : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The folder must exist before the report, since generate() writes into it while the report is
    // made.
    dir_ = new TempDir("book");
    report_ = new assetgen::Report(assetgen::generate(testpages::smallBook(), dir_->path()));
  }
  static void TearDownTestSuite() {
    // Deleting the folder object is what removes the files from disk; a plain static pointer would
    // never do it.
    delete report_;
    delete dir_;
  }
  static TempDir* dir_;
  static assetgen::Report* report_;
};
TempDir* GeneratedBook::dir_ = nullptr;
assetgen::Report* GeneratedBook::report_ = nullptr;

TEST_F(GeneratedBook, WritesEveryNamedFileInItsFolder) {
  // Ten files: five pictures, one sprite sheet and four sounds. The counts in the Generate tests
  // below rest on these numbers, so a layer added to the small book changes them too.
  const std::set<std::string> expected{
      "assets/images/p1/fondo.png",       "assets/images/cuadro.jpg",
      "assets/images/play.png",           "assets/images/tecla_do.png",
      "assets/images/p1/tecla_do_on.png", "assets/sprites/violin_sheet.png",
      "assets/audios/fondo_musica.mp3",   "assets/audios/violin.mp3",
      "assets/audios/A02_ES_04.mp3",      "assets/audios/ESPcards_5.mp3"};
  EXPECT_EQ(paths(report_->written), expected);
  EXPECT_TRUE(report_->found.empty());
  EXPECT_TRUE(report_->errors.empty());
  for (const auto& p : expected) EXPECT_TRUE(fs::is_regular_file(dir_->path() / p)) << p;
  // Nothing else is left in the folders, no temporary name of a write.
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir_->path()))
    if (!entry.is_directory()) files.insert(entry.path().lexically_relative(dir_->path()).string());
  EXPECT_EQ(files, expected);
}

TEST_F(GeneratedBook, PicturesDecodeAtTheLayerSize) {
  struct Case {
    const char* path;
    int width, height;
  };
  const Case cases[] = {
      {"assets/images/p1/fondo.png", 300, 201},  // 300.4 x 200.6 rounded
      {"assets/images/play.png", 120, 60},
      {"assets/images/cuadro.jpg", 64, 48},
      {"assets/images/tecla_do.png", 80, 200},
      {"assets/images/p1/tecla_do_on.png", 80, 200},  // the pressed image takes the key's size
      {"assets/sprites/violin_sheet.png", 256, 128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const std::string file = (dir_->path() / c.path).string();
    engine::PictureHandle pic = engine::decodePicture(file);
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->width, c.width);
    EXPECT_EQ(pic->height, c.height);
    // The header tells the size before decoding, so that a picture drawn smaller is shrunk.
    const auto size = engine::readPictureFileSize(file);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, c.width);
    EXPECT_EQ(size->height, c.height);
    // The second argument asks for a picture shrunk by that factor. The expected width is half,
    // rounded up: 300 gives 301 / 2 = 150 in whole numbers.
    pic = engine::decodePicture(file, 2);
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->width, (c.width + 1) / 2);
  }
}

TEST_F(GeneratedBook, SoundsDecodeToTheirLengthWithinTheirRole) {
  struct Case {
    const char* file;
    double minMs, maxMs;  // what the role asks for
  };
  const Case cases[] = {
      {"fondo_musica.mp3", 15000, 40000},
      {"ESPcards_5.mp3", 15000, 40000},
      {"violin.mp3", 1000, 3000},
      {"A02_ES_04.mp3", 750, 1250},
  };
  // Planned from the same book as the generated files, so each job holds the length its sound was
  // meant to have.
  const asset_plan::Plan plan = asset_plan::planAssets(testpages::smallBook());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    auto job = std::find_if(plan.sounds.begin(), plan.sounds.end(),
                            [&](const asset_plan::SoundJob& j) { return j.file == c.file; });
    // The job is dereferenced below, so a name missing from the plan has to stop the test here.
    ASSERT_NE(job, plan.sounds.end());
    // Starts at a length no sound has, so a decoder that left it unset would fail the checks.
    double lengthMs = -1;
    auto sound = engine::decodeSoundFile(
        (dir_->path() / asset_plan::kSoundFolder / c.file).string(), lengthMs);
    ASSERT_NE(sound, nullptr);
    EXPECT_NEAR(lengthMs, job->lengthMs, 26.2);  // one MP3 frame
    // The role's range is widened by the same single frame at both ends: violin.mp3 may last from
    // 973.8 to 3026.2 ms.
    EXPECT_GE(lengthMs, c.minMs - 26.2);
    EXPECT_LE(lengthMs, c.maxMs + 26.2);
  }
}

TEST_F(GeneratedBook, SecondRunWritesNothingAndFindsEverything) {
  // Write times are taken from the disk because the second report alone could claim to have
  // written nothing while files were replaced by identical ones.
  std::map<std::string, fs::file_time_type> before;
  for (const auto& e : report_->written)
    before[e.path] = fs::last_write_time(dir_->path() / e.path);

  const assetgen::Report again = assetgen::generate(testpages::smallBook(), dir_->path());
  EXPECT_TRUE(again.written.empty());
  EXPECT_EQ(paths(again.found), paths(report_->written));
  for (const auto& [p, time] : before) EXPECT_EQ(fs::last_write_time(dir_->path() / p), time) << p;
}

TEST(Generate, LeavesAUsersOwnFilesUntouched) {
  TempDir dir("own");
  const std::string own = "not really a picture";
  const fs::path ownPicture = dir.path() / "assets/images/play.png";
  const fs::path ownSound = dir.path() / "assets/audios/violin.mp3";
  // The content is deliberately no picture or sound: being there is enough for a file to be kept,
  // whether or not it can be decoded. The loop also makes the image folder that the link below
  // needs.
  for (const fs::path& p : {ownPicture, ownSound}) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << own;
  }
  // A link that leads nowhere is somebody's too: theirs to fill.
  const fs::path ownLink = dir.path() / "assets/images/cuadro.jpg";
  // fs::exists() follows links and answers false for this one, so a generator that asked only that
  // would take the place as free and write through the link, creating not-yet.jpg.
  fs::create_symlink("not-yet.jpg", ownLink);

  const assetgen::Report report = assetgen::generate(testpages::smallBook(), dir.path());
  EXPECT_EQ(readAll(ownPicture), own);
  EXPECT_EQ(readAll(ownSound), own);
  EXPECT_EQ(fs::read_symlink(ownLink), "not-yet.jpg");
  EXPECT_FALSE(fs::exists(dir.path() / "assets/images/not-yet.jpg"));
  const std::set<std::string> found{"assets/images/play.png", "assets/audios/violin.mp3",
                                    "assets/images/cuadro.jpg"};
  EXPECT_EQ(paths(report.found), found);
  // The book's ten files less the three already there.
  EXPECT_EQ(report.written.size(), 7u);
  for (const auto& p : found) EXPECT_EQ(paths(report.written).count(p), 0u) << p;
}

TEST(Generate, ReportsWhatItCannotWriteAndMakesTheRest) {
  TempDir dir("blocked");
  // A plain file where the image folder should be.
  fs::create_directories(dir.path() / "assets");
  // The parent folder has to be made first, or this stream would fail silently and nothing would
  // be in the way. The file blocks assets/images and also the p1 folder below it.
  std::ofstream(dir.path() / "assets/images") << "in the way";

  const assetgen::Report report = assetgen::generate(testpages::smallBook(), dir.path());
  EXPECT_EQ(report.errors.size(), 5u);  // the five pictures
  for (const auto& e : report.errors) EXPECT_TRUE(e.starts_with("assets/images/")) << e;
  EXPECT_EQ(report.written.size(), 5u);  // the sheet and the sounds
  EXPECT_EQ(readAll(dir.path() / "assets/images"), "in the way");
}

}  // namespace

namespace {

// A PNG begins with an 8-byte signature, then the header chunk's length (4), its name (4), width
// (4), height (4) and bit depth (1), which puts the colour type at byte 25. Type 2 is RGB and 6 is
// RGB with alpha; -1 means the file is too short or could not be read.
int pngColourType(const fs::path& p) {
  const std::string bytes = readAll(p);
  return bytes.size() > 25 ? static_cast<unsigned char>(bytes[25]) : -1;
}

// What the file's bytes hold, whatever its name says.
std::string fileFormat(const fs::path& p) {
  const auto h = engine::readPictureHeader(readAll(p));
  if (!h) return "neither";
  return h->format == engine::PictureHeader::Format::Jpeg ? "jpeg" : "png";
}

// A page with a background, a button, a key and a sprite over it, and a full-page photograph.
std::vector<folio::PageData> layeredBook() {
  auto placed = [](const char* file, double w, double h, double x, double y) {
    folio::ImageLayer im = testpages::image(file, w, h);
    im.x = x;
    im.y = y;
    return im;
  };
  folio::PageData one{1, {}, {}};
  one.layers.push_back({"back_image_", placed("p1/back.png", 2048, 1536, 1024, 768)});
  folio::ButtonLayer play;
  play.image = placed("play.png", 120, 60, 300, 300);
  one.layers.push_back({"play_button_but_go", play});
  folio::SpriteLayer sprite;
  sprite.sheet = "sheet.png";
  sprite.sheetWidth = 200;
  sprite.sheetHeight = 100;
  // Two frames side by side fill the 200 x 100 sheet, so they meet at column 100, the sheet's very
  // centre. The alpha of 0 expected there in the test below depends on this layout.
  sprite.frames = {{0, 0, 100, 100}, {100, 0, 100, 100}};
  one.layers.push_back({"n_x_spritesheet_", sprite});
  folio::PageData two{2, {}, {}};
  two.layers.push_back({"photo_image_", placed("photo.jpg", 2048, 1536, 1024, 768)});
  return {one, two};
}

}  // namespace

// What lies under a cut-out shows through its clear surround; a background covers the page.
TEST(GenerateKinds, CutOutsAreSeeThroughBackgroundsOpaqueInBothStyles) {
  struct Case {
    const char* path;
    const char* format;
    bool clearCorner;
    int centreAlpha;
  };
  const Case cases[] = {
      {"assets/images/p1/back.png", "png", false, 255},
      {"assets/images/photo.jpg", "jpeg", false, 255},
      {"assets/images/play.png", "png", true, 255},
      {"assets/sprites/sheet.png", "png", true, 0},  // its centre lies between two frames
  };
  for (auto style : {assetgen::Style::Placeholder, assetgen::Style::RealKind}) {
    // Each style needs an empty folder: files left by the other would be found and kept, and the
    // second style would never be checked.
    TempDir dir(style == assetgen::Style::RealKind ? "kinds-real" : "kinds");
    const assetgen::Report report = assetgen::generate(layeredBook(), dir.path(), style);
    ASSERT_TRUE(report.errors.empty());
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.path) + (style == assetgen::Style::RealKind ? " real" : ""));
      const fs::path file = dir.path() / c.path;
      EXPECT_EQ(fileFormat(file), c.format);
      auto pic = engine::decodePicture(file.string());
      ASSERT_NE(pic, nullptr);
      const auto alpha = [&](int x, int y) {
        return pic->rgba[(static_cast<std::size_t>(y) * pic->width + x) * 4 + 3];
      };
      // Compares two truths, so it fails both for a cut-out with a painted corner and for a
      // background with a clear one.
      EXPECT_EQ(alpha(0, 0) == 0, c.clearCorner);
      EXPECT_EQ(alpha(pic->width - 1, pic->height - 1) == 0, c.clearCorner);
      EXPECT_EQ(alpha(pic->width / 2, pic->height / 2), c.centreAlpha);
      // Backgrounds go on to have every pixel checked, as a single see-through one would let what
      // lies beneath show.
      if (c.clearCorner) continue;
      for (std::size_t i = 3; i < pic->rgba.size(); i += 4) ASSERT_EQ(pic->rgba[i], 255) << i;
    }
    // Both frames of the sheet hold a figure, the gap between them is clear.
    auto sheet = engine::decodePicture((dir.path() / "assets/sprites/sheet.png").string());
    ASSERT_NE(sheet, nullptr);
    // Row 50, column 150 is the middle of the second frame. Column 100, checked next, is that
    // frame's first column, so a figure has to stay clear of its frame's edge. The 200 is the
    // sheet's width from layeredBook().
    EXPECT_EQ(sheet->rgba[(50 * 200 + 150) * 4 + 3], 255);
    EXPECT_EQ(sheet->rgba[(50 * 200 + 100) * 4 + 3], 0);
  }
}

namespace {}  // namespace

// The real-kind style: the same files at the same sizes, weighing what finished art weighs.
TEST(GenerateRealKind, SameFilesAndSizesWithTheWeightOfFinishedArt) {
  TempDir dir("real");
  // The two styles go to separate subfolders, as generate() keeps files that are already there.
  const assetgen::Report placeholders =
      assetgen::generate(testpages::smallBook(), dir.path() / "a");
  const assetgen::Report real = assetgen::generate(
      testpages::smallBook(), (dir.path() / "b").string(), assetgen::Style::RealKind);
  ASSERT_TRUE(real.errors.empty());
  EXPECT_EQ(paths(real.written), paths(placeholders.written));
  for (const auto& e : real.written) {
    SCOPED_TRACE(e.path);
    const fs::path a = dir.path() / "a" / e.path, b = dir.path() / "b" / e.path;
    if (e.path.starts_with(asset_plan::kSoundFolder)) {
      double msA = 0, msB = 0;
      ASSERT_NE(engine::decodeSoundFile(a.string(), msA), nullptr);
      ASSERT_NE(engine::decodeSoundFile(b.string(), msB), nullptr);
      EXPECT_NEAR(msB, msA, 26.2);
      // 128 kbit/s is 16 bytes a millisecond: a sound of 2000 ms should weigh about 32000 bytes,
      // with 2000 either way for what is not audio.
      EXPECT_NEAR(double(fs::file_size(b)), msB * 16.0, 2000);  // 128 kbit/s
      continue;
    }
    auto pa = engine::decodePicture(a.string()), pb = engine::decodePicture(b.string());
    ASSERT_TRUE(pa && pb);
    EXPECT_EQ(pb->width, pa->width);
    EXPECT_EQ(pb->height, pa->height);
    if (e.path.ends_with(".jpg")) {
      EXPECT_EQ(fileFormat(b), "jpeg");
      // Byte 3 is the alpha of the top left pixel. JPEG stores no alpha, so the decoder has to
      // fill it in as opaque.
      EXPECT_EQ(pb->rgba[3], 255);
      continue;
    }
    EXPECT_EQ(pngColourType(b), 6);  // none of these is a full page: cut-outs with alpha
    EXPECT_EQ(pb->rgba[3], 0);       // transparent corner
  }
}

TEST(GenerateRealKind, PaintCompressesLikeIllustrations) {
  TempDir dir("paint");
  const fs::path page = dir.path() / "page.png", cut = dir.path() / "cut.png";
  // The writers return an error text, empty on success, so a failure here prints its reason.
  ASSERT_EQ(assetgen::writePixelsPng(page.string(), assetgen::paintBackground(1024, 768, "x")), "");
  ASSERT_EQ(assetgen::writePixelsPng(cut.string(), assetgen::paintCutouts(512, 512, "y", {})), "");
  EXPECT_EQ(pngColourType(page), 2);
  EXPECT_EQ(pngColourType(cut), 6);
  // A 2048 x 1536 page of 5.5 to 6.6 MB is 1.75 to 2.1 bytes a pixel: what a painting of many
  // scales weighs, and costs to decode.
  const double pageRate = double(fs::file_size(page)) / (1024 * 768);
  // For this 1024 x 768 page the bounds come to about 1.38 and 1.65 million bytes. Both matter:
  // too light a file would be cheaper to load than real art, too heavy a one dearer.
  EXPECT_GT(pageRate, 1.75);
  EXPECT_LT(pageRate, 2.1);
  // Counted over all pixels, the clear ones included, which is why the range lies below the page's
  // although each pixel has a fourth channel.
  const double cutRate = double(fs::file_size(cut)) / (512 * 512);
  EXPECT_GT(cutRate, 1.2);
  EXPECT_LT(cutRate, 1.65);
  // A photograph's JPEG at quality 90: near 0.45 bytes a pixel, a 2310 x 1794 page of 1.6 to
  // 2.4 MB.
  const fs::path photo = dir.path() / "photo.jpg";
  ASSERT_EQ(assetgen::writePixelsJpeg(photo.string(), assetgen::paintPhoto(1024, 768, "z")), "");
  EXPECT_EQ(fileFormat(photo), "jpeg");
  const double photoRate = double(fs::file_size(photo)) / (1024 * 768);
  EXPECT_GT(photoRate, 0.38);
  EXPECT_LT(photoRate, 0.58);
}
