// Layer modules made from page data, one per layer kind.
#pragma once

#include <memory>

#include "engine/scene/tween.h"
#include "folio/page_data.h"
#include "folio/page_ui.h"

namespace folio {

class Runtime;

// The layer module of one layer, or nullptr when its data does not fit its kind.
std::shared_ptr<LayerModule> makeLayerModule(Runtime& rt, const PageData& page, const Layer& layer);

// What a layer name says besides its kind: the object, the action word or the tween name.
struct LayerParts {
  std::string object;  // image, vector, sprite, button (may be empty for page-wide), anim
  std::string rest;    // button action word, tween name, sound key, group or timer name
};
LayerParts splitLayerName(const std::string& name);

// Start fields an object keeps of its build: oriX, oriY, oriXs, oriYs, oldAlpha.
void recordStart(engine::DisplayObject& obj);
double oldAlpha(const engine::DisplayObject& obj);

// A tween layer also offers repoHeader, buildAnim and play (its relay command calls them).
class TweenLayerModule : public LayerModule {
 public:
  virtual void repoHeader(PageUI& ui) = 0;
  virtual void buildAnim(PageUI& ui) = 0;
  virtual void play(PageUI& ui) = 0;
};

// `btween`: a tween whose step places the object on a chain of cubic Bezier segments and turns
// it along the path. nullptr without a target, a duration or a path.
engine::TweenHandle makePathTween(engine::Tweens& tweens, const engine::DisplayHandle& target,
                                  std::optional<double> duration, const std::vector<Point>& path,
                                  double angle, engine::TweenSpec options);

}  // namespace folio
