// What on the stage changes by itself from frame to frame, with nothing but time passing.
#pragma once

#include <memory>
#include <vector>

#include "engine/base/clock.h"
#include "engine/scene/display.h"
#include "engine/scene/scroll_area.h"

namespace engine {

// Under a group, in drawing order: its sprites, emitters and videos, and its scroll areas.
struct SelfChanging {
  std::vector<DisplayHandle> objects;
  std::vector<std::shared_ptr<ScrollArea>> areas;

  explicit SelfChanging(const Group& g);
  // Each of them brought to time `now`: the objects first, then the scroll areas.
  void step(Micros now) const;
  // True when one of them changes on the next frame: a playing sprite or video, an emitter
  // that emits or has particles left, a sliding or dragged scroll area.
  bool anyChanges() const;

 private:
  void collect(const Group& g);
};

}  // namespace engine
