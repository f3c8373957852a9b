/*
 * Carries a page's life through its layers: PageUI walks the page's layer names, works out each
 * one's kind from its name, and calls the LayerUI step for it, which loads the layer's module and
 * runs one hook on it. LayerUI keeps the module last loaded in mod, so every step sets it anew.
 * The common layer is built before the others and is left out of setVars and resume.
 */
#include "folio/page_ui.h"

#include "folio/runtime.h"

namespace folio {

namespace {
bool startsWith(const std::string& s, const std::string& p) {
  // A search limited to position 0, so it does not scan the rest of the string.
  return s.rfind(p, 0) == 0;
}
bool endsWith(const std::string& s, const std::string& p) {
  // The size check comes first because the unsigned subtraction would wrap round for a suffix
  // longer than s.
  return s.size() >= p.size() && s.compare(s.size() - p.size(), p.size(), p) == 0;
}
}  // namespace

// The first match wins, so the order decides for names that fit several tests:
// "star_button_image_" is a Button, not an Image, because "_button_" is sought before the
// "_image_" ending. Sprite, image and vector marks count only at the very end of the name, so
// "sky_image_2" is Unknown.
LayerKind layerKind(const std::string& name) {
  if (name == "page_common") return LayerKind::Common;
  if (startsWith(name, "page_audio_")) return LayerKind::Audio;
  if (startsWith(name, "page_group_")) return LayerKind::Group;
  if (startsWith(name, "page_timer_")) return LayerKind::Timer;
  if (startsWith(name, "page_button_") || name.find("_button_") != std::string::npos)
    return LayerKind::Button;
  if (name.find("_anim_") != std::string::npos) return LayerKind::Anim;
  if (endsWith(name, "_spritesheet_")) return LayerKind::Sprite;
  if (endsWith(name, "_image_")) return LayerKind::Image;
  if (endsWith(name, "_vector_")) return LayerKind::Vector;
  return LayerKind::Unknown;
}

std::string kindName(LayerKind kind) {
  switch (kind) {
    case LayerKind::Common:
      return "common";
    case LayerKind::Image:
      return "image";
    case LayerKind::Vector:
      return "vector";
    case LayerKind::Button:
      return "button";
    case LayerKind::Sprite:
      return "spritesheet";
    case LayerKind::Audio:
      return "audio";
    case LayerKind::Anim:
      return "anim";
    case LayerKind::Group:
      return "group";
    case LayerKind::Timer:
      return "timer";
    case LayerKind::Unknown:
      break;
  }
  return "unknown";
}

void LayerUI::setMod(const std::string& name, bool custom) {
  const std::string path = (custom ? "custom/components/" : "components/") + page + "/" + name;
  // Only borrowed: the shared_ptr from require is dropped at once, so another owner has to keep
  // the module alive while mod is used.
  mod = rt_.modules.require<LayerModule>(path).get();
}

void LayerUI::run(const std::string& name, bool custom, void (LayerModule::*hook)(PageUI&)) {
  setMod(name, custom);
  if (!mod) return;
  // A local copy, so this call does not depend on mod, which the next setMod overwrites.
  LayerModule* m = mod;
  // Valid only because the object is a PageUI; a LayerUI that is not one must not call run.
  auto* self = static_cast<PageUI*>(this);
  rt_.engine.guard([&] { (m->*hook)(*self); });
}

void LayerUI::_vars(LayerKind, const std::string& name, bool custom) {
  run(name, custom, &LayerModule::localVars);
}

void LayerUI::_create(LayerKind kind, const std::string& name, bool custom) {
  // With dummy set, only buttons and images are positioned; for other kinds the module is loaded
  // into mod and localPos is not called.
  if (dummy && kind != LayerKind::Button && kind != LayerKind::Image) {
    setMod(name, custom);
    return;
  }
  run(name, custom, &LayerModule::localPos);
}

void LayerUI::_didShow(LayerKind, const std::string& name, bool custom) {
  run(name, custom, &LayerModule::didShow);
}

void LayerUI::_didHide(LayerKind, const std::string& name, bool custom) {
  run(name, custom, &LayerModule::toDispose);
}

void LayerUI::_destroy(LayerKind, const std::string& name, bool custom) {
  run(name, custom, &LayerModule::toDestroy);
}

void LayerUI::_resume(LayerKind, const std::string& name, bool custom) {
  run(name, custom, &LayerModule::resume);
}

PageUI::PageUI(Runtime& rt, engine::Scene& s, int number, std::shared_ptr<LayerNames> names)
    : LayerUI(rt), scene(&s), curPage(number), names_(std::move(names)) {
  page = pageName(number);
}

// Null both for a name not in layer and for an object that has since been destroyed, so callers
// have to check.
engine::DisplayHandle PageUI::object(const std::string& name) const {
  auto it = layer.find(name);
  return it == layer.end() ? nullptr : it->second.lock();
}

template <class Fn>
void PageUI::eachLayer(Fn fn, bool withCommon) {
  const auto& list = names_->names.attrs();
  // Index 0 is taken to be page_common without looking at the name, which relies on definePage
  // putting it first.
  for (std::size_t i = withCommon ? 0 : 1; i < list.size(); ++i) {
    const std::string& name = names_->names[list[i]];
    fn(layerKind(name), name);
  }
}

// The order matters: the common layer is in place before the rest, and every other layer has run
// localVars before the first of them runs localPos, so a layer can use what another has set up.
void PageUI::create() {
  _create(LayerKind::Common, names_->names["page_common"]);
  setVars();
  setLanguge();
  eachLayer([&](LayerKind k, const std::string& n) { _create(k, n); }, false);
}

void PageUI::setVars() {
  eachLayer([&](LayerKind k, const std::string& n) { _vars(k, n); }, false);
}

void PageUI::didShow() {
  eachLayer([&](LayerKind k, const std::string& n) { _didShow(k, n); }, true);
}

void PageUI::didHide() {
  eachLayer([&](LayerKind k, const std::string& n) { _didHide(k, n); }, true);
}

void PageUI::destroy() {
  eachLayer([&](LayerKind k, const std::string& n) { _destroy(k, n); }, true);
}

void PageUI::resume() {
  eachLayer([&](LayerKind k, const std::string& n) { _resume(k, n); }, false);
}

void PageUI::touch(const std::string& eventName) {
  rt_.engine.print("event.name: " + eventName);
}

}  // namespace folio
