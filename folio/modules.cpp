/*
 * Keeps factories and made modules in two maps, both keyed by the normalized path, so either
 * spelling finds the same entry.
 */
#include "folio/modules.h"

#include <algorithm>

namespace folio {

std::string Modules::normalize(const std::string& path) {
  std::string p = path;
  std::replace(p.begin(), p.end(), '.', '/');
  return p;
}

void Modules::define(const std::string& path, Factory factory) {
  // Defining a path again replaces its factory, but a module already loaded stays, as require
  // looks there first.
  factories_[normalize(path)] = std::move(factory);
}

bool Modules::defined(const std::string& path) const {
  return factories_.count(normalize(path)) != 0;
}

bool Modules::loaded(const std::string& path) const {
  return loaded_.count(normalize(path)) != 0;
}

std::shared_ptr<Module> Modules::require(const std::string& path) {
  const std::string key = normalize(path);
  if (auto it = loaded_.find(key); it != loaded_.end()) return it->second;
  auto f = factories_.find(key);
  if (f == factories_.end()) return nullptr;
  auto made = f->second();
  // A failed make is not remembered, so the next require runs the factory again.
  if (!made) return nullptr;
  loaded_[key] = made;
  return made;
}

}  // namespace folio
