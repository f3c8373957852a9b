// `transitionfilter`: transitions of the parameters of an object's fill effect, through a proxy
// whose step a property transition drives from 0 to 1.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/display.h"
#include "engine/scene/tween.h"
#include "folio/modules.h"

namespace folio {

class Runtime;

// Reads and writes the parameters of a fill effect, as a record of numbers.
struct FilterTable {
  std::function<nlohmann::json(const engine::Color& effect)> get;
  std::function<void(engine::Color& effect, const nlohmann::json& values)> set;
};

// The colour-scale effect ({"r","g","b","a"}) towards `target`: the table's first write takes the
// effect to the target, so that the end values read after it are the target's; later writes
// set what they are given.
FilterTable colourScaleTable(const engine::Color& target);

struct FilterParams {
  std::string ease = "linear";
  double time = 1000;  // ms
  double delay = 0;    // ms
  std::function<void()> onComplete;
  FilterTable filterTable;
};

// `_copy`, `makeDiff`, `setEffect`: records of numbers, field by field into sub-records.
nlohmann::json copyRecord(const nlohmann::json& record);
nlohmann::json makeDiff(const nlohmann::json& from, const nlohmann::json& to);
nlohmann::json setEffect(const nlohmann::json& base, const nlohmann::json& diff, double factor);

// What a filtered object holds in `proxy`.
class FilterProxy {
 public:
  double read() const { return step_; }
  // "_paused" and "_resume" switch the object's `isPlay`; any other key moves the effect to
  // the start values plus the difference times the value, and makes the value the step.
  void write(const std::string& key, double value);
  engine::TransitionHandle transition;

 private:
  friend class TransitionFilter;
  engine::WeakDisplay object_;
  FilterTable table_;
  nlohmann::json start_, diff_;
  double step_ = 0;
  engine::DisplayHandle carrier_;  // the property the transition drives: its alpha
};

class TransitionFilter : public Module {
 public:
  explicit TransitionFilter(Runtime& rt) : rt_(rt) {}
  // `callback`: a second name for the property transition.
  engine::TransitionHandle callback(const engine::DisplayHandle& target, engine::TransitionSpec s);
  engine::TransitionHandle folioFilter(const engine::DisplayHandle& object, FilterParams params);
  // The proxy of an object's last filter transition, while the object lasts.
  std::shared_ptr<FilterProxy> proxyOf(const engine::DisplayObject& object);

 private:
  Runtime& rt_;
  std::map<const engine::DisplayObject*, std::shared_ptr<FilterProxy>> proxies_;
};

}  // namespace folio
