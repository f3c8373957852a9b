/*
 * Flattens the display tree into draw items, bottom first, in one depth-first walk. walk() works
 * out an object's transform, alpha, tint and clip from its parent's, bundles them in a Placed and
 * hands that to the branch for its kind. Groups recurse through walkGroup(); the other kinds end
 * in addPicture() or walkRectangle(), which append to the shared `out`, so the order of the walk
 * is the order of drawing. drawList() starts at the stage with neutral values, while drawListOf()
 * first gathers those of the groups above its object. Both drop items of zero alpha at the end.
 */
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

// Boxes that do not meet give a box of zero size, not a negative one: 0..10 and 20..30 give left
// 20 and right 10, and right is then raised to 20.
Box intersect(const Box& a, const Box& b) {
  Box r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
        std::min(a.bottom, b.bottom)};
  r.right = std::max(r.right, r.left);
  r.bottom = std::max(r.bottom, r.top);
  return r;
}

// The source rectangle is in the pixels of `pic` itself. A missing or zero-sized picture appends
// nothing, so a caller can't assume that `out` grew.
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
  // The source size must come from the picture that sharpest() returns, since that is the one
  // drawn; its size may differ from that of `shown`.
  const PictureHandle& pic = sharpest(shown);
  if (pic) addPicture(out, t, alpha, tint, w, h, pic, 0, 0, pic->width, pic->height, clip);
}

Color times(const Color& a, const Color& b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// A filled rectangle; the colour's alpha fades it further.
void walkRectangle(std::vector<DrawItem>& out, const Affine& t, double shown, const Color& fill,
                   double w, double h, const Clip& clip) {
  // The fill's alpha goes into the item's alpha here, so callers pass theirs without it: shown 0.5
  // with a fill alpha of 0.5 gives 0.25.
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
  // The picture is kept on the rectangle and made again only when its size, radius or colour
  // changes. The fill's alpha is not in the key, because walkRect() puts it in the item's alpha
  // and a fade then needs no new picture.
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
  // The radius is held to half the shorter side, so a 100 x 20 box with radius 30 gets 10. This
  // also keeps the bounds of the clamps below in order, as std::clamp requires.
  const double rad = std::min({r.cornerRadius, w / 2.0, h / 2.0});
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      // The nearest point of the inner rectangle, inset by the radius; the distance to it decides
      // whether the pixel lies within the rounded edge.
      const double cx = std::clamp(px, rad, w - rad), cy = std::clamp(py, rad, h - rad);
      const double dist = std::hypot(px - cx, py - cy);
      std::uint8_t* out = &pic->rgba[(static_cast<std::size_t>(y) * w + x) * 4];
      out[0] = toByte(r.fill.r);
      out[1] = toByte(r.fill.g);
      out[2] = toByte(r.fill.b);
      // With radius 10, a centre 9.5 away is opaque, one 10 away is half covered and one 10.5 away
      // is clear. Further in, the value passes 1 and counts as full.
      out[3] = toByte(rad - dist + 0.5);
    }
  }
  r.roundedPicture = pic;
  return pic;
}

// An object as it is shown: placed on the content area, faded, tinted and clipped by every
// group above it and by itself.
struct Placed {
  Affine toContent;
  double product = 1;  // the raw alphas multiplied, as DisplayObject::shownAlpha takes them
  double shown = 1;    // that in 0..1
  Color tint;
  Clip clip;
};

void walk(const DisplayObject& o, const Affine& parent, double parentAlpha, const Color& parentTint,
          const Clip& clip, std::vector<DrawItem>& out);

// The group's clip box is in its own coordinates and becomes the upright bounds of the mapped box,
// so a turned group clips to a larger area than its box. Nested clips can only shrink.
void walkGroup(const Group& g, const Placed& p, std::vector<DrawItem>& out) {
  Clip inner = p.clip;
  if (g.clip) {
    const Box own = boundsOf(p.toContent, *g.clip);
    inner = p.clip ? intersect(*p.clip, own) : own;
    if (inner->width() <= 0 || inner->height() <= 0) return;
  }
  // Children get the raw product, not the clamped alpha, so that clamping happens once for each
  // object.
  for (const auto& c : g.children()) walk(*c, p.toContent, p.product, p.tint, inner, out);
}

void walkEmitter(const Emitter& emitter, const Placed& p, std::vector<DrawItem>& out) {
  // A particle's x and y are its centre. Read from the right, its box is first centred on the
  // origin (size 10: 0..10 becomes -5..5), then turned, then moved into place; another order would
  // turn it about a corner.
  for (const Particle& particle : emitter.particles()) {
    const Affine pt = p.toContent * Affine::translate(particle.x, particle.y) *
                      Affine::rotateDegrees(particle.rotation) *
                      Affine::translate(-particle.size / 2, -particle.size / 2);
    const Color c = times(p.tint, particle.color);
    const double a = p.shown * std::clamp(particle.color.a, 0.0, 1.0);
    // Either call below may append nothing. Without the size check, back() would mark an earlier
    // item as additive, or be called on an empty list.
    const std::size_t before = out.size();
    if (const auto& tex = emitter.texture())
      addWhole(out, pt, a, {c.r, c.g, c.b, 1}, particle.size, particle.size, tex, p.clip);
    else
      walkRectangle(out, pt, p.shown, c, particle.size, particle.size, p.clip);
    if (out.size() > before) out.back().additive = emitter.params().additive;
  }
}

