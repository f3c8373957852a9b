/*
 * Moves the parameters of an object's fill effect from their present values to target values.
 * `folioFilter` reads the start record through the table, works out the difference to the end, and
 * lets an ordinary transition drive the alpha of an invisible carrier from 0 to 1. Every step
 * passes that alpha to `FilterProxy::write`, which sets the effect to start plus difference times
 * alpha.
 */
#include "folio/extlib/transition_filter.h"

#include "folio/runtime.h"

namespace folio {

using nlohmann::json;

json copyRecord(const json& record) {
  return record;  // a json value is copied whole, sub-records too
}

// Keys that `to` lacks are left out, and a number against a record gives an empty record;
// `setEffect` then keeps the base value there.
json makeDiff(const json& from, const json& to) {
  if (from.is_number() && to.is_number()) return to.get<double>() - from.get<double>();
  json out = json::object();
  if (!from.is_object() || !to.is_object()) return out;
  for (auto it = from.begin(); it != from.end(); ++it)
    if (to.contains(it.key())) out[it.key()] = makeDiff(it.value(), to.at(it.key()));
  return out;
}

// Base 0.2 with difference 0.8 and factor 0.5 gives 0.6.
json setEffect(const json& base, const json& diff, double factor) {
  if (base.is_number() && diff.is_number()) return base.get<double>() + diff.get<double>() * factor;
  if (!base.is_object()) return base;
  json out = json::object();
  for (auto it = base.begin(); it != base.end(); ++it)
    out[it.key()] = diff.is_object() && diff.contains(it.key())
                        ? setEffect(it.value(), diff.at(it.key()), factor)
                        : it.value();
  return out;
}

FilterTable colourScaleTable(const engine::Color& target) {
  // Shared, because copying the table copies its functions: all copies use up the same single
  // first write. A table therefore serves one transition.
  auto pending = std::make_shared<std::optional<engine::Color>>(target);
  FilterTable t;
  t.get = [](const engine::Color& e) {
    return json{{"r", e.r}, {"g", e.g}, {"b", e.b}, {"a", e.a}};
  };
  t.set = [pending](engine::Color& e, const json& v) {
    if (*pending) {
      e = **pending;
      pending->reset();
      return;
    }
    e.r = v.value("r", e.r);
    e.g = v.value("g", e.g);
    e.b = v.value("b", e.b);
    e.a = v.value("a", e.a);
  };
  return t;
}

void FilterProxy::write(const std::string& key, double value) {
  auto obj = object_.lock();
  if (!obj || !obj->effect) return;
  if (key == "_paused") {
    obj->setField("isPlay", 0);
    return;
  }
  if (key == "_resume") {
    obj->setField("isPlay", 1);
    return;
  }
  // While `isPlay` is 0 the effect stands still, but the step below goes on following the
  // transition.
  if (obj->effect && obj->field("isPlay") != 0 && table_.set)
    table_.set(*obj->effect, setEffect(start_, diff_, value));
  step_ = value;
}

engine::TransitionHandle TransitionFilter::callback(const engine::DisplayHandle& target,
                                                    engine::TransitionSpec s) {
  return rt_.engine.transitions().to(target, std::move(s));
}

engine::TransitionHandle TransitionFilter::folioFilter(const engine::DisplayHandle& object,
                                                       FilterParams params) {
  if (!object) return nullptr;
  auto proxy = std::make_shared<FilterProxy>();
  proxy->object_ = object;
  proxy->table_ = params.filterTable;
  if (object->effect && proxy->table_.get && proxy->table_.set) {
    proxy->start_ = copyRecord(proxy->table_.get(*object->effect));
    // The order matters: this first write takes a colour-scale effect to its target, and the next
    // line reads the end values there.
    proxy->table_.set(*object->effect, proxy->start_);
    proxy->diff_ = makeDiff(proxy->start_, proxy->table_.get(*object->effect));
  }
  proxy->carrier_ = rt_.engine.newRect(0, 0);
  proxy->carrier_->alpha = 0;  // the proxy reads 0 at the start
  // An earlier "_paused" may have left 0 here, which would block every write.
  object->setField("isPlay", 1);
  engine::TransitionSpec spec;
  spec.to[engine::Prop::Alpha] = 1;  // `colorScale`
  spec.time = params.time;
  spec.delay = params.delay;
  spec.easing = params.ease;
  spec.onComplete = params.onComplete;
  FilterProxy* p = proxy.get();
  spec.onStep = [p] { p->write("colorScale", p->carrier_->alpha); };
  proxy->transition = callback(proxy->carrier_, std::move(spec));
  // Entries are keyed by address, so those of vanished objects are cleared out before the new one
  // is filed.
  std::erase_if(proxies_, [](const auto& e) { return e.second->object_.expired(); });
  proxies_[object.get()] = proxy;
  return proxy->transition;
}

std::shared_ptr<FilterProxy> TransitionFilter::proxyOf(const engine::DisplayObject& object) {
  auto it = proxies_.find(&object);
  if (it == proxies_.end() || it->second->object_.expired()) return nullptr;
  return it->second;
}

}  // namespace folio
