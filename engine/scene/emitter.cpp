/*
 * Turns a JSON record into emission settings and runs the particles they describe, one step per
 * frame. Particles live in one vector, in the emitter's own coordinates. A step first ages and
 * moves those already out, then drops the expired ones, and last sends out as many new ones as the
 * elapsed time has earned. Emission has its own switch and counters, so turning it off leaves
 * ageing and moving untouched.
 */
#include "engine/scene/emitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr double kRadians = std::numbers::pi / 180.0;

// Leaves out untouched when the key is absent, so whatever the caller put there serves as the
// default. A value that is not a number makes get throw.
void read(const nlohmann::json& j, const char* key, double& out) {
  if (j.contains(key)) out = j.at(key).get<double>();
}

void readColor(const nlohmann::json& j, const std::string& prefix, Color& out) {
  read(j, (prefix + "Red").c_str(), out.r);
  read(j, (prefix + "Green").c_str(), out.g);
  read(j, (prefix + "Blue").c_str(), out.b);
  read(j, (prefix + "Alpha").c_str(), out.a);
}

Color spreadColor(const Color& base, const Color& variance, RandomSource& random) {
  auto one = [&](double b, double v) { return std::clamp(b + random.spread(v), 0.0, 1.0); };
  const double r = one(base.r, variance.r), g = one(base.g, variance.g),
               b = one(base.b, variance.b), a = one(base.a, variance.a);
  return {r, g, b, a};
}

}  // namespace

EmitterParams EmitterParams::fromJson(const nlohmann::json& j) {
  EmitterParams p;
  double max = p.maxParticles, type = p.emitterType;
  read(j, "maxParticles", max);
  p.maxParticles = std::max(0, static_cast<int>(max));
  read(j, "duration", p.duration);
  read(j, "particleLifespan", p.lifespan);
  read(j, "particleLifespanVariance", p.lifespanVariance);
  read(j, "angle", p.angle);
  read(j, "angleVariance", p.angleVariance);
  read(j, "speed", p.speed);
  read(j, "speedVariance", p.speedVariance);
  read(j, "gravityx", p.gravityX);
  read(j, "gravityy", p.gravityY);
  read(j, "radialAcceleration", p.radialAcceleration);
  read(j, "radialAccelVariance", p.radialAccelVariance);
  read(j, "tangentialAcceleration", p.tangentialAcceleration);
  read(j, "tangentialAccelVariance", p.tangentialAccelVariance);
  read(j, "sourcePositionVariancex", p.sourceVarianceX);
  read(j, "sourcePositionVariancey", p.sourceVarianceY);
  read(j, "startParticleSize", p.startSize);
  read(j, "startParticleSizeVariance", p.startSizeVariance);
  read(j, "finishParticleSize", p.finishSize);
  read(j, "finishParticleSizeVariance", p.finishSizeVariance);
  readColor(j, "startColor", p.startColor);
  readColor(j, "startColorVariance", p.startColorVariance);
  readColor(j, "finishColor", p.finishColor);
  readColor(j, "finishColorVariance", p.finishColorVariance);
  read(j, "rotationStart", p.rotationStart);
  read(j, "rotationStartVariance", p.rotationStartVariance);
  read(j, "rotationEnd", p.rotationEnd);
  read(j, "rotationEndVariance", p.rotationEndVariance);
  read(j, "emitterType", type);
  p.emitterType = static_cast<int>(type);
  read(j, "maxRadius", p.maxRadius);
  read(j, "maxRadiusVariance", p.maxRadiusVariance);
  read(j, "minRadius", p.minRadius);
  read(j, "rotatePerSecond", p.rotatePerSecond);
  read(j, "rotatePerSecondVariance", p.rotatePerSecondVariance);
  double destination = 771;  // one minus the source's alpha: plain blending
  read(j, "blendFuncDestination", destination);
  p.additive = destination == 1;
  if (j.contains("textureFileName")) p.textureFileName = j.at("textureFileName").get<std::string>();
  return p;
}

Emitter::Emitter(EmitterParams params, PictureHandle texture, RandomSource& random)
    : DisplayObject(Kind::Emitter),
      params_(std::move(params)),
      texture_(std::move(texture)),
      random_(random) {}

void Emitter::start() {
  emitting_ = true;
  emitted_ = 0;
  emitTime_ = 0;
}

void Emitter::stop() {
  emitting_ = false;
}

