// Sprite layers: the sheet is made once per run, when the module loads; every visit makes a sprite.
// The module keeps the sheet as a way to make it again, not as pixels: between visits its picture
// is the picture cache's to keep or let go.
#include "folio/layers/kinds.h"
#include "folio/layers/layers.h"
#include "folio/runtime.h"

namespace folio {

namespace {

class SpriteLayerModule : public LayerModule {
 public:
  SpriteLayerModule(Runtime& rt, std::string object, SpriteLayer d)
      : rt_(rt), object_(std::move(object)), data_(std::move(d)) {
    first_ = makeSheet();
    readable_ = first_ != nullptr;
  }

  void localPos(PageUI& ui) override {
    if (!readable_) return;
    engine::SheetHandle sheet = first_ ? std::move(first_) : makeSheet();
    first_.reset();
    auto sprite = rt_.engine.newSprite(sheet, data_.sequences);
    if (!sprite) return;
    sprite->name = object_;
    ui.layer[object_] = sprite;
    sprite->x = data_.x;
    sprite->y = data_.y;
    sprite->alpha = data_.alpha;
    sprite->setField("oldAlpha", data_.alpha);
    if (data_.scale) sprite->xScale = sprite->yScale = *data_.scale;
    recordStart(*sprite);
    if (!data_.sequences.empty()) sprite->setSequence(data_.sequences.front().name);
    sprite->play(rt_.engine.now());
    if (auto view = ui.view()) view->insert(sprite);
  }

 private:
  engine::SheetHandle makeSheet() const {
    return rt_.engine.newImageSheet(rt_.resourcePath(rt_.app.spriteDir + data_.sheet), data_.frames,
                                    data_.sheetWidth, data_.sheetHeight);
  }

  Runtime& rt_;
  std::string object_;
  SpriteLayer data_;
  engine::SheetHandle first_;  // made at load, for the first visit
  bool readable_ = false;
};

}  // namespace

std::shared_ptr<LayerModule> makeSpriteLayer(Runtime& rt, const std::string& object,
                                             const SpriteLayer& d) {
  return std::make_shared<SpriteLayerModule>(rt, object, d);
}

}  // namespace folio
