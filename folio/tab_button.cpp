/*
 * Turns taps on an object into a LayerEvent on the page's scene, with the object's own address as
 * the listener key so that a later binding or removal finds the earlier listener.
 */
#include "folio/tab_button.h"

#include "folio/wirework.h"

namespace folio {

void createTabButFunction(PageUI& ui, const TabButton& b) {
  if (!b.obj) return;
  const void* key = b.obj.get();
  b.obj->removeEventListener("tap", key);
  PageUI* page = &ui;
  // Held weakly, since a strong handle inside the object's own listener would keep the object
  // alive.
  engine::WeakDisplay weak = b.obj;
  const int btaps = b.btaps;
  const std::string eventName = b.eventName;
  b.obj->addEventListener("tap", key, [page, weak, btaps, eventName](engine::Event& e) {
    auto& tap = static_cast<engine::TapEvent&>(e);
    TapInfo info{tap.x, tap.y, tap.numTaps, page};
    auto obj = weak.lock();
    // An object without the field counts as enabled. With btaps 2 a single tap sends nothing; with
    // 1 or less the count is ignored.
    const bool enabled = !obj || !obj->hasField("enabled") || obj->field("enabled") != 0;
    if (enabled && (btaps <= 1 || tap.numTaps == btaps)) {
      LayerEvent ev;
      ev.name = eventName;
      ev.tap = info;
      if (page->scene) page->scene->dispatchEvent(ev);
    }
    return true;  // handled also when disabled or when the count did not answer
  });
}

void removeTabButFunction(PageUI&, const engine::DisplayHandle& obj) {
  if (obj) obj->removeEventListener("tap", obj.get());
}

}  // namespace folio
