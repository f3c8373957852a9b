// What on the stage changes by itself from frame to frame, with nothing but time passing.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/clock.h"
#include "engine/scene/display.h"
#include "engine/scene/scroll_area.h"

namespace engine {

// Under a group, in drawing order: its sprites, emitters and videos, and its scroll areas. Held
// weakly: what leaves the group is kept alive by nobody here.
class SelfChanging {
 public:
  explicit SelfChanging(const Group& g);
  // Whether the group's tree is still as it was collected from.
  bool current(const Group& g) const { return g.treeChanges() == treeChanges_; }
  // Each of them brought to time `now`: the objects first, then the scroll areas. What a
  // listener takes off the group meanwhile is still brought to it.
  void step(Micros now) const;
  // True when one of them changes on the next frame: a playing sprite or video, an emitter
  // that emits or has particles left, a sliding or dragged scroll area.
  bool anyChanges() const;

 private:
  void collect(const Group& g);

  std::vector<WeakDisplay> objects_;
  std::vector<std::weak_ptr<ScrollArea>> areas_;
  std::uint64_t treeChanges_ = 0;
};

}  // namespace engine
