// A screenshot the window program cannot write (a full device, a disk that fills up) ends it
// with status 1 and a line that names the file and why, and leaves no cut file behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "child_process.h"
#include "engine/pictures/picture.h"

namespace fs = std::filesystem;

namespace {

struct Scratch {
  fs::path path;
  Scratch() {
    std::string pattern = (fs::temp_directory_path() / "tunevale-shot-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  std::string file(const std::string& name) const { return (path / name).string(); }
};

std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  return names;
}

}  // namespace

TEST(FailedScreenshot, IsAFailureThatNamesTheFileAndLeavesNoCutFile) {
  struct Case {
    const char* what;
    bool device;  // /dev/full, else a file in a folder of its own
    long limit;   // the largest file the program may write; 0: none
    int exitCode;
    const char* why;  // what the error line says after the file
  };
  // Smaller than the screenshot, larger than the book's own two files and its output.
  const long fullDisk = 16 << 10;
  const Case cases[] = {
      {"a full device", true, 0, 1, "No space left on device"},
      {"a disk that fills up", false, fullDisk, 1, "File too large"},
      {"room enough", false, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scratch scratch;
    const fs::path shots = scratch.path / "shots";
    fs::create_directories(shots);
    const std::string shot = c.device ? "/dev/full" : (shots / "shot.png").string();
    ChildCommand command;
    command.argv = {
        TUNEVALE_PROGRAM,     "--offscreen",  "--silent", "--size", "640x480",   "--documents",
        scratch.file("docs"), "--screenshot", "300",      shot,     "--quit-at", "400"};
    // The sanitized build: the desktop's libraries leave allocations at exit that are not ours.
    command.env["LSAN_OPTIONS"] = "detect_leaks=0";
    command.unset = {"SDL_VIDEODRIVER"};
    command.output = scratch.file("out.log");
    command.fileSizeLimit = c.limit;
    ChildProcess p(command);
    ASSERT_TRUE(p.waitEnd(120)) << p.output();
    EXPECT_EQ(p.exitCode(), c.exitCode) << p.output();
    if (c.exitCode != 0) {
      EXPECT_EQ(p.output(), "error: could not write " + shot + ": " + c.why + "\n");
      EXPECT_EQ(namesIn(shots), std::vector<std::string>{});
    } else {
      EXPECT_EQ(p.output(), "");
      const auto picture = engine::decodePicture(shot);
      ASSERT_TRUE(picture);
      EXPECT_EQ(picture->width, 640);
      EXPECT_EQ(namesIn(shots), std::vector<std::string>{"shot.png"});
    }
  }
}
