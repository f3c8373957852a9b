#include "engine/sdl/render/frame_plan.h"

#include <algorithm>
#include <cmath>

#include "engine/draw/draw_cover.h"

namespace engine::sdl {

std::vector<FramePass> FramePlanner::passes(const PlacedFrame& frame,
                                            const std::vector<PixelRect>* parts) {
  if (!parts) return {pass(frame, std::nullopt)};
  std::vector<FramePass> out;
  for (const PixelRect& p : *parts) out.push_back(pass(frame, toSdl(p)));
  return out;
}

FramePass FramePlanner::pass(const PlacedFrame& frame, std::optional<SDL_Rect> area) {
  FramePass p;
  p.area = area;
  // Triangles drawn by other renderers may reach pixels that a copy would not.
  if (!frame.traits.fastOpaque) {
    p.hidden.assign(frame.items.size(), false);
    return p;
  }
  if (area) {
    AreaCover c = coverIn(frame, fromSdl(*area));
    p.covered = c.covered;
    p.hidden = std::move(c.hidden);
  } else {
    p.covered = frame.covered;
    p.hidden.reserve(frame.placed.size());
    for (const PlacedItem& i : frame.placed) p.hidden.push_back(i.hidden);
  }
  hidden += static_cast<std::size_t>(std::count(p.hidden.begin(), p.hidden.end(), true));
  return p;
}

const std::vector<DrawStep>& FramePlanner::plan(const PlacedFrame& frame,
                                                const FrameTextures& textures,
                                                const std::vector<FramePass>& passes,
                                                const FrameOutput& out) {
  steps_.clear();
  for (const FramePass& pass : passes) {
    // Black below, as the renderer clears to.
    if (!pass.covered) {
      DrawStep clear;
      clear.dst = pass.area.value_or(SDL_Rect{0, 0, out.width, out.height});
      clear.clip = pass.area;
      steps_.push_back(clear);
    }
    for (std::size_t i = 0; i < frame.items.size(); ++i)
      if (i >= pass.hidden.size() || !pass.hidden[i])
        planItem(frame.items[i], frame.placed[i], textures[i], pass.area ? &*pass.area : nullptr,
                 out);
  }
  return steps_;
}

void FramePlanner::planItem(const DrawItem& item, const PlacedItem& placed, PictureTexture* texture,
                            const SDL_Rect* area, const FrameOutput& out) {
  // What reaches no pixel of the pass is not drawn.
  const PixelRect within = area ? fromSdl(*area) : PixelRect{0, 0, out.width, out.height};
  if (placed.bounds.cut(within).empty()) return;
  DrawStep step;
  step.item = &item;
  if (item.picture && !texture) return;
  step.texture = texture;
  step.color = SDL_Color{placed.color.r, placed.color.g, placed.color.b, placed.color.a};
  std::optional<SDL_Rect> own;
  if (placed.clip) {
    if (placed.clip->empty()) return;
    own = toSdl(*placed.clip);
  }
  if (area) {
    SDL_Rect cut{};
    if (!SDL_IntersectRect(area, own ? &*own : area, &cut)) return;
    step.clip = cut;
  } else {
    step.clip = own;
  }
  step.toOutput = placed.toOutput;
  if (out.traits.wholePixels && placed.upright) {
    if (planUpright(item, placed, step, out)) return;
  } else if (planTurned(item, placed, step, out)) {
    return;
  }
  step.kind = DrawStep::Kind::Geometry;
  steps_.push_back(step);
}

bool FramePlanner::planUpright(const DrawItem& item, const PlacedItem& placed, DrawStep& step,
                               const FrameOutput& out) {
  // The output pixels whose centres the item covers, as the triangles would fill them.
  const PixelRect& px = placed.box;
  if (px.empty()) return true;
  step.dst = toSdl(px);
  const SDL_BlendMode mode = item.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
  const PictureTexture* up = step.texture;
  if (!up) {
    // An opaque fill replaces what lies below: the same pixels without blending.
    step.kind = DrawStep::Kind::Fill;
    step.blend = placed.opaque ? SDL_BLENDMODE_NONE : mode;
    steps_.push_back(step);
    return true;
  }
  // The part in the texture's pixels, which may be fewer than the picture's.
  const double sx = up->scaleX(), sy = up->scaleY();
  const auto x0 = std::lround(item.srcX * sx), y0 = std::lround(item.srcY * sy);
  step.src = {static_cast<int>(x0), static_cast<int>(y0),
              static_cast<int>(std::lround((item.srcX + item.srcW) * sx) - x0),
              static_cast<int>(std::lround((item.srcY + item.srcH) * sy) - y0)};
  if (step.src.w <= 0 || step.src.h <= 0) return true;
  // Opaque pixels blended at full alpha are the pixels themselves: a straight copy is faster.
  const bool plain = out.traits.fastOpaque && placed.opaque;
  if (plain) ++copied;
  step.blend = plain ? SDL_BLENDMODE_NONE : mode;
  const bool scaled = step.src.w != step.dst.w || step.src.h != step.dst.h;
  // SDL cuts a scaled copy to a clip in the picture's pixels, rounded, which moves its texels;
  // the triangles keep them where they were. (Past the output's edge SDL scales the whole
  // copy first and then cuts it, exactly.)
  if (scaled && placed.clip && !placed.clip->holds(px)) return false;
  step.kind = scaled ? DrawStep::Kind::Scaled : DrawStep::Kind::Copy;
  if (scaled) step.scale = scaleOf(step, *up, item.picture->smallerCopy, out);
  steps_.push_back(step);
  return true;
}

DrawStep::Scale FramePlanner::scaleOf(const DrawStep& step, const PictureTexture& t,
                                      bool smallerCopy, const FrameOutput& out) {
  using Scale = DrawStep::Scale;
  const SDL_Rect& dst = step.dst;
  // A copy larger than the output would cost more than it saves.
  const bool keepable =
      static_cast<long>(dst.w) * dst.h <= static_cast<long>(out.width) * out.height;
  if (!out.banded) return keepable ? Scale::Kept : Scale::BySdl;
  // A smaller copy shows for a few frames only: scaled for each on the band threads, not kept.
  if (smallerCopy) return Scale::Once;
  // The copy is kept from the second frame that draws the part at this size on: the first
  // (often a page's first) scales it for itself on the band threads rather than wait for a new
  // texture to be cleared on this one.
  if (!t.samePart(step.src, dst.w, dst.h)) return Scale::Once;
  // Larger than the output, it reaches past its edge, where SDL too scales the whole part onto
  // a surface of its own first.
  return keepable ? Scale::Kept : Scale::Once;
}

bool FramePlanner::planTurned(const DrawItem& item, const PlacedItem& placed, DrawStep& step,
                              const FrameOutput& out) {
  const TexturePixels* px = step.texture ? step.texture->pixels() : nullptr;
  if (!out.surface || (step.texture && !px) ||
      !canDrawTurned(*out.surface->format, px ? px->format : 0))
    return false;
  const auto inv = step.toOutput.inverse();
  if (!inv || item.width <= 0 || item.height <= 0) return true;  // covers no pixel
  TurnedDraw& t = step.turned;
  t = {inv->a, inv->b, inv->c, inv->d, inv->e, inv->f, item.width, item.height};
  if (px) {
    const Picture& pic = *item.picture;
    const double kx = static_cast<double>(px->width) / std::max(1, pic.width);
    const double ky = static_cast<double>(px->height) / std::max(1, pic.height);
    t.pixels = px->data;
    t.pitch = px->pitch;
    t.pixelsW = px->width;
    t.pixelsH = px->height;
    t.u0 = item.srcX * kx;
    t.v0 = item.srcY * ky;
    t.du = item.srcW / item.width * kx;
    t.dv = item.srcH / item.height * ky;
    t.redLow = px->format == SDL_PIXELFORMAT_ABGR8888;
  }
  t.color = step.color;
  t.additive = item.additive;
  const SDL_Rect reach = toSdl(placed.bounds);
  const SDL_Rect clip = step.clip.value_or(SDL_Rect{0, 0, out.width, out.height});
  if (!SDL_IntersectRect(&reach, &clip, &t.bounds)) return true;
  step.kind = DrawStep::Kind::Turned;
  step.dst = t.bounds;
  step.blend = item.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
  steps_.push_back(step);
  return true;
}

}  // namespace engine::sdl
