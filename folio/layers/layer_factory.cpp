/*
 * Turns one layer of page data into its module. The name is read twice, once for the kind and once
 * for its parts, and the layer's variant must hold the matching data type. The parts then become
 * the module's object, key or tween name.
 */
#include "folio/layers/kinds.h"
#include "folio/layers/layers.h"
#include "folio/layers/picture_layers.h"
#include "folio/runtime.h"

namespace folio {

namespace {
template <class T>
const T* dataOf(const Layer& l) {
  // Gives null instead of throwing on another type. The pointer leads into the layer itself, but
  // each module made below copies its data, so the layer need not outlive it.
  return std::get_if<T>(&l.data);
}
}  // namespace

std::shared_ptr<LayerModule> makeLayerModule(Runtime& rt, const PageData&, const Layer& layer) {
  const LayerParts parts = splitLayerName(layer.name);
  // The data must be of the kind that the name carries; anything else makes no module.
  switch (layerKind(layer.name)) {
    case LayerKind::Image:
      if (auto* d = dataOf<ImageLayer>(layer))
        return std::make_shared<ImageLayerModule>(rt, parts.object, *d);
      break;
    case LayerKind::Vector:
      if (auto* d = dataOf<RectLayer>(layer))
        return std::make_shared<RectLayerModule>(rt, parts.object, *d);
      break;
    case LayerKind::Button:
      // The full layer name goes along as the name of the event that the button raises.
      if (auto* d = dataOf<ButtonLayer>(layer))
        return std::make_shared<ButtonLayerModule>(rt, parts.object, layer.name, *d);
      break;
    case LayerKind::Sprite:
      if (auto* d = dataOf<SpriteLayer>(layer)) return makeSpriteLayer(rt, parts.object, *d);
      break;
    case LayerKind::Audio:
      if (auto* d = dataOf<SoundLayer>(layer)) return makeSoundLayer(rt, parts.rest, *d);
      break;
    case LayerKind::Group:
      if (auto* d = dataOf<GroupLayer>(layer)) return makeGroupLayer(rt, parts.rest, *d);
      break;
    case LayerKind::Timer:
      if (auto* d = dataOf<TimerLayer>(layer)) return makeTimerLayer(rt, parts.rest, *d);
      break;
    // Needs both parts: the object to move and the name under which the tween is registered.
    case LayerKind::Anim:
      if (auto* d = dataOf<TweenLayer>(layer))
        return makeTweenLayer(rt, parts.object, parts.rest, *d);
      break;
    case LayerKind::Common:
    case LayerKind::Unknown:
      break;
  }
  return nullptr;
}

}  // namespace folio
