/*
 * Decides when the next frame runs and which engine time it gets. The caller asks awaitFrame until
 * it returns true, and frameRan then moves k_ on; passOverUntil can only push k_ further ahead.
 * The real-time pacer counts frames from origin_, which restart moves to the present, while the
 * fixed-step one counts from start_, so its frame times depend on k_ alone.
 */
#include "engine/sdl/frame_pacer.h"

#include <algorithm>

namespace engine::sdl {

namespace {

// The first frame k whose time frameTime(k) is t or later.
std::int64_t frameAtOrAfter(Micros t) {
  if (t <= 0) return 0;
  // Only an estimate: the loops below step it down or up until it is the exact frame.
  auto k = static_cast<std::int64_t>(static_cast<double>(t) * 60 / 1e6);
  while (k > 0 && frameTime(k - 1) >= t) --k;
  while (frameTime(k) < t) ++k;
  return k;
}

// Of the frames before `work`, no further than kLongestSleep after `now`.
Micros wakeAt(std::optional<Micros> work, Micros engineNow, Micros now) {
  return std::min(work.value_or(engineNow + FramePacer::kLongestSleep),
                  now + FramePacer::kLongestSleep);
}

}  // namespace

Uint32 millisUntil(Micros from, Micros to) {
  return to > from ? static_cast<Uint32>((to - from + 999) / 1000) : 0;
}

FramePacer::FramePacer(Micros start)
    : start_(start),
      startCount_(SDL_GetPerformanceCounter()),
      microsPerCount_(1e6 / static_cast<double>(SDL_GetPerformanceFrequency())) {}

Micros FramePacer::clock() const {
  return start_ +
         static_cast<Micros>(static_cast<double>(SDL_GetPerformanceCounter() - startCount_) *
                             microsPerCount_);
}

// lastFrame_ begins one frame back, so that motion before the first frame is not held up.
RealTimePacer::RealTimePacer(Micros start, EventWait& events)
    : FramePacer(start), events_(events), origin_(start), lastFrame_(start - frameTime(1)) {}

bool RealTimePacer::awaitFrame() {
  const Micros due = origin_ + frameTime(k_);
  const Micros now = clock();
  if (now >= due) return true;
  if (!events_.wait(static_cast<int>(millisUntil(now, due)))) return false;
  if (!urgentInputQueued()) {
    // Motion alone: at the frame rate at most.
    const Micros soonest = std::min(due, lastFrame_ + frameTime(1));
    if (clock() < soonest) SDL_Delay(millisUntil(clock(), soonest));
  }
  // Input came before the frame was due: it becomes frame 0 of a new count, and the next is due a
  // full frame from now.
  restart();
  return true;
}

void RealTimePacer::frameBegins() {
  lastFrame_ = clock();
}

Micros RealTimePacer::frameTimeAt(Micros engineNow) {
  // The engine may already be ahead of the real clock; its time must not run backwards.
  return std::max(clock(), engineNow);
}

bool RealTimePacer::frameRan(bool turnEndsNextFrame) {
  ++k_;
  // Up to four frames late the missed ones are caught up; beyond that they are dropped.
  if (clock() - (origin_ + frameTime(k_)) > frameTime(4)) restart();
  if (!turnEndsNextFrame) return false;
  restart();
  return true;
}

void RealTimePacer::passOverUntil(std::optional<Micros> work, Micros engineNow) {
  k_ = std::max(k_, frameAtOrAfter(wakeAt(work, engineNow, clock()) - origin_));
}

void RealTimePacer::restart() {
  origin_ = clock();
  k_ = 0;
}

bool FixedStepPacer::awaitFrame() {
  const Micros due = start_ + frameTime(k_);
  const Micros now = clock();
  if (now >= due) return true;
  SDL_Delay(millisUntil(now, due));
  return false;
}

Micros FixedStepPacer::frameTimeAt(Micros) {
  return start_ + frameTime(k_ + 1);
}

bool FixedStepPacer::frameRan(bool) {
  ++k_;
  return false;
}

// Measured from the engine's time, not the real clock. Work at start_ + frameTime(3) gives 3, less
// one: k_ = 2, the frame that runs at that time.
void FixedStepPacer::passOverUntil(std::optional<Micros> work, Micros engineNow) {
  // Frame k runs at start + frameTime(k + 1).
  k_ = std::max(k_, frameAtOrAfter(wakeAt(work, engineNow, engineNow) - start_) - 1);
}

std::unique_ptr<FramePacer> makePacer(bool fixedStep, Micros start, EventWait& events) {
  if (fixedStep) return std::make_unique<FixedStepPacer>(start);
  return std::make_unique<RealTimePacer>(start, events);
}

}  // namespace engine::sdl
