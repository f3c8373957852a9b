// The particle emitter's rules: rate, cap, duration, motion and the parameter record.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/physics.h"
#include "engine/scene/emitter.h"

using namespace engine;

namespace {

// Updates the emitter at every frame from frame to last, both included, and leaves frame one past
// the end, so that a further call would go on from there without repeating one.
void run(Emitter& e, double seconds, std::int64_t& frame) {
  const auto last = frame + static_cast<std::int64_t>(seconds * kFramesPerSecond);
  for (; frame <= last; ++frame) e.update(frameTime(frame));
}

}  // namespace

TEST(Emitter, SendsOutAtItsRateUpToItsCapAndForItsDuration) {
  struct Case {
    const char* what;
    int max;
    double lifespan, variance, duration, after;
    std::size_t low, high;
  };
  // The rate is the cap divided by the lifespan: 10 over 1 s sends about 5 in 0.5 s, and 100 over
  // 1 s about 20 in a 0.2 s burst, give or take one. A burst's last particle, sent near 0.2 s, is
  // dead by about 1.2 s, before the count at 1.5 s. A duration of -1 sets no end.
  const Case cases[] = {
      {"10 a second for 0.5 s", 10, 1, 0, -1, 0.5, 4, 6},
      {"capped while some live longer", 5, 1, 0.5, -1, 5, 3, 5},
      {"a 0.2 s burst", 100, 1, 0, 0.2, 0.5, 19, 21},
      {"a burst that has died out", 100, 1, 0, 0.2, 1.5, 0, 0},
  };
  for (const Case& c : cases) {
    RandomSource random(3);
    EmitterParams p;
    p.maxParticles = c.max;
    p.lifespan = c.lifespan;
    p.lifespanVariance = c.variance;
    p.duration = c.duration;
    Emitter e(p, nullptr, random);
    std::int64_t frame = 0;
    e.update(0);
    e.start();
    run(e, c.after, frame);
    EXPECT_GE(e.particles().size(), c.low) << c.what;
    EXPECT_LE(e.particles().size(), c.high) << c.what;
  }
}

TEST(Emitter, ParticlesMoveByTheRecordsYUpAnglesAndGravity) {
  RandomSource random(1);
  // Ten particles over ten seconds make one a second, so at 2.1 s the first is about 1.1 s old:
  // some 110 units up, and 50 * 1.1 * 1.1 / 2, about 30, to the right.
  const auto p = EmitterParams::fromJson({{"maxParticles", 10},
                                          {"particleLifespan", 10},
                                          {"angle", 90},
                                          {"speed", 100},
                                          {"gravityx", 50},
                                          {"startColorRed", 0.25},
                                          {"finishColorAlpha", 0.5}});
  EXPECT_EQ(p.startColor.r, 0.25);
  Emitter e(p, nullptr, random);
  std::int64_t frame = 0;
  e.update(0);
  e.start();
  run(e, 2.1, frame);
  ASSERT_EQ(e.particles().size(), 2u);   // one a second
  const Particle& q = e.particles()[0];  // a second old
  EXPECT_LT(q.y, -50);                   // 90 degrees is up the screen
  EXPECT_GT(q.x, 5);                     // gravity x pulls right
  EXPECT_LT(q.color.a, 1);
  EXPECT_GT(q.color.a, 0.5);
  EXPECT_THROW(EmitterParams::fromJson({{"speed", "fast"}}), std::exception);
  EXPECT_FALSE(p.additive);
  EXPECT_TRUE(
      EmitterParams::fromJson({{"blendFuncSource", 770}, {"blendFuncDestination", 1}}).additive);
}

TEST(Emitter, RadialParticlesCircleInwards) {
  RandomSource random(1);
  EmitterParams p;
  // Two over two seconds is one a second. The radius shrinks from 100 to 0 over the life, so it is
  // 50 after one second, whatever the angle turned by then.
  p.maxParticles = 2;
  p.lifespan = 2;
  p.emitterType = 1;
  p.maxRadius = 100;
  p.minRadius = 0;
  p.rotatePerSecond = 90;
  Emitter e(p, nullptr, random);
  std::int64_t frame = 0;
  e.update(0);
  e.start();
  run(e, 2.0, frame);
  ASSERT_FALSE(e.particles().empty());
  const Particle& q = e.particles()[0];      // sent out a second ago
  EXPECT_NEAR(std::hypot(q.x, q.y), 50, 5);  // halfway in, halfway through its life
}

TEST(Physics, ABodyGoesWithItsObject) {
  PhysicsWorld world;
  auto obj = std::make_shared<Rect>(50, 50);
  obj->y = 100;
  ASSERT_TRUE(world.addBody(obj));
  // An object has one body at most, and a refused type leaves the former one in place.
  EXPECT_FALSE(world.addBody(obj));
  EXPECT_EQ(world.bodyType(*obj), "dynamic");
  EXPECT_FALSE(world.setBodyType(*obj, "floating"));
  EXPECT_EQ(world.bodyType(*obj), "dynamic");
  // Steps 0 to 60 span sixty frame intervals, so y ends near 100 + 147 = 247.
  for (int k = 0; k <= 60; ++k) world.step(frameTime(k));
  EXPECT_GT(obj->y, 200);  // a second of falling at 9.8 m/s2 is about 147 units
  EXPECT_LT(obj->y, 300);
  const DisplayObject* gone = obj.get();
  obj.reset();
  world.step(frameTime(61));
  EXPECT_FALSE(world.hasBody(*gone));
}
