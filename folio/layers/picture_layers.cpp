// Image, rectangle and button layers.
#include "folio/layers/picture_layers.h"

#include "folio/runtime.h"
#include "folio/tab_button.h"
#include "folio/wirework.h"

namespace folio {

engine::DisplayHandle buildImage(Runtime& rt, PageUI& ui, const std::string& objectName,
                                 const ImageLayer& d) {
  auto img = rt.engine.newImage(rt.resourcePath(rt.app.imgDir + d.file), d.width, d.height);
  // Without a picture nothing is registered in the page or inserted in its view.
  if (!img) return nullptr;
  img->name = objectName;
  img->x = d.x;
  img->y = d.y;
  img->alpha = d.alpha;
  img->setField("oldAlpha", d.alpha);
  if (d.scale) img->xScale = img->yScale = *d.scale;
  // Must follow the position and the scale: with a scale of 0.5, oriXs has to be 0.5, because
  // tweens reset the object to it.
  recordStart(*img);
  ui.layer[objectName] = img;
  if (auto view = ui.view()) view->insert(img);
  return img;
}

void ImageLayerModule::localPos(PageUI& ui) {
  buildImage(rt_, ui, object_, data_);
}

void RectLayerModule::localPos(PageUI& ui) {
  auto rect = rt_.engine.newRect(data_.width, data_.height);
  rect->name = object_;
  rect->x = data_.x;
  rect->y = data_.y;
  ui.layer[object_] = rect;
  recordStart(*rect);
  rect->fill = data_.fill;
  rect->alpha = data_.alpha;
  rect->setField("oldAlpha", data_.alpha);
  // Anchors at 0.5 make x and y the rectangle's centre.
  rect->anchorX = rect->anchorY = 0.5;
  if (auto view = ui.view()) view->insert(rect);
}

// Looked up anew at each call, so the module holds no handle to the object between show and
// dispose. A binding uses the object named in its data, not the one in the layer name.
engine::DisplayHandle ButtonLayerModule::target(PageUI& ui) const {
  switch (data_.variant) {
    case ButtonLayer::Variant::Image:
    case ButtonLayer::Variant::Key:
      return ui.object(object_);
    case ButtonLayer::Variant::Binding:
      return ui.object(data_.object);
    case ButtonLayer::Variant::PageWide:
      return ui.view();
  }
  return nullptr;
}

void ButtonLayerModule::localPos(PageUI& ui) {
  if (data_.variant == ButtonLayer::Variant::Image) {
    buildImage(rt_, ui, object_, data_.image);
    return;
  }
  // Bindings and page-wide layers build nothing; they only attach to something that exists by the
  // time the page is shown.
  if (data_.variant != ButtonLayer::Variant::Key) return;
  const ImageLayer& d = data_.image;
  auto key =
      rt_.engine.newWidget(rt_.resourcePath(rt_.app.imgDir + d.file),
                           rt_.resourcePath(rt_.app.imgDir + data_.pressedFile), d.width, d.height);
  key->name = object_;
  PageUI* page = &ui;
  // The handler is stored in the widget itself, so a strong handle here would form a cycle and
  // keep the widget alive.
  engine::WeakDisplay weak = key;
  const std::string eventName = eventName_;
  key->onRelease = [page, weak, eventName] {
    auto obj = weak.lock();
    // Only a present "enabled" field equal to 0 blocks the key; a key without the field answers.
    if (!obj || (obj->hasField("enabled") && obj->field("enabled") == 0)) return;
    LayerEvent ev;
    ev.name = eventName;
    ev.layer = obj;
    if (page->scene) page->scene->dispatchEvent(ev);
  };
  ui.layer[object_] = key;
  key->x = d.x;
  key->y = d.y;
  recordStart(*key);
  key->alpha = d.alpha;
  key->setField("oldAlpha", d.alpha);
  if (auto view = ui.view()) view->insert(key);
}

void ButtonLayerModule::didShow(PageUI& ui) {
  // A key raises its event from its own onRelease, so it needs no tap function.
  if (data_.variant == ButtonLayer::Variant::Key) return;
  if (auto obj = target(ui)) createTabButFunction(ui, TabButton{obj, data_.taps, eventName_});
}

void ButtonLayerModule::toDispose(PageUI& ui) {
  // Mirrors the test in didShow, so that a key, which was given no tap function, is not asked to
  // remove one.
  if (data_.variant == ButtonLayer::Variant::Key) return;
  if (auto obj = target(ui)) removeTabButFunction(ui, obj);
}

}  // namespace folio
