// When the window's frames run, at 60 a second on the real clock.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/base/clock.h"
#include "engine/sdl/event_wait.h"

namespace engine::sdl {

// The wait from `from` until `to` in whole milliseconds, rounded up: a shorter one would wake
// before `to` and look again and again until it comes. 0 once `to` is there.
Uint32 millisUntil(Micros from, Micros to);

class FramePacer {
 public:
  // `start` is the engine's time as the first frame is due.
  explicit FramePacer(Micros start);
  virtual ~FramePacer() = default;
  FramePacer(const FramePacer&) = delete;
  FramePacer& operator=(const FramePacer&) = delete;

  // Waits for the next frame; false when it is not due yet (the caller asks again).
  virtual bool awaitFrame() = 0;
  // The frame begins: it takes the input queued now.
  virtual void frameBegins() {}
  // The engine's time for the frame, its clock at `engineNow`.
  virtual Micros frameTimeAt(Micros engineNow) = 0;
  // After the frame; true when the next one runs at once. `turnEndsNextFrame`: a page a timer
  // turned to is whole on the next frame.
  virtual bool frameRan(bool turnEndsNextFrame) = 0;
  // Nothing moves until `work` (none: until input): the frames before it, up to kLongestSleep
  // ahead, would change nothing and are passed over.
  virtual void passOverUntil(std::optional<Micros> work, Micros engineNow) = 0;

  static constexpr Micros kLongestSleep = 100'000;

 protected:
  // The engine's time on the real clock.
  Micros clock() const;

  const Micros start_;
  std::int64_t k_ = 0;  // the frame due next

 private:
  const Uint64 startCount_;
  const double microsPerCount_;
};

// Frames on the real clock: input runs one at once, and after a stall the frames go on from
// now instead of catching up.
class RealTimePacer : public FramePacer {
 public:
  RealTimePacer(Micros start, EventWait& events);
  bool awaitFrame() override;
  void frameBegins() override;
  Micros frameTimeAt(Micros engineNow) override;
  bool frameRan(bool turnEndsNextFrame) override;
  void passOverUntil(std::optional<Micros> work, Micros engineNow) override;

 private:
  // This frame now; the ones after it follow from here.
  void restart();

  EventWait& events_;
  // Frame k is due at origin_ + frameTime(k), as on the virtual clock.
  Micros origin_;
  Micros lastFrame_;
};

// Frames on the virtual clock's 60 fps grid (frame k at start + frameTime(k + 1)), each run no
// sooner than the real clock reaches it: the headless driver's frames.
class FixedStepPacer : public FramePacer {
 public:
  using FramePacer::FramePacer;
  bool awaitFrame() override;
  Micros frameTimeAt(Micros engineNow) override;
  bool frameRan(bool turnEndsNextFrame) override;
  void passOverUntil(std::optional<Micros> work, Micros engineNow) override;
};

std::unique_ptr<FramePacer> makePacer(bool fixedStep, Micros start, EventWait& events);

}  // namespace engine::sdl
