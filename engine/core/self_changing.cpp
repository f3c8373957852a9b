/*
 * Walks a group's tree once and keeps weak lists of what time alone can change, so that a frame
 * need not search the stage. The constructor notes the tree's change count, which later tells
 * whether the lists still fit. Stepping and asking both work from these lists and skip what has
 * since been destroyed.
 */
#include "engine/core/self_changing.h"

#include <algorithm>

#include "engine/scene/emitter.h"
#include "engine/scene/video.h"

namespace engine {

namespace {

using Kind = DisplayObject::Kind;

void stepObject(DisplayObject& o, Micros now) {
  switch (o.kind()) {
    case Kind::Sprite:
      static_cast<Sprite&>(o).update(now);
      break;
    case Kind::Emitter:
      static_cast<Emitter&>(o).update(now);
      break;
    case Kind::Video:
      static_cast<Video&>(o).update(now);
      break;
    default:
      break;
  }
}

bool objectChanges(const DisplayObject& o) {
  switch (o.kind()) {
    case Kind::Sprite:
      return static_cast<const Sprite&>(o).isPlaying();
    case Kind::Emitter: {
      const auto& e = static_cast<const Emitter&>(o);
      // An emitter that has stopped still counts while particles remain: not emitting with 3 left
      // gives true, with none left false.
      return e.emitting() || !e.particles().empty();
    }
    case Kind::Video:
      return static_cast<const Video&>(o).isPlaying();
    default:
      return false;
  }
}

}  // namespace

SelfChanging::SelfChanging(const Group& g) : treeChanges_(g.treeChanges()) {
  collect(g);
}

void SelfChanging::collect(const Group& g) {
  for (const auto& c : g.children()) {
    const Kind kind = c->kind();
    if (kind == Kind::Sprite || kind == Kind::Emitter || kind == Kind::Video) {
      // Taken whether playing or not, since the playing state is asked afresh each time.
      objects_.push_back(c);
    } else if (kind == Kind::Group) {
      // A scroll area is of kind Group, so only the cast tells it apart; its children are
      // collected like any group's.
      if (auto area = std::dynamic_pointer_cast<ScrollArea>(c)) areas_.push_back(area);
      collect(static_cast<const Group&>(*c));
    }
  }
}

namespace {

template <typename T>
std::vector<std::shared_ptr<T>> held(const std::vector<std::weak_ptr<T>>& weak) {
  std::vector<std::shared_ptr<T>> out;
  out.reserve(weak.size());
  for (const auto& w : weak)
    if (auto p = w.lock()) out.push_back(std::move(p));
  return out;
}

}  // namespace

void SelfChanging::step(Micros now) const {
  // Both lists are locked before the first update, so a listener that drops an object cannot
  // destroy it mid-step.
  const auto objects = held(objects_);
  const auto areas = held(areas_);
  for (const DisplayHandle& o : objects) stepObject(*o, now);
  for (const auto& area : areas) area->step(now);
}

bool SelfChanging::anyChanges() const {
  return std::any_of(objects_.begin(), objects_.end(),
                     [](const WeakDisplay& w) {
                       const DisplayHandle o = w.lock();
                       return o && objectChanges(*o);
                     }) ||
         std::any_of(areas_.begin(), areas_.end(), [](const auto& w) {
           const auto area = w.lock();
           return area && (area->sliding() || area->dragging());
         });
}

}  // namespace engine
