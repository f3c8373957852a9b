#include "engine/draw/draw_list.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/content.h"
#include "engine/scene/emitter.h"
#include "engine/scene/text.h"
#include "engine/scene/video.h"

namespace engine {

namespace {

using Clip = std::optional<Box>;

Box intersect(const Box& a, const Box& b) {
  Box r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
        std::min(a.bottom, b.bottom)};
  r.right = std::max(r.right, r.left);
  r.bottom = std::max(r.bottom, r.top);
  return r;
}

void addPicture(std::vector<DrawItem>& out, const Affine& t, double alpha, const Color& tint,
                double w, double h, const PictureHandle& pic, double sx, double sy, double sw,
                double sh, const Clip& clip) {
  if (!pic || pic->width <= 0 || pic->height <= 0) return;
  DrawItem item;
  item.clip = clip;
  item.toContent = t;
  item.width = w;
  item.height = h;
  item.picture = pic;
  item.srcX = sx;
  item.srcY = sy;
  item.srcW = sw;
  item.srcH = sh;
  item.alpha = alpha;
  item.tint = tint;
  out.push_back(std::move(item));
}

void addWhole(std::vector<DrawItem>& out, const Affine& t, double alpha, const Color& tint,
              double w, double h, const PictureHandle& shown, const Clip& clip) {
  const PictureHandle& pic = sharpest(shown);
  if (pic) addPicture(out, t, alpha, tint, w, h, pic, 0, 0, pic->width, pic->height, clip);
}

Color times(const Color& a, const Color& b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// A filled rectangle; the colour's alpha fades it further.
void walkRectangle(std::vector<DrawItem>& out, const Affine& t, double shown, const Color& fill,
                   double w, double h, const Clip& clip) {
  const double a = shown * std::clamp(fill.a, 0.0, 1.0);
  if (a <= 0) return;
  DrawItem item;
  item.toContent = t;
  item.width = w;
  item.height = h;
  item.color = fill;
  item.alpha = a;
  item.clip = clip;
  out.push_back(std::move(item));
}

// A rectangle with rounded corners as a picture of its own size in the fill colour; the edge of
// a corner is smoothed over one unit.
PictureHandle roundedPicture(const Rect& r) {
  const int w = std::max(1, static_cast<int>(std::lround(r.width())));
  const int h = std::max(1, static_cast<int>(std::lround(r.height())));
  const PictureHandle& old = r.roundedPicture;
  const std::string key = "rounded:" + std::to_string(r.cornerRadius) + ":" +
                          std::to_string(r.fill.r) + "," + std::to_string(r.fill.g) + "," +
                          std::to_string(r.fill.b);
  if (old && old->width == w && old->height == h && old->path == key) return old;
  auto pic = std::make_shared<Picture>();
  pic->path = key;
  pic->width = w;
  pic->height = h;
  pic->rgba.resize(static_cast<std::size_t>(w) * h * 4);
  const double rad = std::min({r.cornerRadius, w / 2.0, h / 2.0});
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      const double cx = std::clamp(px, rad, w - rad), cy = std::clamp(py, rad, h - rad);
      const double dist = std::hypot(px - cx, py - cy);
      std::uint8_t* out = &pic->rgba[(static_cast<std::size_t>(y) * w + x) * 4];
      out[0] = toByte(r.fill.r);
      out[1] = toByte(r.fill.g);
      out[2] = toByte(r.fill.b);
      out[3] = toByte(rad - dist + 0.5);
    }
  }
  r.roundedPicture = pic;
  return pic;
}

