// A frame as steps, before anything is drawn: for each item of the draw list how it is drawn (a
// fill, a copy, a scaled copy, our own loop for a turned picture, the renderer's triangles),
// cut to which clip, and which items a later opaque one hides. Both executors draw these steps.
// The plan is made from the frame placed on the output and the textures its pictures resolved
// to, and from nothing else: it uploads and draws nothing.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/draw/draw_list.h"
#include "engine/draw/output_traits.h"
#include "engine/draw/pixel_rect.h"
#include "engine/draw/placed_frame.h"
#include "engine/sdl/render/texture_store.h"
#include "engine/sdl/render/turned_draw.h"

namespace engine::sdl {

inline SDL_Rect toSdl(const PixelRect& r) {
  return {r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
}
inline PixelRect fromSdl(const SDL_Rect& r) {
  return {r.x, r.y, r.x + r.w, r.y + r.h};
}

struct DrawStep {
  enum class Kind {
    Clear,     // black below what is drawn, within `dst` (all of the output without a clip)
    Fill,      // `dst` in `color`, blended by `blend` (none: opaque)
    Copy,      // the part `src` of `texture` at its own size at `dst`
    Scaled,    // the part `src` of `texture` scaled to `dst`
    Turned,    // `turned`, by our own loop
    Geometry,  // `item` through `toOutput`, by the renderer's triangles
  };
  // How a scaled copy is scaled: from the copy kept at its size (made now when there is none),
  // for this frame alone on the band threads, or by SDL as it draws it.
  enum class Scale { Kept, Once, BySdl };
  Kind kind = Kind::Clear;
  Scale scale = Scale::BySdl;
  PictureTexture* texture = nullptr;  // none: a fill
  SDL_Rect src{}, dst{};              // in the texture's and the output's pixels
  std::optional<SDL_Rect> clip;       // of the output; none: all of it
  SDL_Color color{0, 0, 0, 255};      // the modulation of a copy, the colour of a fill
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  TurnedDraw turned;
  const DrawItem* item = nullptr;
  Affine toOutput;
};

// The output a frame is planned for.
struct FrameOutput {
  int width = 0, height = 0;
  // With whole pixels (SDL's software renderer, which draws triangles pixel by pixel without
  // its blitters) upright items go to copies and fills, which it draws far faster.
  OutputTraits traits;
  // The window's surface when our own loop may draw turned items on it (none: they go to
  // triangles).
  SDL_Surface* surface = nullptr;
  // Drawn in bands of the window's surface on several threads.
  bool banded = false;
};

// Each item's texture, resolved before the frame is planned (none: a fill, or a picture that
// cannot be shown).
using FrameTextures = std::vector<PictureTexture*>;

// What a frame draws: the whole output (no area) or one part of it.
struct FramePass {
  std::optional<SDL_Rect> area;
  std::vector<bool> hidden;  // the items a later opaque one hides within it
  bool covered = false;      // one covers all of it: nothing is cleared below
};

class FramePlanner {
 public:
  // The passes of a frame: the whole output (no parts) or each of the parts, their hidden items
  // counted.
  std::vector<FramePass> passes(const PlacedFrame& frame, const std::vector<PixelRect>* parts);
  // The steps that draw the passes, one after the other; valid until the next plan.
  const std::vector<DrawStep>& plan(const PlacedFrame& frame, const FrameTextures& textures,
                                    const std::vector<FramePass>& passes, const FrameOutput& out);
  // Since reset(): the items left out as hidden, and those drawn as plain copies.
  std::size_t hidden = 0, copied = 0;
  void reset() { hidden = copied = 0; }

 private:
  // The pass over `area` (the whole output when none).
  FramePass pass(const PlacedFrame& frame, std::optional<SDL_Rect> area);
  void planItem(const DrawItem& item, const PlacedItem& placed, PictureTexture* texture,
                const SDL_Rect* area, const FrameOutput& out);
  // An item that stands upright on the output as a copy or fill; false when it needs another way.
  // How it is drawn hangs on its own clip, not on the part drawn: a frame drawn in parts draws
  // every item as a whole frame does.
  bool planUpright(const DrawItem& item, const PlacedItem& placed, DrawStep& step,
                   const FrameOutput& out);
  // How a scaled copy of `t` is scaled.
  static DrawStep::Scale scaleOf(const DrawStep& step, const PictureTexture& t, bool smallerCopy,
                                 const FrameOutput& out);
  // A turned item as our own loop draws it; false when it cannot.
  bool planTurned(const DrawItem& item, const PlacedItem& placed, DrawStep& step,
                  const FrameOutput& out);

  std::vector<DrawStep> steps_;
};

}  // namespace engine::sdl
