// `components/folio/vars`: the variables the book keeps in its documents folder
// (`plkVars.json`, a list of records with a name and a value).
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "folio/modules.h"

namespace folio {

class Runtime;

// The variables file with no variable in it.
inline constexpr const char* kEmptyVars = "{{}}";

class Vars : public Module {
 public:
  explicit Vars(Runtime& rt);
  std::optional<nlohmann::json> plkVarCheck(const std::string& name);
  void saveFolioVars(const std::string& name, const nlohmann::json& value);
  void zeroesFolioVars();
  const std::optional<nlohmann::json>& cache() const { return cache_; }

 private:
  void reload();
  Runtime& rt_;
  std::optional<nlohmann::json> cache_;
};

}  // namespace folio
