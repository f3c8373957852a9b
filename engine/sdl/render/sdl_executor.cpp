/*
 * Carries out draw steps one at a time on an SDL renderer. draw() sets the step's clip, then its
 * kind picks a fill, a texture copy, a turned drawing on the output's surface, or triangles.
 * startFrame() has to come first, since it stores the output that turned steps write to and brings
 * clip_ in line with the renderer.
 */
#include "engine/sdl/render/sdl_executor.h"

#include <string>

namespace engine::sdl {

void SdlExecutor::startFrame(const FrameOutput& out) {
  out_ = out;
  // Set without asking clip_, which knows only of clips that went through setClip().
  SDL_RenderSetClipRect(renderer_, nullptr);
  clip_.reset();
}

void SdlExecutor::setClip(const std::optional<SDL_Rect>& clip) {
  if (!clip && !clip_) return;
  if (clip && clip_ && clip->x == clip_->x && clip->y == clip_->y && clip->w == clip_->w &&
      clip->h == clip_->h)
    return;
  SDL_RenderSetClipRect(renderer_, clip ? &*clip : nullptr);
  clip_ = clip;
}

void SdlExecutor::draw(const DrawStep& s) {
  setClip(s.clip);
  const SDL_Color& c = s.color;
  switch (s.kind) {
    case DrawStep::Kind::Clear:
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      // SDL_RenderClear ignores the clip rectangle, so a clipped clear has to be a fill.
      if (s.clip)
        SDL_RenderFillRect(renderer_, &s.dst);
      else
        SDL_RenderClear(renderer_);
      break;
    case DrawStep::Kind::Fill:
      SDL_SetRenderDrawBlendMode(renderer_, s.blend);
      SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
      SDL_RenderFillRect(renderer_, &s.dst);
      break;
    case DrawStep::Kind::Copy:
      s.texture->set(c, s.blend);
      SDL_RenderCopy(renderer_, s.texture->sdl(), &s.src, &s.dst);
      break;
    case DrawStep::Kind::Scaled:
      // keptCopy() gives null when no copy of this part at this size is held, for instance one too
      // large to keep; the step then scales from the picture's texture. A copy holds just the
      // part, so it is drawn with no source rectangle.
      if (PictureTexture* copy = s.scale == DrawStep::Scale::Kept
                                     ? s.texture->keptCopy(s.src, s.dst.w, s.dst.h)
                                     : nullptr) {
        copy->set(c, s.blend);
        SDL_RenderCopy(renderer_, copy->sdl(), nullptr, &s.dst);
      } else {
        s.texture->set(c, s.blend);
        SDL_RenderCopy(renderer_, s.texture->sdl(), &s.src, &s.dst);
      }
      break;
    case DrawStep::Kind::Turned:
      // What the renderer holds back lies below.
      SDL_RenderFlush(renderer_);
      // Writes to the surface directly, so a turned step needs an output that has one.
      drawTurned(*out_.surface, s.turned, 0, out_.height);
      break;
    case DrawStep::Kind::Geometry:
      drawGeometry(s);
      break;
  }
}

void SdlExecutor::drawGeometry(const DrawStep& s) {
  // Four triangles around the centre rather than two: SDL's software renderer takes a pair of
  // triangles that makes an upright rectangle for a plain copy, and then shows a picture turned
  // by a quarter as if it were flipped.
  static constexpr int kIndices[12] = {0, 1, 4, 1, 3, 4, 3, 2, 4, 2, 0, 4};
  const DrawItem& item = *s.item;
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  if (s.texture) {
    const Picture& pic = *item.picture;
    // Divided by the picture's size, not the texture's, so a texture kept smaller works unchanged:
    // srcX 50 and srcW 100 of a 200 wide picture give 0.25 to 0.75.
    u0 = static_cast<float>(item.srcX / pic.width);
    v0 = static_cast<float>(item.srcY / pic.height);
    u1 = static_cast<float>((item.srcX + item.srcW) / pic.width);
    v1 = static_cast<float>((item.srcY + item.srcH) / pic.height);
  }
  // Top left, top right, bottom left, bottom right, centre: kIndices and uv rely on this order.
  const double corners[5][2] = {{0, 0},
                                {item.width, 0},
                                {0, item.height},
                                {item.width, item.height},
                                {item.width / 2, item.height / 2}};
  const float uv[5][2] = {{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}, {(u0 + u1) / 2, (v0 + v1) / 2}};
  SDL_Vertex v[5];
  for (int i = 0; i < 5; ++i) {
    double px, py;
    s.toOutput.apply(corners[i][0], corners[i][1], px, py);
    v[i].position = {static_cast<float>(px), static_cast<float>(py)};
    v[i].color = s.color;
    v[i].tex_coord = {uv[i][0], uv[i][1]};
  }
  const SDL_BlendMode mode = item.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
  // The vertices carry the colour; the texture's own modulation stays neutral.
  if (s.texture)
    s.texture->set({255, 255, 255, 255}, mode);
  else
    SDL_SetRenderDrawBlendMode(renderer_, mode);
  if (SDL_RenderGeometry(renderer_, s.texture ? s.texture->sdl() : nullptr, v, 5, kIndices, 12) !=
          0 &&
      !reportedDrawError_) {
    // Not reset, so later failures are silent.
    reportedDrawError_ = true;
    hooks_.say(std::string("drawing failed: ") + SDL_GetError());
  }
}

}  // namespace engine::sdl
