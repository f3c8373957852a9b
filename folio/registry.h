// The registries of running tweens, fades and timers: several items may be held under one name.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace folio {

template <class T>
class Registry {
 public:
  void add(const std::string& name, T item) { items_.emplace_back(name, std::move(item)); }

  // The item stored last under the name that is still held.
  const T* find(const std::string& name) const {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
      if (it->first == name) return &it->second;
    return nullptr;
  }
  std::vector<T> all(const std::string& name) const {
    std::vector<T> out;
    for (const auto& [n, item] : items_)
      if (n == name) out.push_back(item);
    return out;
  }
  bool has(const std::string& name) const { return find(name) != nullptr; }

  // Drops the items for which `gone` says so (ended timers and fades).
  template <class Pred>
  void dropIf(Pred gone) {
    std::erase_if(items_, [&](const auto& entry) { return gone(entry.second); });
  }
  void removeName(const std::string& name) {
    std::erase_if(items_, [&](const auto& entry) { return entry.first == name; });
  }
  void remove(const T& item) {
    std::erase_if(items_, [&](const auto& entry) { return entry.second == item; });
  }

  // Acts on every item held, then leaves the registry empty.
  void cancelAll(const std::function<void(const std::string&, T&)>& act) {
    auto taken = std::move(items_);
    items_.clear();
    for (auto& [name, item] : taken) act(name, item);
  }

  const std::vector<std::pair<std::string, T>>& items() const { return items_; }
  bool empty() const { return items_.empty(); }
  std::size_t size() const { return items_.size(); }

 private:
  std::vector<std::pair<std::string, T>> items_;
};

}  // namespace folio
