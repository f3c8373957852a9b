// Image: position, scales, flips and rotation of a display object, each when given.
#include "folio/actions/family_makers.h"
#include "folio/runtime.h"

namespace folio {

namespace {

class ImageFamily : public Family {
 public:
  explicit ImageFamily(Runtime& rt) {
    define("editImage", [&rt](const Call& c) {
      auto obj = c.object(0);
      if (!obj) return;
      // Each value that is given (and not false) is applied; 0 is a value.
      auto [x, y] = rt.app.ultimatePosition(c.number(1), c.number(2));
      if (c.present(1)) obj->x = x;
      if (c.present(2)) obj->y = y;
      if (c.present(3)) obj->xScale = c.number(3);
      if (c.present(4)) obj->yScale = c.number(4);
      if (c.present(5)) obj->xScale = -obj->xScale;
      if (c.present(6)) obj->yScale = -obj->yScale;
      if (c.present(7)) obj->rotation = c.number(7);
    });
  }
};

}  // namespace

std::shared_ptr<Family> makeImageFamily(Runtime& rt) {
  return std::make_shared<ImageFamily>(rt);
}

}  // namespace folio
