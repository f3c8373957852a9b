/*
 * Builds a centred group of panel, text and turning square, and puts it among the engine's
 * overlays. `group_` doubles as the shown state: `show` does nothing while it is set, and `remove`
 * empties it. The square turns by a chain of transitions, each started by the end of the one
 * before, and `turning_` holds the current one.
 */
#include "folio/extlib/spinner.h"

#include "engine/base/content.h"
#include "engine/scene/text.h"
#include "folio/runtime.h"

namespace folio {

Spinner::~Spinner() {
  // The completion callback uses `this`, so the transition is cancelled before the object goes.
  if (turning_) turning_->cancel();
  if (group_) group_->removeSelf();
}

void Spinner::show(const std::optional<std::string>& hostText) {
  if (group_) return;
  auto& e = rt_.engine;
  group_ = e.newGroup();
  group_->x = engine::kContentWidth / 2;
  group_->y = engine::kContentHeight / 2;

  auto panel = e.newRect(360, 600);
  panel->fill = {1, 1, 1, 0.75};
  panel->addEventListener("tap", this, [](engine::Event&) { return true; });
  group_->insert(panel);

  auto text =
      engine::newText("Contacting " + hostText.value_or(host) + "...", engine::kSystemFont, 18);
  text->color = {0, 0, 0, 1};
  text->y = -20;
  group_->insert(text);

  auto square = e.newRect(35, 35);
  square->fill = {0.25, 0.25, 0.25, 1};
  group_->insert(square);
  // At 4 s a turn this lasts about 46 days.
  turn(square, 999999);

  e.overlays().insert(group_);
}

// One turn of 4 s, eased in and out, then the next from 0 again.
void Spinner::turn(const std::shared_ptr<engine::Rect>& square, int left) {
  if (left <= 0) return;
  square->rotation = 0;
  engine::TransitionSpec spec;
  spec.to[engine::Prop::Rotation] = 360;
  spec.time = 4000;
  spec.easing = "inOutQuad";
  std::weak_ptr<engine::Rect> weak = square;
  spec.onComplete = [this, weak, left] {
    if (auto sq = weak.lock(); sq && group_) turn(sq, left - 1);
  };
  turning_ = rt_.engine.transitions().to(square, std::move(spec));
}

void Spinner::remove() {
  rt_.engine.print("spinner.remove");
  if (!group_) return;
  if (turning_) turning_->cancel();
  turning_.reset();
  group_->removeSelf();
  group_.reset();
}

}  // namespace folio
