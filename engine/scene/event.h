// Named events and listeners: the global bus and every per-object listener list share this.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Base of every event; senders derive their own records from it.
struct Event {
  std::string name;
  Event() = default;
  explicit Event(std::string n) : name(std::move(n)) {}
  Event(const Event&) = default;
  Event& operator=(const Event&) = default;
  virtual ~Event() = default;
};

// Returns true when the listener handled the event (taps and keys stop travelling then).
using Listener = std::function<bool(Event&)>;

// A listener is identified by (name, key): registering the same pair twice keeps one entry.
// Dispatch is synchronous and nested dispatch is allowed. Listeners are called in the order in
// which they were added; one removed during a dispatch is not called after its removal, one
// added during a dispatch is first called by the next dispatch.
class EventTarget {
 public:
  EventTarget() = default;
  EventTarget(const EventTarget&) = delete;
  EventTarget& operator=(const EventTarget&) = delete;
  virtual ~EventTarget() = default;

  void addEventListener(const std::string& name, const void* key, Listener fn);
  void removeEventListener(const std::string& name, const void* key);
  void removeAllListeners(const void* key);
  bool hasEventListener(const std::string& name) const;
  bool hasEventListener(const std::string& name, const void* key) const;

  // Calls every listener of event.name; true if any of them reported it handled.
  bool dispatchEvent(Event& event);

 private:
  struct Entry {
    std::string name;
    const void* key;
    Listener fn;
    std::shared_ptr<bool> alive;
  };
  std::vector<Entry> entries_;
};

}  // namespace engine
