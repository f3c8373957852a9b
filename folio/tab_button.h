// `tabButFunction`: turns taps on an object into a layer event on the page scene.
#pragma once

#include <string>

#include "engine/display.h"
#include "folio/page_ui.h"

namespace folio {

struct TabButton {
  engine::DisplayHandle obj;
  int btaps = 1;
  std::string eventName;
};

// `key` tells listeners apart when two layers bind one object.
void createTabButFunction(PageUI& ui, const TabButton& b, const void* key);
void removeTabButFunction(PageUI& ui, const engine::DisplayHandle& obj, const void* key);

}  // namespace folio
