/*
 * Changes display properties over time, with Tween for repeatable runs that can be rewound and
 * Transition for a single eased run. Tweens and Transitions each step their items once a frame,
 * adding the clock time since the item's last step to its played time. Position, progress and
 * property values all follow from that sum. Targets are held weakly, so an item whose object is
 * gone stops at its next step. Callbacks run inside the step and may start or stop other items.
 */
#include "engine/scene/tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

double getProp(const DisplayObject& o, Prop p) {
  switch (p) {
    case Prop::X:
      return o.x;
    case Prop::Y:
      return o.y;
    case Prop::Alpha:
      return o.alpha;
    case Prop::Rotation:
      return o.rotation;
    case Prop::XScale:
      return o.xScale;
    case Prop::YScale:
      return o.yScale;
  }
  return 0;
}

void setProp(DisplayObject& o, Prop p, double v) {
  switch (p) {
    case Prop::X:
      o.x = v;
      break;
    case Prop::Y:
      o.y = v;
      break;
    case Prop::Alpha:
      o.alpha = v;
      break;
    case Prop::Rotation:
      o.rotation = v;
      break;
    case Prop::XScale:
      o.xScale = v;
      break;
    case Prop::YScale:
      o.yScale = v;
      break;
  }
}

namespace {
// Time is counted in whole clock units so that runs end on the frame they are due, not one
// later by rounding.
Micros fromSeconds(double s) {
  return static_cast<Micros>(std::llround(s * 1e6));
}
}  // namespace

void Tween::readStart(DisplayObject& o) {
  start_.clear();
  for (const auto& [prop, _] : spec_.to) start_[prop] = getProp(o, prop);
  // Set before the callback runs, so the start values already count as read inside onStart.
  haveStart_ = true;
  if (spec_.onStart) spec_.onStart(*this);
}

void Tween::apply(DisplayObject& o, double progress) {
  for (const auto& [prop, target] : spec_.to) {
    double from = start_.count(prop) ? start_[prop] : getProp(o, prop);
    // The ends are set exactly: rounding must not leave 0.0999... where 0.1 was asked for.
    setProp(o, prop, progress >= 1 ? target : from + (target - from) * progress);
  }
}

void Tween::pause() {
  playing_ = false;
}

// Continues a paused tween from its played time; one that has ended starts over, with its delay
// and fresh start values.
void Tween::play() {
  if (playing_) return;
  if (ended_) {
    played_ = 0;
    p_ = -spec_.delay;
    haveStart_ = false;
    began_ = false;
    ended_ = false;
  }
  playing_ = true;
  // Counting restarts from the present time, so the time spent paused is not added at the next
  // step.
  lastStep_ = owner_ && owner_->clock_ ? *owner_->clock_ : 0;
  if (owner_) owner_->started(shared_from_this());
}

void Tween::rewind() {
  auto obj = target_.lock();
  // Noted before readStart() sets the flag: a first rewind during the delay still applies position
  // 0, while a later one during the delay leaves the object alone.
  const bool hadStart = haveStart_;
  if (obj && !haveStart_) readStart(*obj);
  const bool waiting = hadStart && p_ < 0;
  progress_ = spec_.duration <= 0 ? 1 : 0;
  if (obj && !waiting) apply(*obj, progress_);
  if (waiting) progress_ = 0;
  if (spec_.onStep) spec_.onStep(*this);
  played_ = 0;
  p_ = -spec_.delay;
  // The start values are kept and the tween does not count as ended, so the next play() runs from
  // the same values again.
  began_ = false;
  ended_ = false;
  playing_ = false;
}

void Tween::step(Micros now) {
  played_ += now - lastStep_;
  lastStep_ = now;
  const Micros pos = played_ - fromSeconds(spec_.delay);
  p_ = static_cast<double>(pos) / 1e6;
  auto obj = target_.lock();
  if (!obj) {  // its object is gone with its scene
    playing_ = false;
    return;
  }
  if (pos < 0) {
    progress_ = 0;
    if (spec_.onStep) spec_.onStep(*this);
    return;
  }
  if (!began_) {
    began_ = true;
    if (!haveStart_) readStart(*obj);
  }
  const Micros d = fromSeconds(spec_.duration);
  // Two runs of 0.5 s end at 1000000 clock units. A finite tween without duration ends here at its
  // first step past the delay.
  if (finite() && pos >= spec_.repeat * d) {
    // With reflect, an even number of runs finishes on a backward one, so the object ends at its
    // start values.
    const bool backAtStart = spec_.reflect && spec_.repeat % 2 == 0;
    progress_ = backAtStart ? 0 : 1;
    apply(*obj, progress_);
    if (spec_.onStep) spec_.onStep(*this);
    // The state is final before onComplete runs, so that callback can call play() to start the
    // tween over.
    playing_ = false;
    ended_ = true;
    if (spec_.onComplete) spec_.onComplete(*this);
    return;
  }
  // Only an endless tween without duration gets here; it holds the targets and avoids the division
  // below.
  if (d <= 0) {
    progress_ = 1;
  } else {
    const Micros run = pos / d;
    Micros local = pos - run * d;
    // With runs of 500000 units, position 700000 lies 200000 into the second run; reflected, that
    // is 300000, a progress of 0.6.
    if (spec_.reflect && run % 2 == 1) local = d - local;
    progress_ = static_cast<double>(local) / static_cast<double>(d);
  }
  apply(*obj, progress_);
  if (spec_.onStep) spec_.onStep(*this);
}

