// Countdown: a function called at once and then once a second, seconds + 1 times.
#include "folio/actions/family_makers.h"
#include "folio/page_ui.h"
#include "folio/runtime.h"

namespace folio {

namespace {

class CountdownFamily : public Family {
 public:
  explicit CountdownFamily(Runtime& rt) {
    define("playCountDown", [&rt](const Call& c) {
      const std::string name = c.text(0);
      const double seconds = c.number(1);
      Callback fn = c.callback(2);
      if (c.ui) c.ui->layerValues[name + "Seconds"] = seconds;
      if (fn) fn();
      for (auto& t : rt.app.timerStash.all(name)) {
        if (!t || !t->active()) continue;
        t->cancel();
        rt.engine.traceLine("timer cancel " + name);
      }
      rt.app.timerStash.removeName(name);
      // The engine's timers take 0 times for without end: a countdown below 0 seconds has none.
      const int times = static_cast<int>(seconds) + 1;
      if (times < 1) return;
      rt.app.startTimer(
          name, 1000,
          [fn] {
            if (fn) fn();
          },
          times);
    });
  }
};

}  // namespace

std::shared_ptr<Family> makeCountdownFamily(Runtime& rt) {
  return std::make_shared<CountdownFamily>(rt);
}

}  // namespace folio
