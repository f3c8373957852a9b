// Image, rectangle and button layers: still pictures and the controls that turn taps into events.
#pragma once

#include "folio/layers/layers.h"

namespace folio {

// Builds an image layer's picture into the page; nullptr when the file gives no picture.
engine::DisplayHandle buildImage(Runtime& rt, PageUI& ui, const std::string& objectName,
                                 const ImageLayer& data);

class ImageLayerModule : public LayerModule {
 public:
  ImageLayerModule(Runtime& rt, std::string object, ImageLayer d)
      : rt_(rt), object_(std::move(object)), data_(std::move(d)) {}
  void localPos(PageUI& ui) override;

 private:
  Runtime& rt_;
  std::string object_;
  ImageLayer data_;
};

class RectLayerModule : public LayerModule {
 public:
  RectLayerModule(Runtime& rt, std::string object, RectLayer d)
      : rt_(rt), object_(std::move(object)), data_(d) {}
  void localPos(PageUI& ui) override;

 private:
  Runtime& rt_;
  std::string object_;
  RectLayer data_;
};

// The four button variants: image button, tap binding, page-wide tap layer, widget key.
class ButtonLayerModule : public LayerModule {
 public:
  ButtonLayerModule(Runtime& rt, std::string object, std::string eventName, ButtonLayer d)
      : rt_(rt),
        object_(std::move(object)),
        eventName_(std::move(eventName)),
        data_(std::move(d)) {}
  void localPos(PageUI& ui) override;
  void didShow(PageUI& ui) override;
  void toDispose(PageUI& ui) override;

 private:
  engine::DisplayHandle target(PageUI& ui) const;
  Runtime& rt_;
  std::string object_;
  std::string eventName_;
  ButtonLayer data_;
};

}  // namespace folio
