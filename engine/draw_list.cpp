/*
 * Flattens the display tree into a flat list of items in drawing order. walk() goes depth first,
 * carrying the transform and alpha product from parent to child, so each item stands alone and
 * later items paint over earlier ones. drawList() then drops what cannot be seen.
 */
#include "engine/draw_list.h"

#include <algorithm>

#include "engine/content.h"

namespace engine {

namespace {

void addPicture(std::vector<DrawItem>& out, const Affine& t, double alpha, double w, double h,
                const PictureHandle& pic, double sx, double sy, double sw, double sh) {
  // A missing or zero-sized picture adds no item, so the items added here have pixels to sample.
  if (!pic || pic->width <= 0 || pic->height <= 0) return;
  DrawItem item;
  item.toContent = t;
  item.width = w;
  item.height = h;
  item.picture = pic;
  item.srcX = sx;
  item.srcY = sy;
  item.srcW = sw;
  item.srcH = sh;
  item.alpha = alpha;
  out.push_back(std::move(item));
}

void addWhole(std::vector<DrawItem>& out, const Affine& t, double alpha, double w, double h,
              const PictureHandle& pic) {
  if (pic) addPicture(out, t, alpha, w, h, pic, 0, 0, pic->width, pic->height);
}

// `alpha` is the product of the raw alphas above, as DisplayObject::shownAlpha takes it.
void walk(const DisplayObject& o, const Affine& parent, double parentAlpha,
          std::vector<DrawItem>& out) {
  if (!o.isVisible) return;
  const double product = parentAlpha * o.alpha;
  // Only an exact zero ends the branch. A negative product goes on, since a negative alpha further
  // down can turn it positive: -1 times -0.5 is 0.5.
  if (product == 0) return;
  const Affine t = parent * o.localTransform();
  // Clamped for this object's own item only; children get the raw product. A group at 2 holding an
  // image at 0.5 shows it at 1, where clamping on the way down would give 0.5.
  const double shown = std::clamp(product, 0.0, 1.0);
  switch (o.kind()) {
    case DisplayObject::Kind::Group:
      for (const auto& c : static_cast<const Group&>(o).children()) walk(*c, t, product, out);
      break;
    case DisplayObject::Kind::Image: {
      const auto& img = static_cast<const Image&>(o);
      addWhole(out, t, shown, img.width(), img.height(), img.picture());
      break;
    }
    case DisplayObject::Kind::Widget: {
      const auto& w = static_cast<const Widget&>(o);
      addWhole(out, t, shown, w.width(), w.height(), w.shownPicture());
      break;
    }
    case DisplayObject::Kind::Sprite: {
      const auto& s = static_cast<const Sprite&>(o);
      if (!s.sheet() || !s.sheet()->picture) break;
      const ImageSheet& sheet = *s.sheet();
      const Picture& pic = *sheet.picture;
      // Frame rectangles are in the sheet's own units; the file may hold more pixels.
      // The picture may be kept smaller than its file.
      const double kx =
          double(pic.width) / (sheet.sheetWidth > 0 ? sheet.sheetWidth : pic.fileWidth());
      // With a sheet 100 units high kept as 200 pixels, ky is 2, so a frame at y 10 is read from
      // pixel row 20.
      const double ky =
          double(pic.height) / (sheet.sheetHeight > 0 ? sheet.sheetHeight : pic.fileHeight());
      const FrameRect& f = s.currentRect();
      addPicture(out, t, shown, s.width(), s.height(), sheet.picture, f.x * kx, f.y * ky,
                 f.width * kx, f.height * ky);
      break;
    }
    case DisplayObject::Kind::Rect: {
      const auto& r = static_cast<const Rect&>(o);
      // The fill's alpha is folded into the item's: shown at 0.5 with a fill alpha of 0.5 gives
      // 0.25.
      const double a = shown * std::clamp(r.fill.a, 0.0, 1.0);
      if (a <= 0) break;
      DrawItem item;
      item.toContent = t;
      item.width = r.width();
      item.height = r.height();
      item.color = r.fill;
      item.alpha = a;
      out.push_back(std::move(item));
      break;
    }
  }
}

}  // namespace

std::vector<DrawItem> drawList(const Group& stage) {
  std::vector<DrawItem> out;
  walk(stage, Affine{}, 1.0, out);
  // Pictures under a negative product were added with alpha clamped to 0; they go here.
  std::erase_if(out, [](const DrawItem& i) { return i.alpha <= 0; });
  return out;
}

Affine contentToOutput(int width, int height) {
  return Affine::scale(width / kContentWidth, height / kContentHeight);
}

}  // namespace engine
