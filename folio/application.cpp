#include "folio/application.h"

#include <cctype>
#include <cstdlib>
#include <string>

#include "engine/base/format.h"
#include "engine/core/engine.h"

namespace folio {

void Application::cancelAllTweens() {
  gt.cancelAll([](const std::string&, engine::TweenHandle& t) {
    if (t) t->pause();
  });
}

void Application::cancelAllTransitions() {
  trans.cancelAll([](const std::string&, engine::TransitionHandle& t) {
    if (t) t->cancel();
  });
}

void Application::cancelAllTimers() {
  timerStash.cancelAll([this](const std::string& name, engine::TimerHandle& t) {
    if (t && t->active()) {
      t->cancel();
      engine_.traceLine("timer cancel " + name);
    }
  });
}

void Application::repositionAnchor(engine::DisplayObject& obj, double ax, double ay) {
  if (obj.field("repositionDone") != 0) return;
  obj.setField("repositionDone", 1);
  if (ax == 0.5 && ay == 0.5) return;
  obj.x += obj.width() * (ax - 0.5);
  obj.y += obj.height() * (ay - 0.5);
  obj.setField("oriX", obj.x);
  obj.setField("oriY", obj.y);
}

engine::TimerHandle Application::startTimer(const std::string& name, double ms,
                                            std::function<void()> fn, int times) {
  // The callback knows its own timer only weakly, so nothing keeps a timer alive in a cycle.
  auto self = std::make_shared<std::weak_ptr<engine::Timer>>();
  engine::TimerHandle handle = engine_.startTimer(
      ms,
      [this, name, fn = std::move(fn), self] {
        engine_.traceLine("timer fire " + name);
        if (auto t = self->lock(); t && !t->active()) timerStash.remove(t);  // its last firing
        fn();
      },
      times);
  *self = handle;
  timerStash.add(name, handle);
  engine_.traceLine("timer start " + name + " " + engine::num(ms));
  return handle;
}

void Application::dropEnded() {
  // A cancelled timer stays held until a cancel-all; one that has fired out leaves.
  timerStash.dropIf([](const engine::TimerHandle& t) { return !t || t->finished(); });
  trans.dropIf([](const engine::TransitionHandle& t) { return !t || !t->active(); });
}

double Application::kBookmarkNumber() const {
  if (!kBookmark) return 0;
  // The whole text must be a number, blanks around it aside: "1abc" is none and counts as 0.
  const char* text = kBookmark->c_str();
  const char* last = text + kBookmark->size();
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  if (end == text) return 0;
  while (end != last && std::isspace(static_cast<unsigned char>(*end))) ++end;
  return end == last ? value : 0;
}

}  // namespace folio
