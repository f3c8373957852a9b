// The event framework: views announce themselves and get mediators; bus events run commands.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/display.h"
#include "engine/scene/event.h"
#include "engine/scene/scenes.h"
#include "folio/modules.h"

namespace folio {

class Runtime;
class PageUI;
class Context;

// Anything that can have a mediator: a page scene or the application view.
struct View {
  std::optional<std::string> classType;
  virtual ~View() = default;
};

// The tap that a button passes on, with the page UI the listener put into it.
struct TapInfo {
  double x = 0, y = 0;
  int numTaps = 1;
  PageUI* UI = nullptr;
};

// What a layer raises on its page scene.
struct LayerEvent : engine::Event {
  std::optional<TapInfo> tap;  // buttons
  engine::WeakDisplay layer;   // widget keys: the key
  std::string phase;           // tween relays: "didShow", "dispose", "play"
  PageUI* UI = nullptr;        // put in by commands that pass the event on
};

// A record on the global bus: view events, page events, start-up events.
struct BusEvent : engine::Event {
  View* target = nullptr;                      // view events
  std::shared_ptr<const LayerEvent> event;     // page events: the layer event as raised
  PageUI* UI = nullptr;                        // page events
  std::string init;                            // start-up events: "init"
  std::optional<bool> bookmark;                // "app.bookmark"
  std::string url;                             // "onTrigger"
  const engine::SceneEvent* notice = nullptr;  // ".hide"
};

class Command {
 public:
  Context* context = nullptr;
  virtual ~Command() = default;
  virtual void execute(BusEvent&) {}
};

class Mediator {
 public:
  View* viewInstance = nullptr;
  virtual ~Mediator() = default;
  virtual void onRegister() {}
  virtual void onRemove() {}
  void destroy() { viewInstance = nullptr; }
};

// A command module's `new`: a fresh command per event (nullptr is "Failed to find command").
struct CommandModule : Module {
  std::function<std::unique_ptr<Command>()> make;
};

struct MediatorModule : Module {
  std::function<std::unique_ptr<Mediator>()> make;
};

class Context {
 public:
  explicit Context(Runtime& rt);
  virtual ~Context();
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  // Installed by the page contexts and the application context.
  std::function<void()> init;
  std::function<void(const std::string&)> addInitializer;

  void onWireworkViewCreated(BusEvent& e);
  void onWireworkViewDestroyed(BusEvent& e);
  void onHandleEvent(BusEvent& e);
  void mapCommand(const std::string& eventName, const std::string& commandClass);
  bool mapMediator(const std::string& viewClass, const std::string& mediatorClass);
  bool unmapMediator(const View* view);
  bool createMediator(View& view);
  bool removeMediator(View& view);
  std::optional<std::size_t> hasCreatedMediator(const View& view) const;
  static std::string getClassName(const std::optional<std::string>& classType);
  void destroy();

  const std::map<std::string, std::string>& commands() const { return commands_; }
  const std::map<std::string, std::string>& mediators() const { return mediators_; }
  const std::vector<std::unique_ptr<Mediator>>& mediatorInstances() const { return instances_; }
  // Mappings made, counting a name mapped again.
  std::size_t mappingsMade() const { return mappingsMade_; }
  Runtime& runtime() { return rt_; }

 protected:
  Runtime& rt_;

 private:
  std::map<std::string, std::string> commands_;
  std::map<std::string, std::string> mediators_;
  std::vector<std::unique_ptr<Mediator>> instances_;
  std::size_t mappingsMade_ = 0;
};

}  // namespace folio
