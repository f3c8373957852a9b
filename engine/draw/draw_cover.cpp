#include "engine/draw/draw_cover.h"

namespace engine {

namespace {

// As every renderer rounds a share to a byte.
bool full(double v) {
  return toByte(v) == 255;
}

}  // namespace

bool drawsOpaque(const DrawItem& item, const Affine& view) {
  const Affine m = view * item.toContent;
  if (!m.upright()) return false;
  if (item.additive || !full(item.alpha)) return false;
  if (!item.picture) return true;
  return item.picture->opaque && full(item.tint.r) && full(item.tint.g) && full(item.tint.b);
}

PixelRect coverPixels(const DrawItem& item, const Affine& view, int width, int height) {
  if (!drawsOpaque(item, view)) return {};
  const PixelRect px = boxPixels(item, view);
  // A scaled copy that its clip cuts is drawn another way, which may leave other pixels.
  if (!clipHolds(item, view, px)) return {};
  const PixelRect r = px.cut({0, 0, width, height});
  return r.empty() ? PixelRect{} : r;
}

AreaCover coverIn(const PlacedFrame& frame, const PixelRect& area) {
  AreaCover a;
  std::vector<PixelRect> bounds, covers;
  bounds.reserve(frame.placed.size());
  covers.reserve(frame.placed.size());
  for (const PlacedItem& p : frame.placed) {
    bounds.push_back(p.bounds.cut(area));
    covers.push_back(p.cover.cut(area));
    if (covers.back().holds(area)) a.covered = true;
  }
  a.hidden = hiddenUnder(bounds, covers);
  return a;
}

std::vector<bool> hiddenUnder(const std::vector<PixelRect>& bounds,
                              const std::vector<PixelRect>& covers) {
  std::vector<bool> hidden(bounds.size(), false);
  // Only those that cover something are looked at again.
  std::vector<std::size_t> covering;
  for (std::size_t i = 0; i < covers.size() && i < bounds.size(); ++i)
    if (!covers[i].empty()) covering.push_back(i);
  for (std::size_t i = 0; i < bounds.size(); ++i) {
    if (bounds[i].empty()) continue;
    for (std::size_t j : covering)
      if (j > i && covers[j].holds(bounds[i])) {
        hidden[i] = true;
        break;
      }
  }
  return hidden;
}

}  // namespace engine
