/*
 * Ties display objects to Box2D bodies and copies the simulated motion back to the objects. Bodies
 * are kept by object address with a weak handle beside it, so an entry never keeps its object
 * alive. Lengths are divided by kUnits on the way into Box2D and multiplied on the way out, and
 * angles change between degrees and radians. step() drops bodies of vanished objects, advances the
 * world, then writes positions and rotations.
 */
#include "engine/physics/physics.h"

#include <box2d/box2d.h>

#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr double kDegrees = 180.0 / std::numbers::pi;
constexpr double kUnits = PhysicsWorld::kUnitsPerMetre;

// Leaves `out` untouched for an unknown name; addBody() then falls back to dynamic, while
// setBodyType() refuses.
bool typeOf(const std::string& name, b2BodyType& out) {
  if (name == "static")
    out = b2_staticBody;
  else if (name == "dynamic")
    out = b2_dynamicBody;
  else if (name == "kinematic")
    out = b2_kinematicBody;
  else
    return false;
  return true;
}

float f(double v) {
  return static_cast<float>(v);
}

}  // namespace

PhysicsWorld::PhysicsWorld() : world_(std::make_unique<b2World>(b2Vec2(0.0f, 9.8f))) {}

// Defined here because deleting the world needs the full b2World type, which the header only
// declares.
PhysicsWorld::~PhysicsWorld() = default;

b2Body* PhysicsWorld::find(const DisplayObject& object) const {
  auto it = bodies_.find(&object);
  // An expired entry counts as no body: its address may by now belong to another object.
  return it == bodies_.end() || it->second.object.expired() ? nullptr : it->second.body;
}

bool PhysicsWorld::addBody(const DisplayHandle& object, const BodyShape& shape) {
  if (!object || find(*object)) return false;
  removeBody(*object);  // an entry left by an object that is gone, at the same address
  b2BodyDef def;
  if (!typeOf(shape.type, def.type)) def.type = b2_dynamicBody;
  def.position.Set(f(object->x / kUnits), f(object->y / kUnits));
  def.angle = f(object->rotation / kDegrees);
  b2Body* body = world_->CreateBody(&def);
  b2FixtureDef fixture;
  fixture.density = f(shape.density);
  fixture.friction = f(shape.friction);
  fixture.restitution = f(shape.bounce);
  b2CircleShape circle;
  b2PolygonShape box;
  if (shape.radius > 0) {
    circle.m_radius = f(shape.radius / kUnits);
    fixture.shape = &circle;
  } else {
    // Box2D takes half sizes: an object 60 units wide at scale 1 gives 30 units, or 1 metre. The
    // floor of 0.5 keeps an object with no width from making a flat box, and abs() lets mirrored
    // objects have a body.
    const double hw = std::max(0.5, object->width() * std::abs(object->xScale) / 2);
    const double hh = std::max(0.5, object->height() * std::abs(object->yScale) / 2);
    box.SetAsBox(f(hw / kUnits), f(hh / kUnits));
    fixture.shape = &box;
  }
  body->CreateFixture(&fixture);
  bodies_[object.get()] = Entry{object, body};
  return true;
}

bool PhysicsWorld::hasBody(const DisplayObject& object) const {
  return find(object) != nullptr;
}

void PhysicsWorld::removeBody(const DisplayObject& object) {
  auto it = bodies_.find(&object);
  if (it == bodies_.end()) return;
  world_->DestroyBody(it->second.body);
  bodies_.erase(it);
}

bool PhysicsWorld::applyForce(const DisplayObject& object, double fx, double fy) {
  b2Body* b = find(object);
  if (!b) return false;
  // A force of 30 arrives as 1 newton. The last argument wakes a sleeping body, which would
  // otherwise ignore the force.
  b->ApplyForce(b2Vec2(f(fx / kUnits), f(fy / kUnits)), b->GetPosition(), true);
  return true;
}

bool PhysicsWorld::setBodyType(const DisplayObject& object, const std::string& type) {
  b2Body* b = find(object);
  b2BodyType t;
  if (!b || !typeOf(type, t)) return false;
  b->SetType(t);
  return true;
}

std::string PhysicsWorld::bodyType(const DisplayObject& object) const {
  b2Body* b = find(object);
  if (!b) return "";
  switch (b->GetType()) {
    case b2_staticBody:
      return "static";
    case b2_kinematicBody:
      return "kinematic";
    case b2_dynamicBody:
      break;
  }
  return "dynamic";
}

bool PhysicsWorld::setGravityScale(const DisplayObject& object, double scale) {
  b2Body* b = find(object);
  if (!b) return false;
  b->SetGravityScale(f(scale));
  // A sleeping body is not simulated, so without this it would not react to the new scale.
  b->SetAwake(true);
  return true;
}

double PhysicsWorld::gravityScale(const DisplayObject& object) const {
  b2Body* b = find(object);
  return b ? b->GetGravityScale() : 0;
}

void PhysicsWorld::setGravity(double gx, double gy) {
  world_->SetGravity(b2Vec2(f(gx), f(gy)));
}

bool PhysicsWorld::linearVelocity(const DisplayObject& object, double& vx, double& vy) const {
  b2Body* b = find(object);
  if (!b) return false;
  vx = b->GetLinearVelocity().x * kUnits;
  vy = b->GetLinearVelocity().y * kUnits;
  return true;
}

void PhysicsWorld::step(Micros now) {
  // The first call only records the time, so the clock's value before it does not become one huge
  // step.
  const double dt = stepped_ ? static_cast<double>(now - last_) / 1e6 : 0.0;
  stepped_ = true;
  // Kept up even with no bodies, so a body added after a quiet spell starts with a normal step.
  last_ = now;
  for (auto it = bodies_.begin(); it != bodies_.end();) {
    if (it->second.object.expired()) {
      world_->DestroyBody(it->second.body);
      it = bodies_.erase(it);
    } else {
      ++it;
    }
  }
  if (bodies_.empty() || dt <= 0) return;
  // Runs 8 velocity and 3 position iterations.
  world_->Step(f(dt), 8, 3);
  for (auto& [_, e] : bodies_) {
    // The sweep above removed expired entries, so the lock finds an object. These writes replace
    // x, y and rotation set elsewhere since the last step; setting them does not move the body.
    auto obj = e.object.lock();
    const b2Vec2 p = e.body->GetPosition();
    obj->x = p.x * kUnits;
    obj->y = p.y * kUnits;
    obj->rotation = e.body->GetAngle() * kDegrees;
  }
}

}  // namespace engine
