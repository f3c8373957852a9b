/*
 * Holds the parts of a run that other code shares: the mapping between page numbers and scene
 * names, the documents-folder files, and the variables list kept there as JSON. Document paths are
 * built from the application's folder and name, so they mean something only after the start
 * routine has set both. An empty path stands for no folder, and ensureFile returns at once on it.
 * Variable look-ups go from varsPath through readVars to findVar.
 */
#include "folio/runtime.h"

#include "engine/assets/resource_path.h"
#include "engine/base/format.h"
#include "engine/base/system.h"
#include "folio/startup.h"

namespace folio {

std::string pageName(int page) {
  return "page0" + std::to_string(page);
}

std::string sceneClass(int page) {
  return "views." + pageName(page) + "Scene";
}

std::optional<int> pageOfScene(const std::string& sceneName) {
  const std::string prefix = "views.page0", suffix = "Scene";
  // The length test leaves at least one character for the number and keeps the subtraction for the
  // suffix below from wrapping.
  if (sceneName.rfind(prefix, 0) != 0 || sceneName.size() <= prefix.size() + suffix.size())
    return std::nullopt;
  if (sceneName.compare(sceneName.size() - suffix.size(), suffix.size(), suffix) != 0)
    return std::nullopt;
  const std::string digits =
      sceneName.substr(prefix.size(), sceneName.size() - prefix.size() - suffix.size());
  // Two digits at most also keep stoi within range. "views.page025Scene" leaves "25" and gives 25;
  // "views.page099Scene" gives 99, as the book's page count is not looked at here.
  if (digits.empty() || digits.size() > 2) return std::nullopt;
  for (char c : digits)
    if (c < '0' || c > '9') return std::nullopt;
  return std::stoi(digits);
}

// A run is never without the framework's own modules: defining them here is the one call from
// the runtime up into start-up.
Runtime::Runtime(engine::Engine& e) : engine(e), app(e) {
  defineFrameworkModules(*this);
}

Runtime::~Runtime() = default;

std::optional<std::string> readDocument(const std::string& path) {
  return engine::readTextFile(path, 1 << 20, /*followLinks=*/false);
}

std::optional<nlohmann::json> findVar(const std::optional<nlohmann::json>& list,
                                      const std::string& name) {
  if (!list || !list->is_array()) return std::nullopt;
  for (const auto& rec : *list) {
    // The first record of the name decides: if it has no value the search ends with nullopt, even
    // when a later record has one.
    if (rec.is_object() && rec.contains("name") && rec["name"] == name)
      return rec.contains("value") ? std::optional<nlohmann::json>(rec["value"]) : std::nullopt;
  }
  return std::nullopt;
}

void ensureFile(Runtime& rt, const std::string& path, const std::string& content) {
  if (path.empty() || engine::nameTaken(path)) return;
  // A file that another program made meanwhile is there as wanted.
  if (const auto made = engine::createFile(path, content); !made && !engine::nameTaken(path))
    rt.engine.print("could not create " + engine::shownName(path) + ": " + made.failure);
}

void Runtime::writeDocument(const std::string& path, const std::string& content) {
  const engine::WriteResult written = engine::writeFile(path, content, engine::WriteTo::ownFile);
  if (!written) engine.print("could not write " + engine::shownName(path) + ": " + written.failure);
}

std::optional<nlohmann::json> Runtime::plkVarCheck(const std::string& name) {
  // Read afresh on each call, so a changed file is noticed; a failed read also replaces the list
  // held before with nullopt.
  plkVar = readVars();
  return findVar(plkVar, name);
}

std::string Runtime::varsPath() const {
  return documentsPath(app.appName + "plkVars.json");
}

std::optional<nlohmann::json> Runtime::readVars() const {
  auto text = readDocument(varsPath());
  return text ? engine::parseJson(*text) : std::nullopt;
}

std::optional<int> Runtime::shownPageNumber() const {
  auto current = engine.scenes().current();
  if (!current) return std::nullopt;
  return pageOfScene(*current);
}

std::string Runtime::documentsPath(const std::string& file) const {
  if (app.DocumentsDir.empty()) return {};  // nowhere to keep it: not the working folder
  return app.DocumentsDir + "/" + file;
}

std::string Runtime::resourcePath(const std::string& path) const {
  return engine::resourcePath(app.systemDir, engine.system().folders().placeholders, path);
}

}  // namespace folio
