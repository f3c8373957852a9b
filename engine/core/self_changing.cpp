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
      return e.emitting() || !e.particles().empty();
    }
    case Kind::Video:
      return static_cast<const Video&>(o).isPlaying();
    default:
      return false;
  }
}

}  // namespace

SelfChanging::SelfChanging(const Group& g) {
  collect(g);
}

void SelfChanging::collect(const Group& g) {
  for (const auto& c : g.children()) {
    const Kind kind = c->kind();
    if (kind == Kind::Sprite || kind == Kind::Emitter || kind == Kind::Video) {
      objects.push_back(c);
    } else if (kind == Kind::Group) {
      if (auto area = std::dynamic_pointer_cast<ScrollArea>(c)) areas.push_back(area);
      collect(static_cast<const Group&>(*c));
    }
  }
}

void SelfChanging::step(Micros now) const {
  for (const DisplayHandle& o : objects) stepObject(*o, now);
  for (const auto& area : areas) area->step(now);
}

bool SelfChanging::anyChanges() const {
  return std::any_of(objects.begin(), objects.end(),
                     [](const DisplayHandle& o) { return objectChanges(*o); }) ||
         std::any_of(areas.begin(), areas.end(),
                     [](const auto& area) { return area->sliding() || area->dragging(); });
}

}  // namespace engine
