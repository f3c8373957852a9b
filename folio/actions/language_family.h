// The Lang family (`languageAction`): the reading language, and a reload of the page in it.
#pragma once

#include <string>

#include "folio/modules.h"

namespace folio {

class Runtime;

class LanguageFamily : public Module {
 public:
  explicit LanguageFamily(Runtime& rt) : rt_(rt) {}
  // With `reload`, re-enters the page through the reload scene, unless this call comes while
  // the last one's reload is under way.
  void setLanguage(const std::string& code, bool reload);
  bool reloading() const { return reloading_; }

 private:
  Runtime& rt_;
  bool reloading_ = false;  // for the run
};

}  // namespace folio
