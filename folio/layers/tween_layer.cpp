// Tween layers: built when the page is shown, started at once or left paused for playAnimation;
// a page that starts to hide cancels every tween and fade of the application.
#include "folio/layers/kinds.h"
#include "folio/layers/layers.h"
#include "folio/runtime.h"

namespace folio {

namespace {

class TweenLayerModuleImpl : public TweenLayerModule {
 public:
  TweenLayerModuleImpl(Runtime& rt, std::string object, std::string tween, TweenLayer d)
      : rt_(rt), object_(std::move(object)), tween_(std::move(tween)), data_(std::move(d)) {}

  void didShow(PageUI& ui) override {
    // The anchor is changed before the tween is built, because with pivotBottomRight the target
    // position is meant for that corner.
    repoHeader(ui);
    buildAnim(ui);
  }
  void toDispose(PageUI&) override {
    rt_.app.cancelAllTweens();
    rt_.app.cancelAllTransitions();
  }
  // Goes by the registered name, so a tween built paused starts here as well.
  void resume(PageUI& ui) override { play(ui); }

  void repoHeader(PageUI& ui) override {
    if (!data_.pivotBottomRight) return;
    auto obj = ui.object(object_);
    if (!obj) return;
    obj->anchorX = obj->anchorY = 1;
    rt_.app.repositionAnchor(*obj, 1, 1);
  }

  void buildAnim(PageUI& ui) override {
    auto obj = ui.object(object_);
    if (!obj) return;
    // Puts the scale back to its start, so that a tween built again does not begin from the size
    // the last one left.
    obj->xScale = obj->field("oriXs", 1);
    obj->yScale = obj->field("oriYs", 1);

    engine::TweenSpec spec;
    spec.duration = data_.duration;
    spec.delay = data_.delay;
    // The data's endless mark is translated to the engine's own constant, so the two need not have
    // the same value.
    spec.repeat = data_.repeat == TweenLayer::kEndless ? engine::TweenSpec::kEndless : data_.repeat;
    spec.reflect = data_.reflect;
    if (data_.restore) {
      // Held weakly, so the handler does not keep the object alive; if it is gone, there is
      // nothing to restore.
      engine::WeakDisplay weak = obj;
      spec.onComplete = [weak](engine::Tween&) {
        auto o = weak.lock();
        if (!o) return;
        // A missing start position leaves the object where it is, while alpha and scale fall back
        // to 1. Rotation has no start field and returns to 0.
        o->x = o->field("oriX", o->x);
        o->y = o->field("oriY", o->y);
        o->alpha = o->field("oldAlpha", 1);
        o->rotation = 0;
        o->isVisible = true;
        o->xScale = o->field("oriXs", 1);
        o->yScale = o->field("oriYs", 1);
      };
    }
    // An absent value adds no target, so the tween is given only the properties that the data
    // sets.
    auto set = [&](engine::Prop p, const std::optional<double>& v) {
      if (v) spec.to[p] = *v;
    };
    engine::TweenHandle tween;
    if (data_.path.empty()) {
      // Only a complete pair is converted by ultimatePosition; a single coordinate is used as
      // written.
      if (data_.x && data_.y) {
        auto [x, y] = rt_.app.ultimatePosition(*data_.x, *data_.y);
        spec.to[engine::Prop::X] = x;
        spec.to[engine::Prop::Y] = y;
      } else {
        set(engine::Prop::X, data_.x);
        set(engine::Prop::Y, data_.y);
      }
      set(engine::Prop::Alpha, data_.alpha);
      set(engine::Prop::Rotation, data_.rotation);
      set(engine::Prop::XScale, data_.xScale);
      set(engine::Prop::YScale, data_.yScale);
      tween = rt_.engine.tweens().make(obj, std::move(spec));
    } else {
      set(engine::Prop::Alpha, data_.alpha);
      set(engine::Prop::Rotation, data_.rotation);
      set(engine::Prop::XScale, data_.xScale);
      set(engine::Prop::YScale, data_.yScale);
      // The position comes from the path, so x and y of the data are not used. A rotation target
      // stops the turning along the path. With 8 points there are two segments, and progress 0.75
      // falls halfway along the second.
      tween = makePathTween(rt_.engine.tweens(), obj, data_.duration, data_.path, data_.angle,
                            std::move(spec));
    }
    if (!tween) return;
    // Registered under the tween name, which is how play() finds it later.
    rt_.app.gt.add(tween_, tween);
    if (data_.paused) tween->pause();
  }

  void play(PageUI&) override {
    // Does nothing when no tween of that name has been registered.
    if (const auto* t = rt_.app.gt.find(tween_)) (*t)->play();
  }

 private:
  Runtime& rt_;
  std::string object_, tween_;
  TweenLayer data_;
};

}  // namespace

std::shared_ptr<LayerModule> makeTweenLayer(Runtime& rt, const std::string& object,
                                            const std::string& tween, const TweenLayer& d) {
  return std::make_shared<TweenLayerModuleImpl>(rt, object, tween, d);
}

}  // namespace folio
