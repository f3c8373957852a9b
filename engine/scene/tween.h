// Tweens of display properties and the simpler fades ("transitions").
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/clock.h"
#include "engine/scene/display.h"

namespace engine {

enum class Prop { X, Y, Alpha, Rotation, XScale, YScale };

double getProp(const DisplayObject& o, Prop p);
void setProp(DisplayObject& o, Prop p, double v);

class Tween;
using TweenHandle = std::shared_ptr<Tween>;
using TweenCallback = std::function<void(Tween&)>;

struct TweenSpec {
  std::map<Prop, double> to{};
  double duration = 0;   // seconds for one run
  double delay = 0;      // seconds before the first movement
  int repeat = 1;        // runs; kEndless for without end
  bool reflect = false;  // every second run goes backwards
  TweenCallback onStart{}, onStep{}, onComplete{};
  static constexpr int kEndless = -1;
};

class Tweens;

// A tween's position p runs from minus its delay. While p < 0 nothing is set (the step callback
// still runs, at progress 0). At the first step with p >= 0 the start values are read from the
// object, once for the tween's life (a rewind may read them first); only play() after the tween
// has ended reads them afresh.
class Tween : public std::enable_shared_from_this<Tween> {
 public:
  void pause();
  void play();
  // Back to the beginning: reads start values if it has none, sets the values of position 0
  // (unless it is waiting out its delay with start values already read), runs the step
  // callback, re-arms the delay and pauses.
  void rewind();

  bool playing() const { return playing_; }
  bool ended() const { return ended_; }
  double progress() const { return progress_; }
  double position() const { return p_; }
  DisplayObject* target() const { return target_.lock().get(); }
  const TweenSpec& spec() const { return spec_; }

  // Free-form numbers the callbacks keep on the tween (the path tween's previous point).
  std::map<std::string, double> vars;

 private:
  friend class Tweens;
  void step(Micros now);
  void readStart(DisplayObject& o);
  void apply(DisplayObject& o, double progress);
  bool finite() const { return spec_.repeat != TweenSpec::kEndless; }

  Tweens* owner_ = nullptr;
  WeakDisplay target_;
  TweenSpec spec_;
  std::map<Prop, double> start_;
  bool haveStart_ = false;
  bool began_ = false;  // has reached p >= 0 since the last rewind/restart
  bool playing_ = false;
  bool ended_ = false;
  double p_ = 0;
  Micros played_ = 0;  // since the last restart; p is derived from it so that it stays exact
  double progress_ = 0;
  Micros lastStep_ = 0;
  std::uint64_t playOrder_ = 0;
};

// Steps playing tweens once a frame, in the order in which they were last started playing.
class Tweens {
 public:
  explicit Tweens(const Micros* clock) : clock_(clock) {}
  TweenHandle make(const DisplayHandle& target, TweenSpec spec);
  void step(Micros now);
  std::size_t playing() const;
  // Error sink for exceptions thrown by callbacks; set by the engine.
  std::function<void(const std::exception&)> onError;

 private:
  friend class Tween;
  void started(const TweenHandle& t);
  const Micros* clock_;
  std::vector<TweenHandle> playing_;
  std::uint64_t nextOrder_ = 0;
};

// Easing by name; an unknown name is linear.
double ease(const std::string& name, double t);

class Transition;
using TransitionHandle = std::shared_ptr<Transition>;

struct TransitionSpec {
  std::map<Prop, double> to{};
  double time = 500;  // ms
  double delay = 0;   // ms
  std::string easing = "linear";
  std::function<void()> onComplete;
  std::function<void()> onStep;  // after each step that set values
};

// A one-run change of properties: start values are read when the delay has run out.
class Transition {
 public:
  void cancel() { cancelled_ = true; }
  void pause();
  void resume();
  bool active() const { return !cancelled_ && !done_; }
  bool paused() const { return paused_; }
  DisplayObject* target() const { return target_.lock().get(); }

 private:
  friend class Transitions;
  WeakDisplay target_;
  TransitionSpec spec_;
  std::map<Prop, double> start_;
  bool began_ = false, cancelled_ = false, paused_ = false, done_ = false;
  double p_ = 0;       // ms
  Micros played_ = 0;  // clock time stepped since the transition was made
  Micros lastStep_ = 0;
  const Micros* clock_ = nullptr;
};

class Transitions {
 public:
  explicit Transitions(const Micros* clock) : clock_(clock) {}
  TransitionHandle to(const DisplayHandle& target, TransitionSpec spec);
  void step(Micros now);
  std::size_t active() const;
  std::function<void(const std::exception&)> onError;

 private:
  const Micros* clock_;
  std::vector<TransitionHandle> items_;
};

}  // namespace engine
