// The device as the SDL backend reports it: folders, system information, alerts.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/sdl/sdl_app.h"
#include "test_support.h"

using namespace engine;

// Members are destroyed in reverse order, so the engine goes before the app whose backend it uses,
// and the folder goes last. TearDown drops the engine earlier still.
class Device : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL picks its drivers when it starts, so both must be set before the app opens.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    sdl::SdlOptions options;
    options.width = 320;
    options.height = 200;
    // The closing slash is given on purpose: the folders test expects the names back without it.
    options.resources = dir.file("resources") + "/";
    options.documents = dir.file("documents") + "/";
    ASSERT_TRUE(app.open(options)) << app.error();
    engine = std::make_unique<Engine>(app.backend());
  }
  void TearDown() override { engine.reset(); }

  TempDir dir;
  sdl::SdlApp app;
  std::unique_ptr<Engine> engine;
};

TEST_F(Device, FoldersAreMadeAndNamedWithoutClosingSlash) {
  const Folders f = engine->system().folders();
  EXPECT_EQ(f.resources, dir.file("resources"));
  EXPECT_EQ(f.documents, dir.file("documents"));
  EXPECT_EQ(f.caches, dir.file("documents") + "/caches");
  EXPECT_TRUE(std::filesystem::is_directory(f.caches));
  EXPECT_TRUE(writeFile(f.documents + "/book.txt", "1"));
}

TEST_F(Device, InfoGivesThePlatformAndTheWindowsPixelHeight) {
  const SystemInfo info = engine->system().info();
  EXPECT_EQ(info.platform, SDL_GetPlatform());
  EXPECT_EQ(info.pixelHeight, 200);
  // The height is asked for again after the resize, so a value remembered from opening would fail
  // here.
  SDL_SetWindowSize(app.window(), 320, 480);
  EXPECT_EQ(engine->system().info().pixelHeight, 480);
}

TEST_F(Device, AlertThatCannotBeShownReportsNothing) {
  // No display for any stand-in dialog program either.
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  int reported = 0;
  const int id = engine->system().showAlert("Exit", "Leave the book?", {"Yes", "No"},
                                            [&](int) { ++reported; });
  EXPECT_GT(id, 0);
  int frames = 0;
  // The callback lets three frames through and stops at the fourth, which gives a late answer time
  // to arrive.
  app.run(*engine, [&] { return ++frames <= 3; });
  EXPECT_EQ(reported, 0);
}
