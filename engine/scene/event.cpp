/*
 * Keeps listeners in one list in the order added and calls the matching ones for an event. Each
 * entry shares a flag with the copies a dispatch works on; removal clears the flag before erasing
 * the entry, so a dispatch already running skips that listener.
 */
#include "engine/scene/event.h"

#include <algorithm>

namespace engine {

void EventTarget::addEventListener(const std::string& name, const void* key, Listener fn) {
  // The first function stays for a repeated pair; the new one is discarded.
  if (hasEventListener(name, key)) return;
  entries_.push_back(Entry{name, key, std::move(fn), std::make_shared<bool>(true)});
}

void EventTarget::removeEventListener(const std::string& name, const void* key) {
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const Entry& e) { return e.name == name && e.key == key; });
  if (it == entries_.end()) return;
  *it->alive = false;
  entries_.erase(it);
}

void EventTarget::removeAllListeners(const void* key) {
  // Flags first: once the entries are erased, nothing here leads to them.
  for (auto& e : entries_)
    if (e.key == key) *e.alive = false;
  std::erase_if(entries_, [&](const Entry& e) { return e.key == key; });
}

bool EventTarget::hasEventListener(const std::string& name) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.name == name; });
}

bool EventTarget::hasEventListener(const std::string& name, const void* key) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.name == name && e.key == key; });
}

bool EventTarget::dispatchEvent(Event& event) {
  // Snapshot so listeners may add or remove listeners while we iterate.
  std::vector<std::pair<Listener, std::shared_ptr<bool>>> snapshot;
  for (const auto& e : entries_)
    if (e.name == event.name) snapshot.emplace_back(e.fn, e.alive);
  bool handled = false;
  for (auto& [fn, alive] : snapshot) {
    if (!*alive) continue;
    // A true result does not stop the loop; later listeners still get the event.
    if (fn(event)) handled = true;
  }
  return handled;
}

}  // namespace engine
