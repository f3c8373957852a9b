/*
 * Splits layer names into object and rest by their kind, and writes and reads the start fields on
 * display objects. The kind is decided by layerKind, so the cutting here relies on its match.
 */
#include "folio/layers/layers.h"

namespace folio {

namespace {
std::string before(const std::string& s, const std::string& sep) {
  auto at = s.find(sep);
  // Without the separator this gives the whole name, while after() gives an empty string.
  return at == std::string::npos ? s : s.substr(0, at);
}
std::string after(const std::string& s, const std::string& sep) {
  auto at = s.find(sep);
  return at == std::string::npos ? std::string() : s.substr(at + sep.size());
}
std::string withoutSuffix(const std::string& s, const std::string& suffix) {
  // Cuts by length without comparing the text, so the caller must know the ending: "fondo_image_"
  // less 7 characters gives "fondo".
  return s.size() >= suffix.size() ? s.substr(0, s.size() - suffix.size()) : s;
}
}  // namespace

LayerParts splitLayerName(const std::string& name) {
  switch (layerKind(name)) {
    case LayerKind::Audio:
      return {"", after(name, "page_audio_")};
    case LayerKind::Group:
      return {"", after(name, "page_group_")};
    case LayerKind::Timer:
      return {"", after(name, "page_timer_")};
    case LayerKind::Button:
      // Must come before the general split, which would make "page" the object of
      // "page_button_next".
      if (name.rfind("page_button_", 0) == 0) return {"", after(name, "page_button_")};
      return {before(name, "_button_"), after(name, "_button_")};
    case LayerKind::Anim:
      return {before(name, "_anim_"), after(name, "_anim_")};
    case LayerKind::Sprite:
      return {withoutSuffix(name, "_spritesheet_"), ""};
    case LayerKind::Image:
      return {withoutSuffix(name, "_image_"), ""};
    case LayerKind::Vector:
      return {withoutSuffix(name, "_vector_"), ""};
    case LayerKind::Common:
    case LayerKind::Unknown:
      break;
  }
  return {name, ""};
}

// Takes the values as they stand, and leaves oldAlpha to the layer that builds the object.
void recordStart(engine::DisplayObject& obj) {
  obj.setField("oriX", obj.x);
  obj.setField("oriY", obj.y);
  obj.setField("oriXs", obj.xScale);
  obj.setField("oriYs", obj.yScale);
}

double oldAlpha(const engine::DisplayObject& obj) {
  return obj.field("oldAlpha", 1);
}

}  // namespace folio
