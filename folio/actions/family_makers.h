// Makers of the family modules, one file each.
#pragma once

#include <memory>

#include "folio/actions/family.h"

namespace folio {

// The makers share one signature so that makeFamily can keep them in one table of function
// pointers; a family that needs no Runtime is still made with one. The Runtime has to outlive the
// family, whose operations may hold a reference to it.
std::shared_ptr<Family> makeRandomFamily(Runtime& rt);
std::shared_ptr<Family> makeAppFamily(Runtime& rt);
std::shared_ptr<Family> makeParticleFamily(Runtime& rt);
std::shared_ptr<Family> makeMultiplierFamily(Runtime& rt);
std::shared_ptr<Family> makeImageFamily(Runtime& rt);
std::shared_ptr<Family> makeCountdownFamily(Runtime& rt);
std::shared_ptr<Family> makeCanvasFamily(Runtime& rt);
std::shared_ptr<Family> makeFilterFamily(Runtime& rt);
std::shared_ptr<Family> makeScreenshotFamily(Runtime& rt);
std::shared_ptr<Family> makeVarFamily(Runtime& rt);
std::shared_ptr<Family> makePhysicsFamily(Runtime& rt);
std::shared_ptr<Family> makeVideoFamily(Runtime& rt);
std::shared_ptr<Family> makeButtonFamily(Runtime& rt);

}  // namespace folio
