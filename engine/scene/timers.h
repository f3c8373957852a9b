// One-shot and repeating timers on the engine clock.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/clock.h"

namespace engine {

class Timers;

class Timer {
 public:
  void cancel();
  void pause();
  void resume();
  bool active() const { return !cancelled_ && !done_; }
  bool finished() const { return done_; }  // fired as often as it was to
  bool paused() const { return paused_; }
  int fired() const { return fired_; }

 private:
  friend class Timers;
  Timers* owner_ = nullptr;
  std::function<void()> fn_;
  Micros period_ = 0;
  Micros due_ = 0;
  Micros remaining_ = 0;  // while paused
  int times_ = 1;         // 0 = forever
  int fired_ = 0;
  std::uint64_t order_ = 0;
  bool cancelled_ = false;
  bool paused_ = false;
  bool done_ = false;
};

using TimerHandle = std::shared_ptr<Timer>;

// Due timers fire in (due time, start order). A timer never fires inside the call that starts
// it: a 0 ms timer fires on the next frame, and one started while timers fire waits for the next
// frame too. A timer that fires several times is re-armed from its due time.
class Timers {
 public:
  // times: how often it fires; 0 fires forever.
  TimerHandle start(Micros now, double ms, std::function<void()> fn, int times = 1);

  // The frame's timer step: fires every timer due at `now` that was started before this call.
  void fireDue(Micros now);

  std::size_t pending() const;
  // When the earliest timer that runs is due; none when no timer runs.
  std::optional<Micros> nextDue() const;
  void setClock(const Micros* now) { now_ = now; }

 private:
  friend class Timer;
  std::vector<TimerHandle> timers_;
  std::uint64_t nextOrder_ = 0;
  const Micros* now_ = nullptr;
};

}  // namespace engine
