/*
 * Builds a fixed table of names and JSON values from a list or a map. The constructor sends every
 * entry through define, which refuses repeats; after that the table can only be read.
 */
#include "folio/extlib/enumeration.h"

#include <cstdlib>

namespace folio {

namespace {

std::string quoted(const std::string& name) {
  return "\"" + name + "\"";
}

// A key such as "0" or "2" is a position of a list.
bool isPosition(const std::string& key, double& value) {
  // Needed because strtod stops at once on an empty key, which would then pass the test below as a
  // number.
  if (key.empty()) return false;
  char* end = nullptr;
  value = std::strtod(key.c_str(), &end);
  return end == key.c_str() + key.size();
}

// A value that is not a string becomes a name through its JSON text, so 7 gives "7".
std::string nameOf(const nlohmann::json& v) {
  return v.is_string() ? v.get<std::string>() : v.dump();
}

}  // namespace

Enumeration::Enumeration(const nlohmann::json& listOrMap) {
  if (listOrMap.is_array()) {
    for (std::size_t i = 0; i < listOrMap.size(); ++i) define(nameOf(listOrMap[i]), i);
  } else if (listOrMap.is_object()) {
    // For example {"a": 5, "0": "b"} gives a = 5 and b = 0.
    for (auto it = listOrMap.begin(); it != listOrMap.end(); ++it) {
      double position = 0;
      if (isPosition(it.key(), position))
        define(nameOf(it.value()), position);
      else
        define(it.key(), it.value());
    }
  }
}

void Enumeration::define(const std::string& name, nlohmann::json value) {
  // "len" is reserved because get answers it with the count before looking at the names.
  if (name == "len" || names_.count(name)) throw EnumError(quoted(name) + " can not be set.");
  names_.emplace(name, std::move(value));
}

nlohmann::json Enumeration::get(const std::string& name) const {
  if (name == "len") return len();
  auto it = names_.find(name);
  if (it == names_.end()) throw EnumError(quoted(name) + " is undefined enumerator.");
  return it->second;
}

void Enumeration::set(const std::string&, const nlohmann::json&) const {
  throw EnumError("Enum is read-only.");
}

}  // namespace folio