TweenHandle Tweens::make(const DisplayHandle& target, TweenSpec spec) {
  auto t = std::make_shared<Tween>();
  t->owner_ = this;
  t->target_ = target;
  t->spec_ = std::move(spec);
  t->p_ = -t->spec_.delay;
  // Comes after the owner is set, because play() enters the tween in the owner's list through it.
  t->play();
  return t;
}

void Tweens::started(const TweenHandle& t) {
  t->playOrder_ = nextOrder_++;
  // A tween paused and played again between steps may still be listed; removing it first keeps it
  // from being stepped twice and moves it to the back.
  std::erase_if(playing_, [&](const TweenHandle& o) { return o == t; });
  playing_.push_back(t);
}

void Tweens::step(Micros now) {
  // A callback may add to the list while it is walked. Tweens started that way wait for the next
  // frame, and those paused by an earlier one are skipped.
  const std::vector<TweenHandle> snapshot = playing_;
  for (const auto& t : snapshot) {
    if (!t->playing_) continue;
    // Caught per tween, so one failing callback does not keep the others from their step.
    try {
      t->step(now);
    } catch (const std::exception& e) {
      if (onError) onError(e);
    }
  }
  std::erase_if(playing_, [](const TweenHandle& t) { return !t->playing_; });
}

std::size_t Tweens::playing() const {
  return static_cast<std::size_t>(std::count_if(playing_.begin(), playing_.end(),
                                                [](const TweenHandle& t) { return t->playing_; }));
}

double ease(const std::string& name, double t) {
  // The clamp keeps progress outside 0 to 1 from overshooting. With inOutQuad, 0.25 gives 0.125
  // and 0.75 gives 0.875.
  t = std::clamp(t, 0.0, 1.0);
  if (name == "inQuad") return t * t;
  if (name == "outQuad") return t * (2 - t);
  if (name == "inOutQuad") return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t;
  if (name == "inCubic") return t * t * t;
  if (name == "outCubic") return 1 - std::pow(1 - t, 3);
  if (name == "inOutCubic") return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2;
  if (name == "inSine") return 1 - std::cos(t * std::numbers::pi / 2);
  if (name == "outSine") return std::sin(t * std::numbers::pi / 2);
  if (name == "inOutSine") return -(std::cos(std::numbers::pi * t) - 1) / 2;
  return t;
}

void Transition::pause() {
  if (active()) paused_ = true;
}

void Transition::resume() {
  if (!active() || !paused_) return;
  paused_ = false;
  // Skips the paused time, which the next step would otherwise add to the played time.
  lastStep_ = clock_ ? *clock_ : lastStep_;
}

TransitionHandle Transitions::to(const DisplayHandle& target, TransitionSpec spec) {
  auto t = std::make_shared<Transition>();
  t->target_ = target;
  t->spec_ = std::move(spec);
  t->p_ = -t->spec_.delay;
  t->clock_ = clock_;
  t->lastStep_ = clock_ ? *clock_ : 0;
  // Without a delay it begins now: several fades started together all start from here.
  if (t->spec_.delay <= 0 && target) {
    t->began_ = true;
    for (const auto& [prop, _] : t->spec_.to) t->start_[prop] = getProp(*target, prop);
  }
  items_.push_back(t);
  return t;
}

void Transitions::step(Micros now) {
  // Works on a copy, because callbacks may add transitions; those get their first step in the next
  // frame.
  const std::vector<TransitionHandle> snapshot = items_;
  for (const auto& t : snapshot) {
    if (!t->active() || t->paused_) continue;
    t->played_ += now - t->lastStep_;
    t->lastStep_ = now;
    const Micros pos = t->played_ - millis(t->spec_.delay);
    t->p_ = static_cast<double>(pos) / 1000.0;
    auto obj = t->target_.lock();
    if (!obj) {
      // The target is gone, so the transition is dropped without calling onComplete.
      t->cancelled_ = true;
      continue;
    }
    if (pos < 0) continue;
    if (!t->began_) {
      t->began_ = true;
      for (const auto& [prop, _] : t->spec_.to) t->start_[prop] = getProp(*obj, prop);
    }
    const Micros time = millis(t->spec_.time);
    const double raw =
        time <= 0 ? 1 : std::min(1.0, static_cast<double>(pos) / static_cast<double>(time));
    // Completion goes by the raw fraction and the values by the eased one: halfway through with
    // inQuad, k is 0.25 and an alpha going from 1 to 0 stands at 0.75.
    const double k = ease(t->spec_.easing, raw);
    for (const auto& [prop, target] : t->spec_.to)
      setProp(*obj, prop, raw >= 1 ? target : t->start_[prop] + (target - t->start_[prop]) * k);
    if (t->spec_.onStep) {
      // Caught apart from onComplete, so an exception in the last onStep does not prevent
      // completion.
      try {
        t->spec_.onStep();
      } catch (const std::exception& e) {
        if (onError) onError(e);
      }
    }
    if (raw >= 1) {
      t->done_ = true;
      if (t->spec_.onComplete) {
        try {
          t->spec_.onComplete();
        } catch (const std::exception& e) {
          if (onError) onError(e);
        }
      }
    }
  }
  std::erase_if(items_, [](const TransitionHandle& t) { return !t->active(); });
}

std::size_t Transitions::active() const {
  return static_cast<std::size_t>(std::count_if(
      items_.begin(), items_.end(), [](const TransitionHandle& t) { return t->active(); }));
}

}  // namespace engine
