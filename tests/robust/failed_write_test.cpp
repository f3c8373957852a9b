// A file the driver or the monkey is asked to write and cannot (a full device, a disk that
// fills up) is a failure said in a line that names it, and leaves no cut file behind.
#include <gtest/gtest.h>

#include "engine/pictures/picture.h"
#include "robust_support.h"

using namespace robust;

namespace {

// Smaller than any screenshot, larger than anything else the driver writes.
constexpr long kFullDisk = 16 << 10;

std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  return names;
}

}  // namespace

TEST(FailedWrite, AScreenshotTheDriverCannotWriteEndsItWithALineAndLeavesNoFile) {
  struct Case {
    const char* what;
    bool device;  // /dev/full, else a file in a folder of its own
    long limit;   // the largest file the driver may write; 0: none
    int exitCode;
    const char* why;  // what the error line says after the file
  };
  const Case cases[] = {
      {"a full device", true, 0, 2, "No space left on device"},
      {"a disk that fills up", false, kFullDisk, 2, "File too large"},
      {"room enough", false, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scratch scratch;
    const fs::path shots = scratch.path / "shots";
    fs::create_directories(shots);
    const std::string shot = c.device ? "/dev/full" : (shots / "shot.png").string();
    ChildCommand command = driverWithDocuments(scratch.file("docs"));
    fs::create_directories(scratch.file("docs"));
    command.fileSizeLimit = c.limit;
    const ChildRun r =
        runChild(command, scratch, "wait 100\nscreenshot " + shot + "\nwait 100\ndump page\n");
    ASSERT_TRUE(r.ended);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
    if (c.exitCode != 0) {
      EXPECT_NE(r.output.find("error: line 2: could not write " + shot + ": " + c.why + "\n"),
                std::string::npos)
          << r.output;
      EXPECT_EQ(r.output.find("dump"), std::string::npos) << "went on after the failed line";
      EXPECT_EQ(namesIn(shots), std::vector<std::string>{});
    } else {
      const auto picture = engine::decodePicture(shot);
      ASSERT_TRUE(picture) << r.output;
      EXPECT_EQ(picture->width, 1024);
      EXPECT_EQ(namesIn(shots), std::vector<std::string>{"shot.png"});
    }
  }
}

TEST(FailedWrite, AMonkeyScriptThatCannotBeWrittenIsAFailure) {
  Scratch scratch;
  ChildCommand command;
  command.argv = {TUNEVALE_MONKEY, "--steps",  "5",        "--resources",
                  TUNEVALE_ASSETS, "--script", "/dev/full"};
  command.unset = {"TUNEVALE_MONKEY_STEPS"};
  const ChildRun r = runChild(command, scratch);
  ASSERT_TRUE(r.ended);
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(
      r.output.find("error: could not write the script to /dev/full: No space left on device\n"),
      std::string::npos)
      << r.output;
}
