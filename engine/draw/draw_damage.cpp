#include "engine/draw/draw_damage.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

bool same(const ShownItem& a, const ShownItem& b) {
  return a.texture == b.texture && *a.item == *b.item;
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
  // Too many: the pair that wastes least becomes one (which may touch others, merged too).
  while (rects.size() > kMostRects) {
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
