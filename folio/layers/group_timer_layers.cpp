// Group layers gather objects of earlier layers, lift them to the group's place in the drawing
// order, and stand at the centre of their box so that nothing moves on screen.
#include "folio/layers/kinds.h"
#include "folio/layers/layers.h"
#include "folio/runtime.h"
#include "folio/wirework.h"

namespace folio {

namespace {

class GroupLayerModule : public LayerModule {
 public:
  GroupLayerModule(Runtime& rt, std::string name, GroupLayer d)
      : rt_(rt), name_(std::move(name)), data_(std::move(d)) {}

  void localPos(PageUI& ui) override {
    auto group = rt_.engine.newGroup();
    group->name = name_;
    group->anchorChildren = true;
    ui.layer[name_] = group;
    // Members go in by their listed order, which is their drawing order within the group.
    for (const auto& member : data_.members)
      if (auto obj = ui.object(member)) group->insert(obj);  // an absent member is skipped
    // A tween layer reads these fields: it resets the scale when built and, with restore, puts the
    // alpha back on completion.
    group->setField("oldAlpha", 1);
    group->setField("oriXs", 1);
    group->setField("oriYs", 1);
    if (auto view = ui.view()) view->insert(group);
    // Measured only after the members are in, since the box depends on them: left 100 and width 50
    // put x at 125.
    const engine::Box box = group->childrenBox();
    group->x = box.left + box.width() / 2;
    group->y = box.top + box.height() / 2;
    // The position is derived from the box just above, so the start fields for it can only be
    // written now.
    group->setField("oriX", group->x);
    group->setField("oriY", group->y);
  }

 private:
  Runtime& rt_;
  std::string name_;
  GroupLayer data_;
};

class TimerLayerModule : public LayerModule {
 public:
  TimerLayerModule(Runtime& rt, std::string name, TimerLayer d)
      : rt_(rt), name_(std::move(name)), data_(std::move(d)) {}

  void didShow(PageUI& ui) override {
    // The callback holds the page by raw pointer, so the PageUI must still exist when the timer
    // fires. The event name is copied, so the callback does not depend on this module.
    PageUI* page = &ui;
    const std::string event = data_.event;
    rt_.app.startTimer(name_, data_.delayMs, [page, event] {
      LayerEvent ev;
      ev.name = event;
      // Without a scene at that moment the event is dropped, not kept for later.
      if (page->scene) page->scene->dispatchEvent(ev);
    });
  }

 private:
  Runtime& rt_;
  std::string name_;
  TimerLayer data_;
};

}  // namespace

std::shared_ptr<LayerModule> makeGroupLayer(Runtime& rt, const std::string& name,
                                            const GroupLayer& d) {
  return std::make_shared<GroupLayerModule>(rt, name, d);
}

std::shared_ptr<LayerModule> makeTimerLayer(Runtime& rt, const std::string& name,
                                            const TimerLayer& d) {
  return std::make_shared<TimerLayerModule>(rt, name, d);
}

}  // namespace folio