void walkSprite(const Sprite& s, const Placed& p, std::vector<DrawItem>& out) {
  if (!s.sheet() || !s.sheet()->picture) return;
  const ImageSheet& sheet = *s.sheet();
  const PictureHandle& drawn = sharpest(sheet.picture);
  const Picture& pic = *drawn;
  // Frame rectangles are in the sheet's own units; the file may hold more pixels.
  // The picture may be kept smaller than its file.
  const double kx = double(pic.width) / (sheet.sheetWidth > 0 ? sheet.sheetWidth : pic.fileWidth());
  // Scales from sheet units to the pixels of the drawn picture: a sheet 1000 units wide in a
  // picture of 2000 pixels gives kx = 2, so a frame at x = 100 is read from pixel 200.
  const double ky =
      double(pic.height) / (sheet.sheetHeight > 0 ? sheet.sheetHeight : pic.fileHeight());
  const FrameRect& f = s.currentRect();
  addPicture(out, p.toContent, p.shown, p.tint, s.width(), s.height(), drawn, f.x * kx, f.y * ky,
             f.width * kx, f.height * ky, p.clip);
}

void walkRect(const Rect& r, const Placed& p, std::vector<DrawItem>& out) {
  const double a = p.shown * std::clamp(r.fill.a, 0.0, 1.0);
  if (a <= 0) return;
  // The rounded picture already holds the fill colour, so it takes the plain tint and an alpha
  // with the fill's in it. The plain fill takes p.shown, since walkRectangle() multiplies the
  // fill's alpha in itself.
  if (r.cornerRadius > 0)
    addWhole(out, p.toContent, a, p.tint, r.width(), r.height(), roundedPicture(r), p.clip);
  else
    walkRectangle(out, p.toContent, p.shown, times(p.tint, r.fill), r.width(), r.height(), p.clip);
}

// Until there is a picture, the video's box is filled with its `blank` colour.
void walkVideo(const Video& v, const Placed& p, std::vector<DrawItem>& out) {
  if (v.picture())
    addWhole(out, p.toContent, p.shown, p.tint, v.width(), v.height(), v.picture(), p.clip);
  else
    walkRectangle(out, p.toContent, p.shown, times(p.tint, v.blank), v.width(), v.height(), p.clip);
}

// `parentAlpha` is the product of the raw alphas above.
void walk(const DisplayObject& o, const Affine& parent, double parentAlpha, const Color& parentTint,
          const Clip& clip, std::vector<DrawItem>& out) {
  if (!o.isVisible) return;
  const double product = parentAlpha * o.alpha;
  // Only an exact zero ends the branch. A negative product goes on, because a negative alpha
  // further down can make it positive again; its own items get alpha 0 and are erased at the end.
  if (product == 0) return;
  // Clamped for this object alone: a group of alpha 2 over a child of 0.5 shows the child at 1,
  // where clamping at each level would give 0.5.
  const Placed p{parent * o.localTransform(), product, std::clamp(product, 0.0, 1.0),
                 o.effect ? times(parentTint, *o.effect) : parentTint, clip};
  // Pictures of their own size: drawn whole.
  auto whole = [&](double w, double h, const PictureHandle& picture) {
    addWhole(out, p.toContent, p.shown, p.tint, w, h, picture, p.clip);
  };
  switch (o.kind()) {
    case DisplayObject::Kind::Group:
      walkGroup(static_cast<const Group&>(o), p, out);
      break;
    case DisplayObject::Kind::Image: {
      const auto& img = static_cast<const Image&>(o);
      whole(img.width(), img.height(), img.picture());
      break;
    }
    case DisplayObject::Kind::Widget: {
      const auto& w = static_cast<const Widget&>(o);
      whole(w.width(), w.height(), w.shownPicture());
      break;
    }
    case DisplayObject::Kind::Text: {
      const auto& txt = static_cast<const Text&>(o);
      whole(txt.width(), txt.height(), txt.picture());
      break;
    }
    case DisplayObject::Kind::Video:
      walkVideo(static_cast<const Video&>(o), p, out);
      break;
    case DisplayObject::Kind::Emitter:
      walkEmitter(static_cast<const Emitter&>(o), p, out);
      break;
    case DisplayObject::Kind::Sprite:
      walkSprite(static_cast<const Sprite&>(o), p, out);
      break;
    case DisplayObject::Kind::Rect:
      walkRect(static_cast<const Rect&>(o), p, out);
      break;
  }
}

}  // namespace

std::vector<DrawItem> drawList(const Group& stage) {
  std::vector<DrawItem> out;
  walk(stage, Affine{}, 1.0, Color{}, std::nullopt, out);
  // Pictures are appended without a test of their alpha, so those faded to nothing are removed
  // here.
  std::erase_if(out, [](const DrawItem& i) { return i.alpha <= 0; });
  return out;
}

std::vector<DrawItem> drawListOf(const DisplayObject& object) {
  Affine above;
  double alpha = 1;
  Color tint;
  // Goes from the nearest group outwards, so each transform is put in front of those gathered so
  // far. The loop takes transform, alpha and effect only, and the walk starts without a clip.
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
