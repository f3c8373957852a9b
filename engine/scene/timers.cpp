/*
 * Keeps timers in a list and runs their callbacks when the frame's time reaches their due time.
 * Pausing turns a due time into a remaining time and resuming turns it back, both by the owner's
 * clock. Cancelled and finished timers are only flagged, and fireDue() removes them from the list.
 */
#include "engine/scene/timers.h"

#include <algorithm>

namespace engine {

void Timer::cancel() {
  cancelled_ = true;
}

void Timer::pause() {
  if (!active() || paused_) return;
  paused_ = true;
  Micros now = owner_ && owner_->now_ ? *owner_->now_ : due_;
  remaining_ = std::max<Micros>(0, due_ - now);
}

void Timer::resume() {
  if (!active() || !paused_) return;
  paused_ = false;
  Micros now = owner_ && owner_->now_ ? *owner_->now_ : 0;
  // A timer due at 500 and paused at 300 has 200 left; resumed at 900, it is due at 1100.
  due_ = now + remaining_;
}

TimerHandle Timers::start(Micros now, double ms, std::function<void()> fn, int times) {
  auto t = std::make_shared<Timer>();
  t->owner_ = this;
  t->fn_ = std::move(fn);
  t->period_ = std::max<Micros>(0, millis(ms));
  t->due_ = now + t->period_;
  // A negative count is taken as one firing, since 0 already means forever.
  t->times_ = times < 0 ? 1 : times;
  t->order_ = nextOrder_++;
  timers_.push_back(t);
  return t;
}

void Timers::fireDue(Micros now) {
  std::erase_if(timers_, [](const TimerHandle& t) { return !t->active(); });
  const std::uint64_t startedBefore = nextOrder_;
  // Callbacks may start timers and so change the list, which is why the due ones are gathered
  // first.
  std::vector<TimerHandle> due;
  for (const auto& t : timers_)
    if (!t->paused_ && t->order_ < startedBefore && t->due_ <= now) due.push_back(t);
  std::stable_sort(due.begin(), due.end(), [](const TimerHandle& a, const TimerHandle& b) {
    return a->due_ != b->due_ ? a->due_ < b->due_ : a->order_ < b->order_;
  });
  for (const auto& t : due) {
    if (!t->active() || t->paused_) continue;  // cancelled or paused by an earlier one
    ++t->fired_;
    if (t->times_ != 0 && t->fired_ >= t->times_) {
      t->done_ = true;
    } else {
      // Moves on by at least one clock unit, even for a period of 0. A timer several periods late
      // still fires once per call and catches up over the following frames.
      t->due_ += std::max<Micros>(t->period_, 1);
    }
    auto fn = t->fn_;  // the callback may drop the last handle
    fn();
  }
  std::erase_if(timers_, [](const TimerHandle& t) { return !t->active(); });
}

std::size_t Timers::pending() const {
  return static_cast<std::size_t>(std::count_if(timers_.begin(), timers_.end(),
                                                [](const TimerHandle& t) { return t->active(); }));
}

std::optional<Micros> Timers::nextDue() const {
  std::optional<Micros> first;
  for (const auto& t : timers_)
    if (t->active() && !t->paused_ && (!first || t->due_ < *first)) first = t->due_;
  return first;
}

}  // namespace engine
