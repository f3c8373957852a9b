// Filter: starts an object's filter animation, and pauses, resumes or cancels the transition
// of its proxy.
#include "folio/actions/family_makers.h"
#include "folio/extlib/transition_filter.h"
#include "folio/runtime.h"

namespace folio {

namespace {

class FilterFamily : public Family {
 public:
  explicit FilterFamily(Runtime& rt) {
    define("playFilter", [](const Call& c) {
      if (auto obj = c.object(0)) {
        // Only raises the event on the object; what then plays is up to the object's listeners.
        engine::Event e("playFilterAnim");
        obj->dispatchEvent(e);
      }
    });
    // Builds the operation for one member function of Transition, so the three below differ only
    // in what they call. act is copied into the operation because this parameter is gone by the
    // time it runs.
    auto onProxy = [&rt](void (engine::Transition::*act)()) {
      return [&rt, act](const Call& c) {
        auto obj = c.object(0);
        auto filters = rt.modules.require<TransitionFilter>("extlib/transitionfilter");
        if (!obj || !filters) return;
        // An object without a proxy, or a proxy without a transition, is passed over silently.
        if (auto proxy = filters->proxyOf(*obj); proxy && proxy->transition)
          ((*proxy->transition).*act)();
      };
    };
    define("pauseFilter", onProxy(&engine::Transition::pause));
    define("resumeFilter", onProxy(&engine::Transition::resume));
    define("cancelFilter", onProxy(&engine::Transition::cancel));
  }
};

}  // namespace

std::shared_ptr<Family> makeFilterFamily(Runtime& rt) {
  return std::make_shared<FilterFamily>(rt);
}

}  // namespace folio
