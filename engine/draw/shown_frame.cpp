#include "engine/draw/shown_frame.h"

#include "engine/draw/draw_damage.h"

namespace engine {

namespace {

const void* textureOf(const DrawItem& item) {
  return item.picture ? item.picture->texture.get() : nullptr;
}

}  // namespace

ShownFrame::Change ShownFrame::next(const std::vector<DrawItem>& items, bool overlay, int width,
                                    int height) const {
  if (!known_ || overlay || overlaid_) return {};
  bool same = items == items_;
  for (std::size_t i = 0; same && i < items.size(); ++i)
    same = textureOf(items[i]) == textures_[i].get();
  if (same) return {false, {}};
  if (width <= 0 || height <= 0) return {};
  auto drawn = [this](const void* texture) { return texture && shows && shows(texture); };
  std::vector<ShownItem> before, after;
  before.reserve(items_.size());
  after.reserve(items.size());
  for (std::size_t i = 0; i < items_.size(); ++i)
    before.push_back({&items_[i], textures_[i].get(), drawn(textures_[i].get())});
  for (const DrawItem& i : items) after.push_back({&i, textureOf(i), drawn(textureOf(i))});
  Change change{true, damagedPixels(before, after, width, height, traits)};
  // What changed draws no pixel (outside the output, hidden, the same pixels).
  if (change.parts.empty()) return {false, {}};
  if (change.parts.size() == 1 && change.parts[0] == PixelRect{0, 0, width, height})
    change.parts.clear();
  return change;
}

void ShownFrame::shown(std::vector<DrawItem> items, bool overlay) {
  textures_.clear();
  textures_.reserve(items.size());
  for (const DrawItem& i : items)
    textures_.push_back(i.picture ? i.picture->texture : std::shared_ptr<void>{});
  items_ = std::move(items);
  known_ = true;
  overlaid_ = overlay;
}

}  // namespace engine
