// Particle emitters and fill effects look the same in the window as on the software renderer.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/headless/raster.h"
#include "engine/sdl/sdl_app.h"
#include "test_support.h"

using namespace engine;

TEST(EffectsRender, EmitterAndFillEffectInTheWindowAsInSoftware) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  TempDir dir;
  sdl::SdlApp app;
  sdl::SdlOptions options;
  options.width = 256;
  options.height = 192;
  options.smooth = false;
  options.documents = dir.path.string();
  ASSERT_TRUE(app.open(options)) << app.error();
  Engine engine(app.backend());

  // Still red particles 400 units wide at (500, 500), of a white texture.
  EmitterParams params;
  params.maxParticles = 10;
  params.lifespan = 2;
  params.speed = 0;
  params.startSize = params.finishSize = 400;
  params.startColor = params.finishColor = {1, 0, 0, 1};
  auto emitter = std::make_shared<Emitter>(
      params,
      makePicture(2, 2, {{255, 255, 255}, {255, 255, 255}, {255, 255, 255}, {255, 255, 255}}),
      engine.random());
  emitter->x = emitter->y = 500;
  engine.stage().insert(emitter);
  emitter->start();

  // A white picture under a green-only fill effect at (1500, 1000).
  auto image = std::make_shared<Image>(makePicture(1, 1, {{255, 255, 255}}), 400, 400);
  image->x = 1500;
  image->y = 1000;
  image->effect = Color{0, 1, 0, 1};
  engine.stage().insert(image);

  for (int k = 0; k <= 30; ++k) engine.runFrame(frameTime(k));
  ASSERT_FALSE(emitter->particles().empty());
  Picture shot = app.screenshot(engine.stage());
  Picture drawn = headless::rasterize(engine.stage(), 256, 192);
  struct Probe {
    double x, y;
    Rgba want;
  };
  for (const Probe& p : {Probe{500, 500, {255, 0, 0}}, Probe{1500, 1000, {0, 255, 0}},
                         Probe{1000, 200, {0, 0, 0}}}) {
    EXPECT_TRUE(near(pixelAt(shot, p.x, p.y), p.want, 3)) << describe(pixelAt(shot, p.x, p.y));
    EXPECT_TRUE(near(pixelAt(drawn, p.x, p.y), p.want, 3)) << describe(pixelAt(drawn, p.x, p.y));
  }
}
