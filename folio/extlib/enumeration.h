// `enum`: read-only names with values, made from a list (positions from 0) or a map.
#pragma once

#include <map>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "folio/modules.h"

namespace folio {

// The errors an enumeration raises, worded as the module words them.
struct EnumError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Enumeration {
 public:
  // A list gives each name its position; a map each key its value, where a key that reads as
  // a number is a position and its value the name. A name set twice throws.
  explicit Enumeration(const nlohmann::json& listOrMap);

  // The value of a name, "len" giving the count; a name not held throws.
  nlohmann::json get(const std::string& name) const;
  // Every write throws: the enumeration is read-only.
  [[noreturn]] void set(const std::string& name, const nlohmann::json& value) const;
  // The number of names ("len", which every enumeration has, not counted).
  std::size_t len() const { return names_.size(); }

 private:
  void define(const std::string& name, nlohmann::json value);
  std::map<std::string, nlohmann::json> names_;
};

// The module "extlib/enum": `new` makes an enumeration.
struct EnumModule : Module {
  Enumeration make(const nlohmann::json& listOrMap) const { return Enumeration(listOrMap); }
};

}  // namespace folio
