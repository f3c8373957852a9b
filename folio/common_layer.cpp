/*
 * Does the work common to all pages when one is shown or hidden. The auto-play timer started on
 * show sits in the application's registry, so the cancel on hide also stops a page turn still
 * waiting.
 */
#include "folio/common_layer.h"

#include <string>

#include "folio/runtime.h"

namespace folio {

void CommonLayer::didShow(PageUI& ui) {
  auto& scenes = rt_.engine.scenes();
  if (auto previous = scenes.previous()) scenes.removeScene(*previous);

  Application& app = rt_.app;
  if (const std::string path = rt_.documentsPath(app.appName + "book.txt");
      app.kBookmarkNumber() == 1 && !path.empty())
    rt_.writeDocument(path, std::to_string(ui.curPage) + "\n1");

  if (app.kAutoPlay > 0) {
    // Both values are in milliseconds here and the longer wins: a setting of 3 seconds with 4500
    // from the page's audio waits 4500.
    const double delay = std::max(ui.allAudios.kAutoPlay, app.kAutoPlay * 1000);
    const int cur = ui.curPage, last = ui.numPages;
    Runtime* rt = &rt_;
    app.startTimer("timer_AP", delay, [rt, cur, last] {
      if (cur >= last) return;
      const int target = rt->app.kBidi ? cur - 1 : cur + 1;
      // Backwards from page 1 would name a page 0: there is none, so it stays.
      if (target < 1) return;
      // Any scene already held for the target is removed before it is entered.
      rt->engine.scenes().removeScene(sceneClass(target));
      rt->engine.scenes().gotoScene(sceneClass(target), rt->app.kBidi ? "fromLeft" : "fromRight");
    });
  }
}

void CommonLayer::toDispose(PageUI&) {
  rt_.app.cancelAllTimers();
}

}  // namespace folio
