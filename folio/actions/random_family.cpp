// Random: events picked in turn or by chance, tweens picked without repetition.
#include "folio/actions/family_makers.h"
#include "folio/runtime.h"
#include "folio/wirework.h"

namespace folio {

namespace {

// The page event's layer event, with the page UI put into it.
std::shared_ptr<LayerEvent> withUI(const BusEvent* pageEvent, PageUI* ui) {
  // Copies the layer event, so that the UI, and the phase that playRandomAnimation sets, do not
  // change the event of the page. Without one, it starts from a new event.
  auto e = pageEvent && pageEvent->event ? std::make_shared<LayerEvent>(*pageEvent->event)
                                         : std::make_shared<LayerEvent>();
  e->UI = ui;
  return e;
}

class RandomFamily : public Family {
 public:
  explicit RandomFamily(Runtime& rt) : rt_(rt) {
    define("playRandom",
           [this](const Call& c) { playRandom(c.text(0), c.names(1), c.flag(2), c.event, c.ui); });
    define("playRandomAnimation",
           [this](const Call& c) { playRandomAnimation(c.text(0), c.names(1), c.event, c.ui); });
  }

  void playRandom(const std::string& name, const Names& events, bool random,
                  const BusEvent* pageEvent, PageUI* ui) {
    if (events.empty()) return;
    std::size_t pick = 0;
    if (random) {
      pick = static_cast<std::size_t>(rt_.engine.random().below(static_cast<int>(events.size())));
    } else {
      // A new name starts at 0, so its first call picks index 0. With 3 events the counter runs 1,
      // 2, 3 and then 4, which wraps to 1: indexes 0, 1, 2, 0. A list shorter than the counter
      // wraps in the same way.
      int& counter = rt_.app.randomAction[name];
      counter += 1;
      if (counter > static_cast<int>(events.size())) counter = 1;
      pick = static_cast<std::size_t>(counter - 1);
    }
    BusEvent e;
    e.name = events[pick];
    e.event = withUI(pageEvent, ui);
    e.UI = ui;
    rt_.engine.send(e);
  }

  void playRandomAnimation(const std::string& name, const Names& tweens, const BusEvent* pageEvent,
                           PageUI* ui) {
    // The pool is filled on the first call for a name; while that entry exists, later calls ignore
    // tweens and draw from what is left. After 3 tweens have played once each, a fourth call finds
    // the pool empty and sends nothing.
    auto [it, first] = rt_.app.randomAnim.try_emplace(name, tweens);
    Names& pool = it->second;
    if (pool.empty()) return;
    const auto pick =
        static_cast<std::size_t>(rt_.engine.random().below(static_cast<int>(pool.size())));
    BusEvent e;
    e.name = pool[pick];
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(pick));
    // The page UI travels in the layer event, where TweenRelayCommand looks when the bus event has
    // none; the phase "play" makes it play the layer.
    auto layerEvent = withUI(pageEvent, ui);
    layerEvent->phase = "play";
    e.event = layerEvent;
    rt_.engine.send(e);
  }

 private:
  Runtime& rt_;
};

}  // namespace

std::shared_ptr<Family> makeRandomFamily(Runtime& rt) {
  return std::make_shared<RandomFamily>(rt);
}

}  // namespace folio
