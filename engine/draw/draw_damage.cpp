#include "engine/draw/draw_damage.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/draw/draw_cover.h"

namespace engine {

namespace {

// What an upright item draws as a copy or fill at whole pixels; false when it is drawn another
// way (turned, or a clip cuts it), whose pixels follow its placing below a pixel.
struct Footprint {
  PixelRect px;
  ColorBytes color;
  bool operator==(const Footprint&) const = default;
};

bool footprintOf(const DrawItem& item, const Affine& view, Footprint& f) {
  if (!(view * item.toContent).upright()) return false;
  f.px = boxPixels(item, view);
  if (!clipHolds(item, view, f.px)) return false;
  f.color = colorBytes(item);
  if (f.px.empty()) f = {};  // draws nothing, wherever
  return true;
}

class Sameness {
 public:
  Sameness(const Affine& view, const OutputTraits& out) : view_(view), out_(out) {}

  bool operator()(const ShownItem& a, const ShownItem& b) const {
    if (a.texture != b.texture) return false;
    if (*a.item == *b.item) return true;
    if (!out_.wholePixels) return false;
    const DrawItem &x = *a.item, &y = *b.item;
    if (x.picture != y.picture || x.additive != y.additive || x.srcX != y.srcX ||
        x.srcY != y.srcY || x.srcW != y.srcW || x.srcH != y.srcH)
      return false;
    Footprint fx, fy;
    return footprintOf(x, view_, fx) && footprintOf(y, view_, fy) && fx == fy;
  }

 private:
  Affine view_;
  OutputTraits out_;
};

// The items that draw pixels: inside the output, and not hidden by a later opaque one that
// surely shows.
std::vector<ShownItem> drawing(const std::vector<ShownItem>& items, const Affine& view, int width,
                               int height) {
  std::vector<const DrawItem*> drawn;
  std::vector<bool> shows;
  drawn.reserve(items.size());
  shows.reserve(items.size());
  for (const ShownItem& i : items) {
    drawn.push_back(i.item);
    shows.push_back(i.shows);
  }
  const AreaCover c = coverIn(drawn, shows, view, width, height, {0, 0, width, height});
  std::vector<ShownItem> out;
  out.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i)
    if (!c.bounds[i].empty() && !c.hidden[i]) out.push_back(items[i]);
  return out;
}

}  // namespace

std::vector<PixelRect> mergeDamage(std::vector<PixelRect> rects, int width, int height) {
  const PixelRect whole{0, 0, width, height};
  for (PixelRect& r : rects) r = r.cut(whole);
  std::erase_if(rects, [](const PixelRect& r) { return r.empty(); });
  // Those that touch become one, until none does.
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < rects.size(); ++i)
      for (std::size_t j = i + 1; j < rects.size(); ++j) {
        if (!rects[i].touches(rects[j])) continue;
        rects[i] = rects[i].join(rects[j]);
        rects.erase(rects.begin() + static_cast<long>(j));
        merged = true;
        j = i;  // rects[i] grew: every other is looked at again
      }
  }
  // Too many: the pair that wastes least becomes one, and the rest is merged again (it may
  // touch others now).
  if (rects.size() > kMostRects) {
    std::size_t bi = 0, bj = 1;
    long best = std::numeric_limits<long>::max();
    for (std::size_t i = 0; i < rects.size(); ++i)
      for (std::size_t j = i + 1; j < rects.size(); ++j) {
        const long waste = rects[i].join(rects[j]).area() - rects[i].area() - rects[j].area();
        if (waste < best) {
          best = waste;
          bi = i;
          bj = j;
        }
      }
    rects[bi] = rects[bi].join(rects[bj]);
    rects.erase(rects.begin() + static_cast<long>(bj));
    return mergeDamage(std::move(rects), width, height);
  }
  long total = 0;
  for (const PixelRect& r : rects) total += r.area();
  if (!rects.empty() &&
      static_cast<double>(total) > kMostOfOutput * static_cast<double>(whole.area()))
    return {whole};
  return rects;
}

std::vector<PixelRect> damagedPixels(const std::vector<ShownItem>& shownBefore,
                                     const std::vector<ShownItem>& shownAfter, int width,
                                     int height, const OutputTraits& out) {
  if (width <= 0 || height <= 0) return {};
  const Affine view = contentToOutput(width, height);
  const std::vector<ShownItem> before = drawing(shownBefore, view, width, height);
  const std::vector<ShownItem> after = drawing(shownAfter, view, width, height);
  const Sameness same(view, out);
  // Items kept at both ends; between them, items compared place by place when as many are
  // there as before, or else all changed.
  std::size_t head = 0;
  while (head < before.size() && head < after.size() && same(before[head], after[head])) ++head;
  std::size_t tail = 0;
  while (tail < before.size() - head && tail < after.size() - head &&
         same(before[before.size() - 1 - tail], after[after.size() - 1 - tail]))
    ++tail;
  const std::size_t oldEnd = before.size() - tail, newEnd = after.size() - tail;
  const bool inPlace = oldEnd - head == newEnd - head;
  // Each place compared once; the rectangles go all before, then all after.
  std::vector<bool> changed;
  if (inPlace)
    for (std::size_t i = head; i < oldEnd; ++i) changed.push_back(!same(before[i], after[i]));
  auto isChanged = [&](std::size_t i) { return !inPlace || changed[i - head]; };
  std::vector<PixelRect> rects;
  for (std::size_t i = head; i < oldEnd; ++i)
    if (isChanged(i)) rects.push_back(itemPixels(*before[i].item, view, width, height));
  for (std::size_t i = head; i < newEnd; ++i)
    if (isChanged(i)) rects.push_back(itemPixels(*after[i].item, view, width, height));
  return mergeDamage(std::move(rects), width, height);
}

}  // namespace engine
