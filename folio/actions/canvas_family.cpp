// Canvas: the brush of a canvas, erasing, and undo and redo over one list of undone lines that
// all canvases share.
#include "folio/actions/family_makers.h"
#include "folio/runtime.h"

namespace folio {

namespace {

class CanvasFamily : public Family {
 public:
  explicit CanvasFamily(Runtime& rt) {
    define("brushSize", [](const Call& c) {
      if (auto* canvas = canvasOf(c)) {
        canvas->brushSize = c.number(1);
        canvas->brushAlpha = c.number(2);
      }
    });
    define("brushColor", [](const Call& c) {
      if (auto* canvas = canvasOf(c)) {
        canvas->cR = c.number(1);
        canvas->cG = c.number(2);
        canvas->cB = c.number(3);
      }
    });
    define("eraseCanvas", [&rt](const Call& c) {
      auto* canvas = canvasOf(c);
      if (!canvas) return;
      rt.app.reloadCanvas = 0;
      for (auto& line : canvas->lineTable)
        if (line) line->removeSelf();
      canvas->lineTable.clear();
    });
    define("undo", [this](const Call& c) {
      auto* canvas = canvasOf(c);
      if (!canvas || canvas->lineTable.empty()) return;
      auto line = canvas->lineTable.back();
      canvas->lineTable.pop_back();
      undone.push_back(line);
      if (line) line->isVisible = false;
    });
    define("redo", [this](const Call& c) {
      auto* canvas = canvasOf(c);
      if (!canvas || undone.empty()) return;
      auto line = undone.back().lock();
      undone.pop_back();
      if (!line) return;  // its page is gone, and the line with it
      canvas->lineTable.push_back(line);
      line->isVisible = true;
    });
  }

  // Made with the family, before any undo or redo. A line belongs to its canvas's page, so the
  // list does not keep it.
  std::vector<engine::WeakDisplay> undone;

 private:
  static engine::Canvas* canvasOf(const Call& c) {
    return dynamic_cast<engine::Canvas*>(c.object(0).get());
  }
};

}  // namespace

std::shared_ptr<Family> makeCanvasFamily(Runtime& rt) {
  return std::make_shared<CanvasFamily>(rt);
}

}  // namespace folio
