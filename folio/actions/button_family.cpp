// Button: enables, disables or toggles a button.
#include "folio/actions/family_makers.h"
#include "folio/runtime.h"

namespace folio {

namespace {

class ButtonFamily : public Family {
 public:
  ButtonFamily() {
    define("enableDisableButton", [](const Call& c) {
      auto button = c.object(0);
      if (!button) return;
      // Only false disables a button, so one that never had the field counts as enabled.
      const bool enabled = !(button->hasField("enabled") && button->field("enabled") == 0);
      const bool next = c.flag(1) ? !enabled : c.flag(2);
      button->setField("enabled", next ? 1 : 0);
    });
  }
};

}  // namespace

std::shared_ptr<Family> makeButtonFamily(Runtime&) {
  return std::make_shared<ButtonFamily>();
}

}  // namespace folio
