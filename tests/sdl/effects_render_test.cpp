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

  // Glowing particles add their dim red to a grey square at (500, 1200).
  auto grey = std::make_shared<Rect>(600, 600);
  grey->x = 500;
  grey->y = 1200;
  grey->fill = {0.5, 0.5, 0.5, 1};
  engine.stage().insert(grey);
  EmitterParams glow = params;
  glow.startColor = glow.finishColor = {0.4, 0, 0, 1};
  glow.additive = true;
  glow.maxParticles = 1;  // light adds up: one at a time
  glow.lifespan = 0.2;
  auto glowing =
      std::make_shared<Emitter>(glow, makePicture(1, 1, {{255, 255, 255}}), engine.random());
  glowing->x = 500;
  glowing->y = 1200;
  engine.stage().insert(glowing);
  glowing->start();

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
  for (const Probe& p :
       {Probe{500, 500, {255, 0, 0}}, Probe{1500, 1000, {0, 255, 0}}, Probe{1000, 200, {0, 0, 0}},
        Probe{500, 1200, {230, 128, 128}}, Probe{500, 1450, {128, 128, 128}}}) {
    EXPECT_TRUE(near(pixelAt(shot, p.x, p.y), p.want, 3)) << describe(pixelAt(shot, p.x, p.y));
    EXPECT_TRUE(near(pixelAt(drawn, p.x, p.y), p.want, 3)) << describe(pixelAt(drawn, p.x, p.y));
  }
}
