// `tabButFunction`: turns taps on an object into a layer event on the page scene.
#pragma once

#include <string>

#include "engine/scene/display.h"
#include "folio/page_ui.h"

namespace folio {

struct TabButton {
  engine::DisplayHandle obj;
  int btaps = 1;
  std::string eventName;
};

// An object has one tap listener of this module: a second binding of the same object replaces the
// first, so one tap raises one event.
void createTabButFunction(PageUI& ui, const TabButton& b);
void removeTabButFunction(PageUI& ui, const engine::DisplayHandle& obj);

}  // namespace folio
