// `particleDesigner`: particle emitters from parameter files.
#pragma once

#include <memory>
#include <string>

#include "engine/scene/emitter.h"
#include "folio/modules.h"

namespace folio {

class Runtime;

class ParticleDesigner : public Module {
 public:
  explicit ParticleDesigner(Runtime& rt) : rt_(rt) {}
  // Prints the file name, reads the file from the folder (under the resource folder) and makes
  // an emitter of its parameters, with its texture (under the particle folder) from the same
  // folder. A missing or malformed file throws.
  std::shared_ptr<engine::Emitter> newEmitter(const std::string& fileName,
                                              const std::string& folder);

 private:
  Runtime& rt_;
};

// Defines `extlib/transitionfilter`, `extlib/particleDesigner`, `extlib/queue`, `extlib/stack`
// and `extlib/enum`.
void defineSmallModules(Runtime& rt);

}  // namespace folio
