// Physics bodies for display objects: one world, stepped once a frame, that moves and turns the
// objects of its bodies. 30 content units make a metre; gravity pulls down the screen.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/base/clock.h"
#include "engine/scene/display.h"

class b2World;
class b2Body;

namespace engine {

struct BodyShape {
  std::string type = "dynamic";  // "static", "dynamic" or "kinematic"
  double density = 1, friction = 0.3, bounce = 0.2;
  double radius = 0;  // a circle when above 0, else the object's box
};

class PhysicsWorld {
 public:
  static constexpr double kUnitsPerMetre = 30;
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Gives the object a body where it stands; false when it has one already.
  bool addBody(const DisplayHandle& object, const BodyShape& shape = {});
  bool hasBody(const DisplayObject& object) const;
  void removeBody(const DisplayObject& object);

  // A force on the object's body at its position, in kilogram content units a second squared
  // (30 make a newton).
  bool applyForce(const DisplayObject& object, double fx, double fy);
  bool setBodyType(const DisplayObject& object, const std::string& type);
  std::string bodyType(const DisplayObject& object) const;
  bool setGravityScale(const DisplayObject& object, double scale);
  double gravityScale(const DisplayObject& object) const;
  // Metres a second squared.
  void setGravity(double gx, double gy);
  // Content units a second.
  bool linearVelocity(const DisplayObject& object, double& vx, double& vy) const;

  // The frame's step: bodies of objects that are gone go with them.
  void step(Micros now);
  bool empty() const { return bodies_.empty(); }

 private:
  struct Entry {
    WeakDisplay object;
    b2Body* body = nullptr;
  };
  b2Body* find(const DisplayObject& object) const;
  std::unique_ptr<b2World> world_;
  std::map<const DisplayObject*, Entry> bodies_;
  bool stepped_ = false;
  Micros last_ = 0;
};

}  // namespace engine
