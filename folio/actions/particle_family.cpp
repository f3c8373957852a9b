// Particle: starts and stops a particle emitter.
#include "folio/actions/family_makers.h"
#include "folio/runtime.h"

namespace folio {

namespace {

class ParticleFamily : public Family {
 public:
  ParticleFamily() {
    define("playParticle", [](const Call& c) {
      if (auto* e = emitter(c)) e->start();
    });
    define("stopParticle", [](const Call& c) {
      if (auto* e = emitter(c)) e->stop();
    });
  }
  // object() finds nothing without a page UI or when the argument is not an object reference. The
  // cast turns that, and an object of another kind, into null, and both operations then do
  // nothing.
  static engine::Emitter* emitter(const Call& c) {
    return dynamic_cast<engine::Emitter*>(c.object(0).get());
  }
};

}  // namespace

std::shared_ptr<Family> makeParticleFamily(Runtime&) {
  return std::make_shared<ParticleFamily>();
}

}  // namespace folio
