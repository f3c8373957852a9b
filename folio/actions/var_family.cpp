// Var: the persisted variables back to none. Loading it loads the variables module.
#include "folio/actions/family_makers.h"
#include "folio/runtime.h"
#include "folio/vars.h"

namespace folio {

namespace {

class VarFamily : public Family {
 public:
  explicit VarFamily(Runtime& rt) : vars_(rt.modules.require<Vars>("components/folio/vars")) {
    define("restartTrackVars", [this](const Call&) {
      if (vars_) vars_->zeroesFolioVars();
    });
  }

 private:
  std::shared_ptr<Vars> vars_;
};

}  // namespace

std::shared_ptr<Family> makeVarFamily(Runtime& rt) {
  return std::make_shared<VarFamily>(rt);
}

}  // namespace folio
