/*
 * Keeps named values as a JSON list in one file, with the last read held in cache_. Lookups reread
 * the file first; a save rebuilds the list from cache_, writes it whole and reloads.
 */
#include "folio/vars.h"

#include "folio/runtime.h"

namespace folio {

Vars::Vars(Runtime& rt) : rt_(rt) {
  ensureFile(rt_, rt_.varsPath(), kEmptyVars);
  reload();
}

void Vars::reload() {
  cache_ = rt_.readVars();
}

std::optional<nlohmann::json> Vars::plkVarCheck(const std::string& name) {
  reload();
  return findVar(cache_, name);
}

void Vars::saveFolioVars(const std::string& name, const nlohmann::json& value) {
  const std::string path = rt_.varsPath();
  auto text = readDocument(path);
  if (!text) {
    // Only a missing file is reset: one that is there but cannot be read is kept.
    ensureFile(rt_, path, kEmptyVars);
    reload();
    return;
  }
  // With no newline, find gives npos and substr takes the whole text. The empty marker is not
  // valid JSON, so it is matched as text.
  const std::string firstLine = text->substr(0, text->find('\n'));
  nlohmann::json list = nlohmann::json::array();
  if (firstLine == kEmptyVars || text->empty()) {
    list.push_back({{"name", name}, {"value", value}});
  } else {
    bool found = false;
    if (cache_ && cache_->is_array()) {
      // rec is a copy, so cache_ stays as read until the reload below. Records sharing the name
      // all get the new value.
      for (auto rec : *cache_) {
        if (rec.is_object() && rec.contains("name") && rec["name"] == name) {
          rec["value"] = value;
          found = true;
        }
        list.push_back(rec);
      }
    }
    if (!found) list.push_back({{"name", name}, {"value", value}});
  }
  // The replace handler substitutes invalid UTF-8 in a string, where the default would throw.
  rt_.writeDocument(path, list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  reload();
}

void Vars::zeroesFolioVars() {
  const std::string path = rt_.varsPath();
  if (path.empty()) return;
  rt_.writeDocument(path, kEmptyVars);
}

}  // namespace folio
