/*
 * Connects the engine's event bus to commands and mediators, both held by module path and made on
 * demand. Mapping a command puts a listener on the bus; when that event arrives, a new command is
 * made, run and dropped. A view's created event makes the mediator mapped to its class, and its
 * destroyed event removes it. Mappings must therefore be in place before the events that use them,
 * and bad input is reported by throwing FolioError.
 */
#include "folio/wirework.h"

#include "folio/errors.h"
#include "folio/runtime.h"

namespace folio {

// The listeners capture this and are registered under it, which lets the destructor take them off
// together. They cast without a check, so whoever dispatches these two names must pass a BusEvent.
Context::Context(Runtime& rt) : rt_(rt) {
  // init of the base: listen for views being made and destroyed.
  auto& bus = rt_.engine.bus();
  bus.addEventListener("onWireworkViewCreated", this, [this](engine::Event& e) {
    onWireworkViewCreated(static_cast<BusEvent&>(e));
    return false;
  });
  bus.addEventListener("onWireworkViewDestroyed", this, [this](engine::Event& e) {
    onWireworkViewDestroyed(static_cast<BusEvent&>(e));
    return false;
  });
}

// Two owner keys are in use: this for the view events and the address of commands_ for mapped
// commands. Both must be cleared, since the handlers capture this.
Context::~Context() {
  rt_.engine.bus().removeAllListeners(this);
  rt_.engine.bus().removeAllListeners(&commands_);  // the shared command handler
}

void Context::onWireworkViewCreated(BusEvent& e) {
  if (!e.target)
    throw FolioError(
        "ERROR: Wirework Context received a create event, but no view instance in the event "
        "object.");
  createMediator(*e.target);
}

void Context::onWireworkViewDestroyed(BusEvent& e) {
  if (!e.target)
    throw FolioError(
        "ERROR: Wirework Context received a destroyed event, but no view instance in the event "
        "object.");
  removeMediator(*e.target);
}

// An event whose name has no mapping is ignored. The command lives only until execute returns, so
// nothing may keep a pointer to it afterwards.
void Context::onHandleEvent(BusEvent& e) {
  auto it = commands_.find(e.name);
  if (it == commands_.end()) return;
  const std::string path = it->second;
  auto module = rt_.modules.require<CommandModule>(path);
  std::unique_ptr<Command> command = module && module->make ? module->make() : nullptr;
  if (!command) throw FolioError("Failed to find command: " + path);
  command->context = this;
  command->execute(e);
}

void Context::mapCommand(const std::string& eventName, const std::string& commandClass) {
  if (eventName.empty()) throw FolioError("eventName required.");
  if (commandClass.empty()) throw FolioError("commandClass required.");
  if (!rt_.modules.require<CommandModule>(commandClass))
    throw FolioError("Could not find commandClass");
  // A later mapping replaces the earlier class but is still counted: mapping one name twice leaves
  // one entry here and raises mappingsMade_ by 2.
  commands_[eventName] = commandClass;
  ++mappingsMade_;
  // One shared handler for every name; the bus calls it once even when mapped twice.
  rt_.engine.bus().addEventListener(eventName, &commands_, [this](engine::Event& ev) {
    onHandleEvent(static_cast<BusEvent&>(ev));
    return false;
  });
}

bool Context::mapMediator(const std::string& viewClass, const std::string& mediatorClass) {
  if (viewClass.empty()) throw FolioError("viewClass cannot be nil.");
  if (mediatorClass.empty()) throw FolioError("mediatorClass cannot be nil.");
  if (!rt_.modules.require(viewClass)) throw FolioError("Could not find viewClass");
  if (!rt_.modules.require<MediatorModule>(mediatorClass))
    throw FolioError("Could not find mediatorClass");
  // The key is the short name, so "a.Page" and "b.Page" share one entry and the later call wins.
  mediators_[getClassName(viewClass)] = mediatorClass;
  return true;
}

// Only the mapping goes; mediators already made stay in instances_. The result is true even when
// nothing was mapped.
bool Context::unmapMediator(const View* view) {
  if (!view) throw FolioError("viewClass cannot be nil.");
  if (!view->classType) throw FolioError("viewClass does not have a classType parameter.");
  mediators_.erase(getClassName(view->classType));
  return true;
}

bool Context::createMediator(View& view) {
  if (!view.classType) throw FolioError("viewInstance does not have a classType parameter.");
  const std::string shortName = getClassName(view.classType);
  // Tests whether the optional holds an index, so a mediator at index 0 counts as found.
  if (hasCreatedMediator(view))
    throw FolioError(
        "viewInstance already has an instantiated Mediator. Perhaps you meant to dispatch "
        "onWireworkViewDestroyed instead?");
  auto it = mediators_.find(shortName);
  if (it == mediators_.end())
    throw FolioError("There is no Mediator registered for this View class: " + shortName);
  auto module = rt_.modules.require<MediatorModule>(it->second);
  std::unique_ptr<Mediator> mediator = module && module->make ? module->make() : nullptr;
  if (!mediator)
    throw FolioError("There is no Mediator registered for this View class: " + shortName);
  // The view is set and the mediator stored before onRegister runs, so that hook can use
  // viewInstance and a lookup for this view already finds it.
  mediator->viewInstance = &view;
  instances_.push_back(std::move(mediator));
  instances_.back()->onRegister();
  return true;
}

bool Context::removeMediator(View& view) {
  for (auto it = instances_.begin(); it != instances_.end(); ++it) {
    if ((*it)->viewInstance == &view) {
      // Taken out of the list before onRemove, so the hook may change instances_ without upsetting
      // this loop, which returns straight after.
      std::unique_ptr<Mediator> m = std::move(*it);
      instances_.erase(it);
      m->onRemove();
      return true;
    }
  }
  return false;
}

std::optional<std::size_t> Context::hasCreatedMediator(const View& view) const {
  for (std::size_t i = 0; i < instances_.size(); ++i)
    if (instances_[i]->viewInstance == &view) return i;
  return std::nullopt;
}

// Gives the part after the last dot: "a.b.Page" becomes "Page", and a name without a dot comes
// back whole.
std::string Context::getClassName(const std::optional<std::string>& classType) {
  if (!classType) throw FolioError("You cannot pass a null classType");
  auto dot = classType->rfind('.');
  return dot == std::string::npos ? *classType : classType->substr(dot + 1);
}

// Stops listening but keeps the mappings and the live mediators, which last until the context
// itself is destroyed.
void Context::destroy() {
  rt_.engine.print(" ------- context:destroy ---------- ");
  auto& bus = rt_.engine.bus();
  for (const auto& [name, _] : commands_) bus.removeEventListener(name, &commands_);
  bus.removeEventListener("onWireworkViewCreated", this);
  bus.removeEventListener("onWireworkViewDestroyed", this);
}

}  // namespace folio
