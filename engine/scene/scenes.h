// Scenes: create, show, hide and destroy, and the effects between them.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/clock.h"
#include "engine/scene/display.h"
#include "engine/scene/event.h"

namespace engine {

class Scene;

// "create", "show", "hide" or "destroy"; show and hide come with the phase "will" or "did".
struct SceneEvent : Event {
  std::string phase;
  Scene* scene = nullptr;
  Scene* parent = nullptr;  // set when the scene is an overlay above another (never here)
};

// A scene object lives as long as its manager; its view exists from create to destroy.
class Scene : public EventTarget {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  const GroupHandle& view() const { return view_; }
  bool created() const { return view_ != nullptr; }

 private:
  friend class SceneManager;
  std::string name_;
  GroupHandle view_;
};

class SceneManager {
 public:
  SceneManager(Group& stage, const Micros* clock);

  static const std::vector<std::string>& effects();

  // Makes the scene object of that name (once; a second call gives the same object).
  Scene& newScene(const std::string& name);
  Scene* find(const std::string& name);

  // Enters a scene: it is created when it has no view; the shown one starts to hide.
  // An empty effect or a time of 0 changes at once: create and hide (will) and show (will) now,
  // hide (did) and show (did) on the next frame.
  void gotoScene(const std::string& name, const std::string& effect = "", double timeMs = 0);
  // Destroys a scene's view, keeping the scene object.
  void removeScene(const std::string& name);
  std::optional<std::string> previous() const;
  std::optional<std::string> current() const;
  bool changing() const { return pending_.has_value(); }
  // A change without an effect, begun this frame: it ends on the next one.
  bool endsNextFrame() const { return pending_ && pending_->duration <= 0; }

  // The frame's scene step.
  void update(Micros now);

  // Scene views go below this child of the stage (the overlays), never above it.
  void keepBelow(const DisplayObject* topLayer) { topLayer_ = topLayer; }

  // Called for every scene event delivered (for traces); and for errors of listeners.
  std::function<void(const Scene&, const std::string& phase)> onEvent;
  std::function<void(const std::string& name, const std::string& effect, double timeMs)> onEnter;
  std::function<void(const std::exception&)> onError;

 private:
  struct Change {
    Scene* to = nullptr;
    Scene* from = nullptr;
    std::string effect;
    Micros startedAt = 0;
    Micros duration = 0;
    bool armed = false;  // false until the frame after the change started
  };
  void deliver(Scene& s, const std::string& name, const std::string& phase);
  void finish();
  void drawEffect(double k);
  void resetView(Scene* s);
  void putOnStage(const GroupHandle& view);

  Group& stage_;
  const DisplayObject* topLayer_ = nullptr;
  const Micros* clock_;
  std::map<std::string, std::unique_ptr<Scene>> scenes_;
  Scene* current_ = nullptr;
  std::optional<std::string> previous_;
  std::optional<Change> pending_;
};

}  // namespace engine
