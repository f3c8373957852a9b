// Physics: forces, body types and gravity scales of physics bodies.
#include "folio/actions/family_makers.h"
#include "folio/runtime.h"

namespace folio {

namespace {

class PhysicsFamily : public Family {
 public:
  explicit PhysicsFamily(Runtime& rt) {
    define("applyForce", [&rt](const Call& c) {
      // A missing component reads as 0, so a force given with x alone has no y part. An object
      // that is not on the page skips the call.
      if (auto body = c.object(0)) rt.engine.physics().applyForce(*body, c.number(1), c.number(2));
    });
    define("bodyType", [&rt](const Call& c) {
      if (auto body = c.object(0)) rt.engine.physics().setBodyType(*body, c.text(1));
    });
    define("invertGravity", [&rt](const Call& c) {
      // The number becomes the gravity scale with no sign change here; a call without one sets 0.
      if (auto body = c.object(0)) rt.engine.physics().setGravityScale(*body, c.number(1));
    });
  }
};

}  // namespace

std::shared_ptr<Family> makePhysicsFamily(Runtime& rt) {
  return std::make_shared<PhysicsFamily>(rt);
}

}  // namespace folio
