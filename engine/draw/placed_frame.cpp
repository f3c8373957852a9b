/*
 * Places a frame in two passes: place() works out each item on its own, then coverIn() looks at
 * the whole frame to find which items a later one hides.
 */
#include "engine/draw/placed_frame.h"

#include "engine/draw/draw_cover.h"

namespace engine {

namespace {

// Reads only the view and size of `f`, which must be set before the first call; its lists are
// still being filled.
PlacedItem place(const DrawItem& item, const void* texture, const PlacedFrame& f) {
  PlacedItem p;
  p.texture = texture;
  p.toOutput = f.view * item.toContent;
  p.upright = p.toOutput.upright();
  if (p.upright) p.box = boxPixels(item, f.view);
  if (item.clip) p.clip = clipPixels(*item.clip, f.view);
  p.bounds = itemPixels(item, f.view, f.width, f.height);
  p.opaque = drawsOpaque(item, f.view);
  // A picture not drawn hides nothing.
  if (!item.picture || texture) p.cover = coverPixels(item, f.view, f.width, f.height);
  p.color = colorBytes(item);
  // The box is filled in only for upright items, hence the order of the test. An empty box gets
  // the default footprint, so two items that draw nothing match whatever their colours.
  if (p.upright && clipHolds(item, f.view, p.box))
    p.footprint = p.box.empty() ? Footprint{} : Footprint{p.box, p.color};
  return p;
}

}  // namespace

PlacedFrame placeFrame(std::vector<DrawItem> items, const std::vector<const void*>& textures,
                       int width, int height, const OutputTraits& traits) {
  PlacedFrame f;
  f.width = width;
  f.height = height;
  f.traits = traits;
  f.view = contentToOutput(width, height);
  f.placed.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i)
    f.placed.push_back(place(items[i], i < textures.size() ? textures[i] : nullptr, f));
  // Moved only once every item is placed, and before coverIn(), which is given the frame with both
  // lists full.
  f.items = std::move(items);
  const AreaCover whole = coverIn(f, {0, 0, width, height});
  for (std::size_t i = 0; i < f.placed.size(); ++i) f.placed[i].hidden = whole.hidden[i];
  f.covered = whole.covered;
  return f;
}

}  // namespace engine
