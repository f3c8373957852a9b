// Multiplier: repeated object sets, started by the function kept under "multi_" and the name.
#include "folio/actions/family_makers.h"
#include "folio/runtime.h"

namespace folio {

namespace {

class MultiplierFamily : public Family {
 public:
  explicit MultiplierFamily(Runtime& rt) {
    define("playMultiplier", [&rt](const Call& c) {
      auto it = rt.app.multipliers.find("multi_" + c.text(0));
      // An unknown name or an empty function does nothing.
      if (it != rt.app.multipliers.end() && it->second) it->second();
    });
    define("stopMultiplier", [&rt](const Call& c) {
      const std::string name = c.text(0);
      // "All" only raises a flag and keeps the stored functions, while a single name is erased, so
      // a later playMultiplier finds it only if it has been stored again.
      if (name == "All") {
        rt.app.disposeMultiplier = 1;
        return;
      }
      rt.app.multipliers.erase("multi_" + name);
      // kClean is held once for the app, not by name: stopping any single name takes it off
      // enterFrame.
      if (rt.app.kClean) rt.engine.bus().removeEventListener("enterFrame", rt.app.kClean);
    });
  }
};

}  // namespace

std::shared_ptr<Family> makeMultiplierFamily(Runtime& rt) {
  return std::make_shared<MultiplierFamily>(rt);
}

}  // namespace folio
