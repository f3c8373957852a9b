#include "engine/draw/draw_damage.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

bool empty(const PixelRect& r) {
  return r.x1 <= r.x0 || r.y1 <= r.y0;
}

long area(const PixelRect& r) {
  return empty(r) ? 0 : static_cast<long>(r.x1 - r.x0) * (r.y1 - r.y0);
}

PixelRect cut(const PixelRect& a, const PixelRect& b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

PixelRect join(const PixelRect& a, const PixelRect& b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Overlapping or side by side: drawn as one, they cost no pixel more.
bool touch(const PixelRect& a, const PixelRect& b) {
  return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

bool same(const ShownItem& a, const ShownItem& b) {
  return a.texture == b.texture && *a.item == *b.item;
}

}  // namespace

PixelRect itemPixels(const DrawItem& item, const Affine& view, int width, int height) {
  const Affine m = view * item.toContent;
  double xs[4], ys[4];
  m.apply(0, 0, xs[0], ys[0]);
  m.apply(item.width, 0, xs[1], ys[1]);
  m.apply(0, item.height, xs[2], ys[2]);
  m.apply(item.width, item.height, xs[3], ys[3]);
  const double left = *std::min_element(xs, xs + 4), right = *std::max_element(xs, xs + 4);
  const double top = *std::min_element(ys, ys + 4), bottom = *std::max_element(ys, ys + 4);
  // Far outside the output (or not a number): only the output's own pixels matter.
  auto pixel = [](double v, int limit) {
    if (!(v > -1.0)) return -1;
    if (!(v < limit + 1.0)) return limit + 1;
    return static_cast<int>(std::floor(v));
  };
  PixelRect r{pixel(left, width), pixel(top, height), pixel(right, width) + 1,
              pixel(bottom, height) + 1};
  r = cut(r, {0, 0, width, height});
  if (item.clip) r = cut(r, clipPixels(*item.clip, view));
  return empty(r) ? PixelRect{} : r;
}

std::vector<PixelRect> mergeDamage(std::vector<PixelRect> rects, int width, int height) {
  const PixelRect whole{0, 0, width, height};
  for (PixelRect& r : rects) r = cut(r, whole);
  std::erase_if(rects, [](const PixelRect& r) { return empty(r); });
  // Those that touch become one, until none does.
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < rects.size(); ++i)
      for (std::size_t j = i + 1; j < rects.size(); ++j) {
        if (!touch(rects[i], rects[j])) continue;
        rects[i] = join(rects[i], rects[j]);
        rects.erase(rects.begin() + static_cast<long>(j));
        merged = true;
        j = i;  // rects[i] grew: every other is looked at again
      }
  }
  // Too many: the pair that wastes least becomes one (which may touch others, merged too).
  while (rects.size() > kMostRects) {
    std::size_t bi = 0, bj = 1;
    long best = std::numeric_limits<long>::max();
    for (std::size_t i = 0; i < rects.size(); ++i)
      for (std::size_t j = i + 1; j < rects.size(); ++j) {
        const long waste = area(join(rects[i], rects[j])) - area(rects[i]) - area(rects[j]);
        if (waste < best) {
          best = waste;
          bi = i;
          bj = j;
        }
      }
    rects[bi] = join(rects[bi], rects[bj]);
    rects.erase(rects.begin() + static_cast<long>(bj));
    return mergeDamage(std::move(rects), width, height);
  }
  long total = 0;
  for (const PixelRect& r : rects) total += area(r);
  if (!rects.empty() &&
      static_cast<double>(total) > kMostOfOutput * static_cast<double>(area(whole)))
    return {whole};
  return rects;
}

std::vector<PixelRect> damagedPixels(const std::vector<ShownItem>& before,
                                     const std::vector<ShownItem>& after, int width, int height) {
  if (width <= 0 || height <= 0) return {};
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
  const Affine view = contentToOutput(width, height);
  std::vector<PixelRect> rects;
  for (std::size_t i = head; i < oldEnd; ++i)
    if (!inPlace || !same(before[i], after[i]))
      rects.push_back(itemPixels(*before[i].item, view, width, height));
  for (std::size_t i = head; i < newEnd; ++i)
    if (!inPlace || !same(before[i], after[i]))
      rects.push_back(itemPixels(*after[i].item, view, width, height));
  return mergeDamage(std::move(rects), width, height);
}

}  // namespace engine
