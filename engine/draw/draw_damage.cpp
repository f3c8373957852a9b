#include "engine/draw/draw_damage.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {

// One item of a placed frame.
struct Drawn {
  const DrawItem* item;
  const PlacedItem* placed;
};

// Whether the two draw the same pixels.
bool drawSame(const Drawn& a, const Drawn& b, const OutputTraits& out) {
  if (a.placed->texture != b.placed->texture) return false;
  if (*a.item == *b.item) return true;
  if (!out.wholePixels) return false;
  const DrawItem &x = *a.item, &y = *b.item;
  if (x.picture != y.picture || x.additive != y.additive || x.srcX != y.srcX || x.srcY != y.srcY ||
      x.srcW != y.srcW || x.srcH != y.srcH)
    return false;
  return a.placed->footprint && a.placed->footprint == b.placed->footprint;
}

// The items that draw pixels: inside the output, and not hidden by a later opaque one that
// surely shows.
std::vector<Drawn> drawing(const PlacedFrame& f) {
  std::vector<Drawn> out;
  out.reserve(f.items.size());
  for (std::size_t i = 0; i < f.items.size(); ++i)
    if (!f.placed[i].bounds.empty() && !f.placed[i].hidden)
      out.push_back({&f.items[i], &f.placed[i]});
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

std::vector<PixelRect> damagedPixels(const PlacedFrame& shownBefore,
                                     const PlacedFrame& shownAfter) {
  const int width = shownAfter.width, height = shownAfter.height;
  if (width <= 0 || height <= 0) return {};
  const std::vector<Drawn> before = drawing(shownBefore);
  const std::vector<Drawn> after = drawing(shownAfter);
  auto same = [&](const Drawn& a, const Drawn& b) { return drawSame(a, b, shownAfter.traits); };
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
    if (isChanged(i)) rects.push_back(before[i].placed->bounds);
  for (std::size_t i = head; i < newEnd; ++i)
    if (isChanged(i)) rects.push_back(after[i].placed->bounds);
  return mergeDamage(std::move(rects), width, height);
}

}  // namespace engine