void Emitter::emitOne() {
  const EmitterParams& p = params_;
  Particle q;
  q.timeLeft = std::max(0.0, p.lifespan + random_.spread(p.lifespanVariance));
  // The rates below are divided by timeLeft, so a particle without a lifetime is skipped here. The
  // caller has already counted it as sent.
  if (q.timeLeft <= 0) return;
  q.x = random_.spread(p.sourceVarianceX);
  q.y = random_.spread(p.sourceVarianceY);
  const double angle = (p.angle + random_.spread(p.angleVariance)) * kRadians;
  const double speed = p.speed + random_.spread(p.speedVariance);
  q.vx = std::cos(angle) * speed;
  q.vy = -std::sin(angle) * speed;  // y-up record, y-down screen
  q.radialAccel = p.radialAcceleration + random_.spread(p.radialAccelVariance);
  q.tangentialAccel = p.tangentialAcceleration + random_.spread(p.tangentialAccelVariance);
  q.angle = angle;
  q.radius = p.maxRadius + random_.spread(p.maxRadiusVariance);
  q.radiusDelta = (p.minRadius - q.radius) / q.timeLeft;
  q.degreesPerSecond = p.rotatePerSecond + random_.spread(p.rotatePerSecondVariance);
  q.size = std::max(0.0, p.startSize + random_.spread(p.startSizeVariance));
  const double endSize = std::max(0.0, p.finishSize + random_.spread(p.finishSizeVariance));
  // Rates are set so that the end value is reached just as the time runs out: size 16 to 4 over 2
  // seconds gives -6 per second.
  q.sizeDelta = (endSize - q.size) / q.timeLeft;
  q.rotation = p.rotationStart + random_.spread(p.rotationStartVariance);
  const double endRotation = p.rotationEnd + random_.spread(p.rotationEndVariance);
  q.rotationDelta = (endRotation - q.rotation) / q.timeLeft;
  q.color = spreadColor(p.startColor, p.startColorVariance, random_);
  const Color end = spreadColor(p.finishColor, p.finishColorVariance, random_);
  q.colorDelta = {(end.r - q.color.r) / q.timeLeft, (end.g - q.color.g) / q.timeLeft,
                  (end.b - q.color.b) / q.timeLeft, (end.a - q.color.a) / q.timeLeft};
  // On a circle the start position comes from angle and radius, replacing the random one above.
  // Angle 0 lies left of the centre and 90 degrees below it.
  if (p.emitterType == 1) {
    q.x = -std::cos(q.angle) * q.radius;
    q.y = std::sin(q.angle) * q.radius;
  }
  particles_.push_back(q);
}

void Emitter::update(Micros now) {
  const double dt = started_ ? static_cast<double>(now - last_) / 1e6 : 0.0;
  started_ = true;
  last_ = now;
  // The first call only sets the clock, as does one whose time has not advanced.
  if (dt <= 0) return;
  const EmitterParams& p = params_;
  for (Particle& q : particles_) {
    q.timeLeft -= dt;
    if (q.timeLeft <= 0) continue;
    if (p.emitterType == 1) {
      q.angle += q.degreesPerSecond * kRadians * dt;
      q.radius += q.radiusDelta * dt;
      q.x = -std::cos(q.angle) * q.radius;
      q.y = std::sin(q.angle) * q.radius;
    } else {
      // (rx, ry) is the unit vector from the emitter to the particle, or zero at the centre, where
      // only gravity acts. The tangential pull is that vector turned a quarter: at (10, 0) a
      // positive value pushes down the screen.
      const double dist = std::hypot(q.x, q.y);
      const double rx = dist > 0 ? q.x / dist : 0, ry = dist > 0 ? q.y / dist : 0;
      const double ax = p.gravityX + rx * q.radialAccel - ry * q.tangentialAccel;
      const double ay = -p.gravityY + ry * q.radialAccel + rx * q.tangentialAccel;
      q.vx += ax * dt;
      q.vy += ay * dt;
      q.x += q.vx * dt;
      q.y += q.vy * dt;
    }
    q.size = std::max(0.0, q.size + q.sizeDelta * dt);
    q.rotation += q.rotationDelta * dt;
    q.color.r += q.colorDelta.r * dt;
    q.color.g += q.colorDelta.g * dt;
    q.color.b += q.colorDelta.b * dt;
    q.color.a += q.colorDelta.a * dt;
  }
  // Expired particles go before new ones are sent out, since the vector's size is what is held
  // against maxParticles.
  std::erase_if(particles_, [](const Particle& q) { return q.timeLeft <= 0; });
  if (!emitting_) return;
  // At this rate the emitter settles near maxParticles: 100 with a lifespan of 2 seconds gives 50
  // per second, each living 2 seconds.
  const double rate = p.lifespan > 0 ? p.maxParticles / p.lifespan : 0;
  double span = dt;
  // The last step earns only what is left of the duration: with 0.9 of 1 second used and a step of
  // 0.25, span is 0.1.
  if (p.duration >= 0) span = std::min(dt, std::max(0.0, p.duration - emitTime_));
  emitTime_ += dt;
  emitted_ += rate * span;
  // A fraction stays for later steps: at 50 per second a step of 0.03 earns 1.5, sends one and
  // keeps 0.5. With no room the owed particle is dropped, so no burst follows when room returns.
  while (emitted_ >= 1) {
    emitted_ -= 1;
    if (static_cast<int>(particles_.size()) < p.maxParticles) emitOne();
  }
  if (p.duration >= 0 && emitTime_ >= p.duration) emitting_ = false;
}

}  // namespace engine