// `alpha` is the product of the raw alphas above, as DisplayObject::shownAlpha takes it.
void walk(const DisplayObject& o, const Affine& parent, double parentAlpha, const Color& parentTint,
          const Clip& clip, std::vector<DrawItem>& out) {
  if (!o.isVisible) return;
  const double product = parentAlpha * o.alpha;
  if (product == 0) return;
  const Affine t = parent * o.localTransform();
  const double shown = std::clamp(product, 0.0, 1.0);
  const Color tint = o.effect ? times(parentTint, *o.effect) : parentTint;
  switch (o.kind()) {
    case DisplayObject::Kind::Group: {
      const auto& g = static_cast<const Group&>(o);
      Clip inner = clip;
      if (g.clip) {
        const Box own = boundsOf(t, *g.clip);
        inner = clip ? intersect(*clip, own) : own;
        if (inner->width() <= 0 || inner->height() <= 0) break;
      }
      for (const auto& c : g.children()) walk(*c, t, product, tint, inner, out);
      break;
    }
    case DisplayObject::Kind::Image: {
      const auto& img = static_cast<const Image&>(o);
      addWhole(out, t, shown, tint, img.width(), img.height(), img.picture(), clip);
      break;
    }
    case DisplayObject::Kind::Widget: {
      const auto& w = static_cast<const Widget&>(o);
      addWhole(out, t, shown, tint, w.width(), w.height(), w.shownPicture(), clip);
      break;
    }
    case DisplayObject::Kind::Video: {
      const auto& v = static_cast<const Video&>(o);
      if (v.picture())
        addWhole(out, t, shown, tint, v.width(), v.height(), v.picture(), clip);
      else
        walkRectangle(out, t, shown, times(tint, v.blank), v.width(), v.height(), clip);
      break;
    }
    case DisplayObject::Kind::Emitter: {
      const auto& emitter = static_cast<const Emitter&>(o);
      for (const Particle& p : emitter.particles()) {
        const Affine pt = t * Affine::translate(p.x, p.y) * Affine::rotateDegrees(p.rotation) *
                          Affine::translate(-p.size / 2, -p.size / 2);
        const Color c = times(tint, p.color);
        const double a = shown * std::clamp(p.color.a, 0.0, 1.0);
        const auto& tex = emitter.texture();
        const std::size_t before = out.size();
        if (tex)
          addWhole(out, pt, a, {c.r, c.g, c.b, 1}, p.size, p.size, tex, clip);
        else
          walkRectangle(out, pt, shown, c, p.size, p.size, clip);
        if (out.size() > before) out.back().additive = emitter.params().additive;
      }
      break;
    }
    case DisplayObject::Kind::Sprite: {
      const auto& s = static_cast<const Sprite&>(o);
      if (!s.sheet() || !s.sheet()->picture) break;
      const ImageSheet& sheet = *s.sheet();
      const PictureHandle& drawn = sharpest(sheet.picture);
      const Picture& pic = *drawn;
      // Frame rectangles are in the sheet's own units; the file may hold more pixels.
      // The picture may be kept smaller than its file.
      const double kx =
          double(pic.width) / (sheet.sheetWidth > 0 ? sheet.sheetWidth : pic.fileWidth());
      const double ky =
          double(pic.height) / (sheet.sheetHeight > 0 ? sheet.sheetHeight : pic.fileHeight());
      const FrameRect& f = s.currentRect();
      addPicture(out, t, shown, tint, s.width(), s.height(), drawn, f.x * kx, f.y * ky,
                 f.width * kx, f.height * ky, clip);
      break;
    }
    case DisplayObject::Kind::Rect: {
      const auto& r = static_cast<const Rect&>(o);
      const double a = shown * std::clamp(r.fill.a, 0.0, 1.0);
      if (a <= 0) break;
      if (r.cornerRadius > 0) {
        addWhole(out, t, a, tint, r.width(), r.height(), roundedPicture(r), clip);
        break;
      }
      walkRectangle(out, t, shown, times(tint, r.fill), r.width(), r.height(), clip);
      break;
    }
    case DisplayObject::Kind::Text: {
      const auto& txt = static_cast<const Text&>(o);
      addWhole(out, t, shown, tint, txt.width(), txt.height(), txt.picture(), clip);
      break;
    }
  }
}

}  // namespace

std::vector<DrawItem> drawList(const Group& stage) {
  std::vector<DrawItem> out;
  walk(stage, Affine{}, 1.0, Color{}, std::nullopt, out);
  std::erase_if(out, [](const DrawItem& i) { return i.alpha <= 0; });
  return out;
}

std::vector<DrawItem> drawListOf(const DisplayObject& object) {
  Affine above;
  double alpha = 1;
  Color tint;
  for (const Group* g = object.parent(); g; g = g->parent()) {
    above = g->localTransform() * above;
    alpha *= g->alpha;
    if (g->effect) tint = times(*g->effect, tint);
  }
  std::vector<DrawItem> out;
  walk(object, above, alpha, tint, std::nullopt, out);
  std::erase_if(out, [](const DrawItem& i) { return i.alpha <= 0; });
  return out;
}

Affine contentToOutput(int width, int height) {
  return Affine::scale(width / kContentWidth, height / kContentHeight);
}

}  // namespace engine
