// `page_common`: first on every page. Shown: removes the previous scene (and would bookmark and
// start auto-play while those are on). Hiding: cancels every timer of the application.
#pragma once

#include "folio/page_ui.h"

namespace folio {

class Runtime;

class CommonLayer : public LayerModule {
 public:
  explicit CommonLayer(Runtime& rt) : rt_(rt) {}
  void didShow(PageUI& ui) override;
  void toDispose(PageUI& ui) override;

 private:
  Runtime& rt_;
};

}  // namespace folio
