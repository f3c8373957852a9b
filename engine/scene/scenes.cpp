/*
 * Creates scene views on demand, switches between them and animates the switch. Entering a scene
 * sends the "will" events and records a pending change; update later draws its effect by elapsed
 * time and then ends it, which sends the "did" events. Only one change is pending at a time.
 * Listeners run in the middle of these steps and may remove scenes or start another change, which
 * is why views and the pending change are checked again after events.
 */
#include "engine/scene/scenes.h"

#include <algorithm>

#include "engine/base/content.h"

namespace engine {

SceneManager::SceneManager(Group& stage, const Micros* clock) : stage_(stage), clock_(clock) {}

const std::vector<std::string>& SceneManager::effects() {
  static const std::vector<std::string> names = {"crossFade", "fromRight", "fromLeft", "fromBottom",
                                                 "flipFadeOutIn"};
  return names;
}

Scene& SceneManager::newScene(const std::string& name) {
  auto& slot = scenes_[name];
  if (!slot) slot = std::make_unique<Scene>(name);
  return *slot;
}

Scene* SceneManager::find(const std::string& name) {
  auto it = scenes_.find(name);
  return it == scenes_.end() ? nullptr : it->second.get();
}

void SceneManager::deliver(Scene& s, const std::string& name, const std::string& phase) {
  SceneEvent e;
  e.name = name;
  e.phase = phase;
  e.scene = &s;
  if (onEvent) onEvent(s, phase.empty() ? name : name + "-" + phase);
  try {
    s.dispatchEvent(e);
  } catch (const std::exception& ex) {
    if (onError) onError(ex);
  }
}

void SceneManager::gotoScene(const std::string& name, const std::string& effect, double timeMs) {
  const bool hasEffect =
      std::find(effects().begin(), effects().end(), effect) != effects().end() && timeMs > 0;
  if (onEnter) onEnter(name, effect, timeMs);
  // A change still running is ended first, so its "did" events come before the new scene's events.
  if (pending_) finish();
  Scene& to = newScene(name);
  // Entering the current scene again has no leaving side: nothing hides and previous_ stays.
  Scene* from = current_ == &to ? nullptr : current_;
  if (!to.view_) {
    to.view_ = std::make_shared<Group>();
    putOnStage(to.view_);
    deliver(to, "create", "");
    if (!to.view_) return;  // removed by its own create
  } else {
    putOnStage(to.view_);  // back on top
  }
  to.view_->isVisible = true;
  if (from) previous_ = from->name();
  current_ = &to;
  pending_ =
      Change{&to, from, hasEffect ? effect : "", *clock_, hasEffect ? millis(timeMs) : 0, false};
  if (from && from->view_) deliver(*from, "hide", "will");
  deliver(to, "show", "will");
  // Puts the effect at its start now, so the new view is not seen in its final place before the
  // next update.
  if (pending_ && pending_->duration > 0) drawEffect(0);
}

void SceneManager::putOnStage(const GroupHandle& view) {
  // Removed before the index is looked up, because removal shifts it: re-entering A in A, B,
  // overlay leaves the overlay at 1, and inserting there gives B, A, overlay.
  if (view->parent() == &stage_) stage_.remove(view.get());
  if (auto top = topLayer_ ? stage_.indexOf(topLayer_) : std::nullopt)
    stage_.insertAt(*top, view);
  else
    stage_.insert(view);
}

void SceneManager::removeScene(const std::string& name) {
  Scene* s = find(name);
  if (!s || !s->view_) return;
  if (pending_) {
    if (pending_->from == s) pending_->from = nullptr;
    if (pending_->to == s) pending_.reset();
  }
  // Sent while the view still exists, so listeners can still reach it.
  deliver(*s, "destroy", "");
  if (s->view_) {
    s->view_->removeSelf();
    s->view_.reset();
  }
}

std::optional<std::string> SceneManager::previous() const {
  return previous_;
}

std::optional<std::string> SceneManager::current() const {
  if (!current_) return std::nullopt;
  return current_->name();
}

void SceneManager::update(Micros now) {
  if (!pending_ || now <= pending_->startedAt) return;
  if (pending_->duration <= 0) {
    finish();
    return;
  }
  const double k = std::min(1.0, static_cast<double>(now - pending_->startedAt) /
                                     static_cast<double>(pending_->duration));
  drawEffect(k);
  if (k >= 1) finish();
}

// Undoes what an effect changed; values a scene set itself on these fields are reset too.
void SceneManager::resetView(Scene* s) {
  if (!s || !s->view_) return;
  Group& v = *s->view_;
  v.x = 0, v.y = 0, v.alpha = 1, v.xScale = 1, v.yScale = 1;
}

void SceneManager::drawEffect(double k) {
  Group* to = pending_->to && pending_->to->view_ ? pending_->to->view_.get() : nullptr;
  Group* from = pending_->from && pending_->from->view_ ? pending_->from->view_.get() : nullptr;
  const std::string& fx = pending_->effect;
  if (fx == "crossFade") {
    if (from) from->alpha = 1 - k;
    if (to) to->alpha = k;
  } else if (fx == "fromRight" && to) {
    to->x = kContentWidth * (1 - k);
  } else if (fx == "fromLeft" && to) {
    to->x = -kContentWidth * (1 - k);
  } else if (fx == "fromBottom" && to) {
    to->y = kContentHeight * (1 - k);
  } else if (fx == "flipFadeOutIn") {
    // The old page folds to its vertical centre line and fades, then the new one unfolds.
    auto fold = [](Group* g, double s) {
      s = std::max(s, 0.001);
      g->xScale = s;
      // Shifts the view so its centre line stays put: at s = 0.5 it moves right by a quarter of
      // the content width.
      g->x = kContentWidth / 2.0 * (1 - s);
      g->alpha = s;
    };
    if (k < 0.5) {
      if (from) fold(from, 1 - 2 * k);
      if (to) to->alpha = 0;
    } else {
      if (from) from->alpha = 0;
      if (to) fold(to, 2 * k - 1);
    }
  }
}

void SceneManager::finish() {
  // Copied and cleared before any event, since a listener that calls gotoScene would otherwise
  // find this change still pending and end it again.
  Change c = *pending_;
  pending_.reset();
  resetView(c.to);
  resetView(c.from);
  if (c.from && c.from->view_) {
    c.from->view_->isVisible = false;
    deliver(*c.from, "hide", "did");
  }
  if (c.to && c.to->view_) deliver(*c.to, "show", "did");
}

}  // namespace engine
