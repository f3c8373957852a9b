// The window opened step by step, as the program starts: the engine is made and decodes before
// the window and sound open, and still draws in that window and plays on that device.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>

#include "engine/codecs/codecs.h"
#include "engine/core/engine.h"
#include "engine/pictures/picture.h"
#include "engine/sdl/sdl_app.h"
#include "engine/sound/sound_file.h"
#include "test_support.h"

using namespace engine;

TEST(WindowSteps, AnEngineMadeBeforeTheWindowAndSoundDrawsThereEvenAfterADeviceResetAndPlays) {
  TempDir dir;
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  closeMixer();
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", dir.file("out.raw").c_str(), 1);
  const std::string picture = dir.file("red.png"), tone = dir.file("tone.wav");
  ASSERT_TRUE(
      savePngFile(*makePicture(1024, 768, std::vector<Rgba>(1024 * 768, {200, 0, 0})), picture));
  std::vector<std::int16_t> samples(44100 / 4);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<std::int16_t>(8000 * std::sin(static_cast<double>(i) * 0.06));
  ASSERT_TRUE(writeWavFile(tone, 44100, samples));

  sdl::SdlApp app;
  sdl::SdlOptions options;
  options.width = 256;
  options.height = 192;
  options.documents = dir.path.string();
  ASSERT_TRUE(app.openDisplay(options)) << app.error();
  {
    Engine engine(app.backend());
    app.prepare(engine);
    // Before the window: decoded for the size asked for, one file pixel per window pixel.
    engine.pictures().use({{picture, 2048, 1536}});
    engine.pictures().preload({picture});
    engine.pictures().waitLoaded();
    // Before sound opens nothing decodes a sound: it would open a silent device in its place.
    engine.audio().cache().prefetch({tone});
    for (int i = 0; i < 500 && engine.audio().cache().loading(); ++i) SDL_Delay(10);
    EXPECT_EQ(engine.audio().cache().size(), 0u);

    ASSERT_TRUE(app.openWindow()) << app.error();
    app.openSound();
    EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "disk");
    EXPECT_FALSE(app.silent());
    EXPECT_EQ(engine.system().info().pixelHeight, 192);

    auto image = engine.newImage(picture, 2048, 1536);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->picture()->width, 256);
    image->x = 1024;
    image->y = 768;
    engine.stage().insert(image);
    SoundHandle sound = engine.audio().load(tone, "tone.wav");
    ASSERT_TRUE(sound);
    ASSERT_EQ(engine.audio().play(3, sound, 0), 3);
    int frames = 0;
    app.run(engine, [&] { return engine.audio().inUse(3) && ++frames < 120; });
    EXPECT_FALSE(engine.audio().inUse(3)) << "the sound never ended on its channel";
    // What the frames drew, read back as the window shows it.
    auto shown = [&] {
      Uint8 p[4] = {};
      const SDL_Rect centre{128, 96, 1, 1};
      SDL_RenderReadPixels(SDL_GetRenderer(app.window()), &centre, SDL_PIXELFORMAT_RGBA32, p, 4);
      return Rgba{p[0], p[1], p[2]};
    };
    EXPECT_TRUE(near(shown(), {200, 0, 0}, 8)) << describe(shown());
    // A lost device: the frames after it draw with the renderer made in its place.
    SDL_Renderer* sdl = SDL_GetRenderer(app.window());
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    SDL_RenderPresent(sdl);
    SDL_Event reset{};
    reset.type = SDL_RENDER_DEVICE_RESET;
    SDL_PushEvent(&reset);
    frames = 0;
    app.run(engine, [&] { return ++frames < 4; });
    EXPECT_TRUE(near(shown(), {200, 0, 0}, 8)) << describe(shown());
  }
  closeMixer();
  unsetenv("SDL_DISKAUDIOFILE");
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}
