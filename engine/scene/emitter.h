// A particle emitter: a display object that sends out particles from its position, each
// living, moving, growing and changing colour as its parameter record says.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/clock.h"
#include "engine/base/random.h"
#include "engine/pictures/picture.h"
#include "engine/scene/display.h"

namespace engine {

// Times in seconds, angles in degrees, lengths in content units. The record's angles and
// gravity are those of a y-up plane: 90 degrees and a positive gravity y point up the screen.
struct EmitterParams {
  int maxParticles = 100;
  double duration = -1;  // seconds of emission; below 0 without end
  double lifespan = 1, lifespanVariance = 0;
  double angle = 0, angleVariance = 0;
  double speed = 100, speedVariance = 0;
  double gravityX = 0, gravityY = 0;
  double radialAcceleration = 0, radialAccelVariance = 0;
  double tangentialAcceleration = 0, tangentialAccelVariance = 0;
  double sourceVarianceX = 0, sourceVarianceY = 0;
  double startSize = 16, startSizeVariance = 0, finishSize = 16, finishSizeVariance = 0;
  Color startColor{1, 1, 1, 1}, startColorVariance{0, 0, 0, 0};
  Color finishColor{1, 1, 1, 0}, finishColorVariance{0, 0, 0, 0};
  double rotationStart = 0, rotationStartVariance = 0, rotationEnd = 0, rotationEndVariance = 0;
  // 0: particles fly off and fall; 1: they circle the centre, from maxRadius to minRadius.
  int emitterType = 0;
  double maxRadius = 0, maxRadiusVariance = 0, minRadius = 0;
  double rotatePerSecond = 0, rotatePerSecondVariance = 0;
  std::string textureFileName;
  // The record's blend functions: a destination factor of one adds the particles' light.
  bool additive = false;

  // Fields that the record lacks keep their defaults; fields of the wrong type throw.
  static EmitterParams fromJson(const nlohmann::json& record);
};

struct Particle {
  double x = 0, y = 0;  // in the emitter's own coordinates, y down
  double vx = 0, vy = 0;
  double radialAccel = 0, tangentialAccel = 0;
  double angle = 0, radius = 0, radiusDelta = 0, degreesPerSecond = 0;  // emitter type 1
  double size = 0, sizeDelta = 0;
  double rotation = 0, rotationDelta = 0;
  Color color, colorDelta;
  double timeLeft = 0;  // seconds
};

class Emitter : public DisplayObject {
 public:
  Emitter(EmitterParams params, PictureHandle texture, RandomSource& random);

  void start();
  // Stops sending out new particles; those out already live their lives.
  void stop();
  bool emitting() const { return emitting_; }

  // The frame's step: ages, moves and sends out particles up to `now`.
  void update(Micros now);

  const std::vector<Particle>& particles() const { return particles_; }
  const PictureHandle& texture() const { return texture_; }
  const EmitterParams& params() const { return params_; }
  bool hit(double, double) const override { return false; }

 private:
  void emitOne();
  EmitterParams params_;
  PictureHandle texture_;
  RandomSource& random_;
  std::vector<Particle> particles_;
  bool emitting_ = false;
  bool started_ = false;
  Micros last_ = 0;
  double emitted_ = 0;   // particles owed since the start, fractional
  double emitTime_ = 0;  // seconds emitted since the start
};

}  // namespace engine
