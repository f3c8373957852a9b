// The window program's own output: quiet unless asked, one line for what the user must act on,
// and an artist's half-filled resource folder told once and filled in by the placeholders.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "child_process.h"
#include "engine/base/system.h"
#include "engine/draw/picture_of.h"
#include "engine/pictures/picture.h"

namespace fs = std::filesystem;

namespace {

struct Scratch {
  fs::path path;
  Scratch() {
    std::string pattern = (fs::temp_directory_path() / "tunevale-quiet-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  std::string file(const std::string& name) const { return (path / name).string(); }
};

// The program offscreen until `quitAt`; its standard output and error together.
std::string run(const Scratch& scratch, std::vector<std::string> extra,
                std::map<std::string, std::string> env, int quitAt = 1500) {
  ChildCommand c;
  c.argv = {TUNEVALE_PROGRAM,       "--offscreen", "--quit-at",
            std::to_string(quitAt), "--documents", scratch.file("docs")};
  c.argv.insert(c.argv.end(), extra.begin(), extra.end());
  c.env = std::move(env);
  // The sanitized build: the desktop's libraries leave allocations at exit that are not ours.
  c.env["LSAN_OPTIONS"] = "detect_leaks=0";
  c.unset = {"SDL_VIDEODRIVER"};
  c.output = scratch.file("out.log");
  ChildProcess p(c);
  EXPECT_TRUE(p.waitEnd(120)) << p.output();
  EXPECT_EQ(p.exitCode(), 0) << p.output();
  return p.output();
}

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace

TEST(QuietWindow, TheBooksConsoleLinesShowOnlyWhenAsked) {
  Scratch scratch;
  const std::map<std::string, std::string> sound = {{"SDL_AUDIODRIVER", "dummy"}};
  EXPECT_EQ(run(scratch, {}, sound), "");
  EXPECT_EQ(run(scratch, {"--silent"}, sound), "");
  const std::string console = run(scratch, {"--console"}, sound);
  EXPECT_EQ(console.rfind("Application::name:\tviews.page01Scene", 0), 0u) << console;
  const std::string trace = run(scratch, {"--trace"}, sound);
  EXPECT_NE(trace.find(" console Application::name:"), std::string::npos) << trace;
}

TEST(QuietWindow, NoSoundDeviceIsOneLineWithoutTheSoundLibrarysOwn) {
  Scratch scratch;
  // ALSA with a configuration that knows no device: libasound itself reports every step of
  // its failed open unless told not to. SDL then has no driver at all ("no sound at all").
  ASSERT_TRUE(engine::writeTextFile(scratch.file("empty.conf"), "\n"));
  const std::string out = run(
      scratch, {}, {{"SDL_AUDIODRIVER", "alsa"}, {"ALSA_CONFIG_PATH", scratch.file("empty.conf")}});
  EXPECT_EQ(count(out, "\n"), 1u) << out;
  EXPECT_EQ(out.substr(out.find(':')), ": the book runs silent\n") << out;
}

TEST(HalfFilledResources, MissingFilesAreToldOnceAndPlaceholdersStandInForThem) {
  Scratch scratch;
  // The artist's folder holds the cover's background alone, painted red.
  const fs::path art = scratch.path / "art";
  const std::string background = (art / "assets/images/p1/fondo_agua.png").string();
  fs::create_directories(fs::path(background).parent_path());
  engine::Picture red;
  red.width = 1084;
  red.height = 1592;
  red.rgba.resize(std::size_t(red.width) * red.height * 4);
  for (std::size_t i = 0; i < red.rgba.size(); i += 4) {
    red.rgba[i] = 220;
    red.rgba[i + 3] = 255;
  }
  ASSERT_TRUE(engine::savePngFile(red, background));
  const std::string shot = scratch.file("shot.png");
  const std::string out = run(
      scratch,
      {"--silent", "--size", "1024x768", "--resources", art.string(), "--screenshot", "2500", shot},
      {}, 2600);
  EXPECT_EQ(count(out, "files missing"), 1u) << out;
  EXPECT_NE(out.find("506 of 507 files missing in " + art.string() + " (assets/images/p1/"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("; placeholders stand in for them\n"), std::string::npos) << out;

  auto pic = engine::decodePicture(shot);
  ASSERT_TRUE(pic) << out;
  ASSERT_EQ(pic->width, 1024);
  auto at = [&](double cx, double cy) {
    const std::size_t i = (std::size_t(cy / 2) * std::size_t(pic->width) + std::size_t(cx / 2)) * 4;
    return std::array<int, 3>{pic->rgba[i], pic->rgba[i + 1], pic->rgba[i + 2]};
  };
  // The artist's own file where nothing lies over it; a placeholder on the Spanish button.
  const auto ground = at(1200, 1326);
  EXPECT_TRUE(ground[0] > 180 && ground[1] < 60 && ground[2] < 60)
      << ground[0] << " " << ground[1] << " " << ground[2];
  const auto button = at(1270, 1429);
  EXPECT_FALSE(button[0] > 180 && button[1] < 60 && button[2] < 60) << "red: the artist's file";
  EXPECT_FALSE(button[0] > 245 && button[1] > 245 && button[2] > 245) << "white: no picture";
}
