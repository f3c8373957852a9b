/*
 * Stores the language, then reloads if asked; a call made while reloading_ is set only clears it,
 * which keeps one reload from starting another.
 */
#include "folio/actions/language_family.h"

#include "folio/extlib/reload_scenes.h"
#include "folio/runtime.h"

namespace folio {

void LanguageFamily::setLanguage(const std::string& code, bool reload) {
  rt_.app.lang = code;
  if (reload && !reloading_) {
    reloading_ = true;
    enterReloadScene(rt_);
    return;
  }
  reloading_ = false;
}

}  // namespace folio
