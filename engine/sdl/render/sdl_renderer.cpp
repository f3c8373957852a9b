#include "engine/sdl/render/sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <tuple>
#include <vector>

#include "engine/draw/draw_cover.h"
#include "engine/draw/draw_damage.h"
#include "engine/draw/draw_list.h"
#include "engine/draw/pixel_rect.h"

namespace engine::sdl {

// Textures must be destroyed on the thread that draws, but a picture may be dropped anywhere
// (the picture cache's workers too): dropped textures wait here for the next draw.
struct SdlRenderer::Graveyard {
  std::mutex mutex;
  std::vector<SDL_Texture*> dead;
  // Headers of band threads over texture pixels: SDL ties a source's blit state to its last
  // destination, so they are freed only while no band is drawn.
  std::vector<SDL_Surface*> deadHeaders;
  bool alive = true;  // false once the renderer is gone, which destroyed every texture itself

  void bury(SDL_Texture* t, std::vector<SDL_Surface*>& headers) {
    std::lock_guard lock(mutex);
    if (alive && t) dead.push_back(t);
    if (alive)
      deadHeaders.insert(deadHeaders.end(), headers.begin(), headers.end());
    else
      for (SDL_Surface* h : headers) SDL_FreeSurface(h);
  }
  void destroyDead() {
    std::vector<SDL_Texture*> now;
    std::vector<SDL_Surface*> headers;
    {
      std::lock_guard lock(mutex);
      now.swap(dead);
      headers.swap(deadHeaders);
    }
    for (SDL_Surface* h : headers) SDL_FreeSurface(h);
    for (SDL_Texture* t : now) SDL_DestroyTexture(t);
  }
};

// What Picture::texture holds: the texture and the renderer it belongs to, with the
// modulation and blending last set on it (SDL is told only of changes).
struct SdlRenderer::Uploaded {
  SDL_Texture* texture = nullptr;  // nullptr: the upload failed, and is not tried again
  std::shared_ptr<Graveyard> owner;
  // The picture's size, and the texture's when it keeps the picture smaller (0: the same).
  int pictureW = 0, pictureH = 0, textureW = 0, textureH = 0;
  SDL_Color mod{255, 255, 255, 255};
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  // A part of the picture at the size it was drawn, kept while it is drawn so frame after
  // frame: the software renderer then copies it unscaled, several times faster than scaling.
  std::unique_ptr<Uploaded> scaled;
  SDL_Rect part{};  // of this texture, that `scaled` shows, or was last asked for
  int partW = 0, partH = 0;
  std::uint64_t usedAt = 0;  // the draw that last showed `scaled`
  std::weak_ptr<Uploaded> self;
  // The texture's own pixels (once a frame is drawn in bands), and a header over them for
  // each band.
  void* pixels = nullptr;
  int pitch = 0, pixelsW = 0, pixelsH = 0;
  Uint32 format = 0;
  std::vector<SDL_Surface*> bandSources;

  ~Uploaded() { owner->bury(texture, bandSources); }

  void set(SDL_Color want, SDL_BlendMode mode) {
    if (want.r != mod.r || want.g != mod.g || want.b != mod.b)
      SDL_SetTextureColorMod(texture, want.r, want.g, want.b);
    if (want.a != mod.a) SDL_SetTextureAlphaMod(texture, want.a);
    if (mode != blend) SDL_SetTextureBlendMode(texture, mode);
    mod = want;
    blend = mode;
  }
};

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, bool smooth)
    : renderer_(renderer), smooth_(smooth), graveyard_(std::make_shared<Graveyard>()) {
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

SdlRenderer::~SdlRenderer() {
  pool_.reset();
  // Freed first, they leave the texture headers that blitted to them tied to nothing.
  for (SDL_Surface* t : targets_) SDL_FreeSurface(t);
  for (const Ahead& a : ahead_) SDL_DestroyTexture(a.texture);
  graveyard_->destroyDead();
  std::lock_guard lock(graveyard_->mutex);
  graveyard_->alive = false;
  for (SDL_Surface* h : graveyard_->deadHeaders) SDL_FreeSurface(h);
  graveyard_->deadHeaders.clear();
}

void SdlRenderer::say(const std::string& text) {
  if (console)
    console(text);
  else
    std::fprintf(stderr, "%s\n", text.c_str());
}

void SdlRenderer::upload(const Picture& picture) {
  textureFor(picture);
}

namespace {

// An empty texture for RGBA pixels; nullptr when SDL cannot make one. The software
// renderer's textures are its own surfaces, which a streaming one lets us read.
SDL_Texture* emptyTexture(SDL_Renderer* renderer, bool software, int w, int h) {
  return SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                           software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, w, h);
}

// A texture of the picture's RGBA pixels, filling `t` when given (an empty one of that size);
// nullptr when SDL cannot make one.
SDL_Texture* makeTexture(SDL_Renderer* renderer, bool software, int w, int h,
                         const std::uint8_t* pixels, SDL_Texture* t = nullptr) {
  if (!t) t = emptyTexture(renderer, software, w, h);
  if (t && SDL_UpdateTexture(t, nullptr, pixels, w * 4) != 0) {
    SDL_DestroyTexture(t);
    return nullptr;
  }
  return t;
}

// The same, of the w x h pixels brought to tw x th, nearest pixel, as a scaled copy would
// show them; the software renderer's texture is filled in place.
SDL_Texture* makeSmallerTexture(SDL_Renderer* renderer, int w, int h, const std::uint8_t* pixels,
                                int tw, int th, SDL_Texture* t = nullptr) {
  if (!t) t = emptyTexture(renderer, true, tw, th);
  if (!t) return nullptr;
  void* into = nullptr;
  int pitch = 0;
  bool made = false;
  if (SDL_LockTexture(t, nullptr, &into, &pitch) == 0) {
    SDL_Surface* a = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels), w, h, 32,
                                                        w * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* b =
        SDL_CreateRGBSurfaceWithFormatFrom(into, tw, th, 32, pitch, SDL_PIXELFORMAT_RGBA32);
    if (a && b && SDL_SetSurfaceBlendMode(a, SDL_BLENDMODE_NONE) == 0) {
      SDL_Rect whole{0, 0, tw, th};
      made = SDL_BlitScaled(a, nullptr, b, &whole) == 0;
    }
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
    SDL_UnlockTexture(t);
  }
  if (!made) {
    SDL_DestroyTexture(t);
    return nullptr;
  }
  return t;
}

}  // namespace

std::pair<int, int> SdlRenderer::textureSize(const std::string& path, int width, int height) const {
  if (!software_ || path.empty() || !drawnSize) return {width, height};
  const auto drawn = drawnSize(path);
  if (!drawn) return {width, height};
  const auto w = static_cast<int>(std::lround(drawn->first));
  const auto h = static_cast<int>(std::lround(drawn->second));
  // Only smaller on both sides: a picture drawn larger keeps every pixel it has.
  if (w <= 0 || h <= 0 || w >= width || h >= height) return {width, height};
  return {w, h};
}

void SdlRenderer::makeAhead(const std::string& path, int width, int height) {
  if (path.empty() || width <= 0 || height <= 0) return;
  std::tie(width, height) = textureSize(path, width, height);
  for (const Ahead& a : ahead_)
    if (a.path == path && a.width == width && a.height == height) return;
  if (SDL_Texture* t = emptyTexture(renderer_, software_, width, height))
    ahead_.push_back({path, width, height, t, draws_});
}

SdlRenderer::Uploaded* SdlRenderer::textureFor(const Picture& picture) {
  if (auto* up = static_cast<Uploaded*>(picture.texture.get()); up && up->owner == graveyard_)
    return up->texture ? up : nullptr;
  auto up = std::make_shared<Uploaded>();
  up->owner = graveyard_;
  up->self = up;
  // Pixels that went to an earlier renderer's texture come from the picture cache again.
  PictureHandle again;
  const std::uint8_t* pixels = picture.rgba.data();
  if (picture.rgba.size() < picture.bytes()) {
    again = pictures ? pictures->pixelsAgain(picture) : nullptr;
    pixels = again ? again->rgba.data() : nullptr;
  }
  const auto [tw, th] = textureSize(picture.path, picture.width, picture.height);
  SDL_Texture* made = nullptr;
  for (auto a = ahead_.begin(); a != ahead_.end(); ++a) {
    if (a->path != picture.path || a->width != tw || a->height != th) continue;
    made = a->texture;
    ahead_.erase(a);
    break;
  }
  const bool smaller = tw != picture.width || th != picture.height;
  SDL_Texture* t = nullptr;
  if (pixels && smaller)
    t = makeSmallerTexture(renderer_, picture.width, picture.height, pixels, tw, th, made);
  else if (pixels)
    t = makeTexture(renderer_, software_, picture.width, picture.height, pixels, made);
  up->pictureW = picture.width;
  up->pictureH = picture.height;
  if (smaller) {
    up->textureW = tw;
    up->textureH = th;
  }
  if (!pixels && made) SDL_DestroyTexture(made);
  if (t) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // The software renderer shows the nearest texel, as its triangles always did: scaled
    // copies that filter would go through new surfaces on every copy there.
    SDL_SetTextureScaleMode(t, smooth_ && !software_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    up->texture = t;
    if (pictures) pictures->uploaded(picture);
  } else {
    say("picture " + picture.path + " cannot be shown: " + SDL_GetError());
  }
  picture.texture = up;
  return up->texture ? up.get() : nullptr;
}

void SdlRenderer::setClip(const SDL_Rect* clip) {
  if (!clip && !clip_) return;
  if (clip && clip_ && clip->x == clip_->x && clip->y == clip_->y && clip->w == clip_->w &&
      clip->h == clip_->h)
    return;
  // A planned frame keeps the clip in its steps.
  if (!planning_) SDL_RenderSetClipRect(renderer_, clip);
  clip_ = clip ? std::optional<SDL_Rect>(*clip) : std::nullopt;
}

bool SdlRenderer::drawUpright(const DrawItem& item, const Affine& m, Uploaded* up, SDL_Color color,
                              const SDL_Rect* own) {
  if (m.b != 0 || m.c != 0 || m.a <= 0 || m.d <= 0) return false;
  // The output pixels whose centres the item covers, as the triangles would fill them.
  const PixelRect px = clipPixels({0, 0, item.width, item.height}, m);
  if (px.x1 <= px.x0 || px.y1 <= px.y0) return true;
  const SDL_Rect dst{px.x0, px.y0, px.x1 - px.x0, px.y1 - px.y0};
  SDL_BlendMode mode = item.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
  if (!up) {
    // An opaque fill replaces what lies below: the same pixels without blending.
    const SDL_BlendMode fill = color.a == 255 && !item.additive ? SDL_BLENDMODE_NONE : mode;
    if (planning_) {
      if (fill == SDL_BLENDMODE_ADD || (fill == SDL_BLENDMODE_BLEND && !blendFills_)) return false;
      addStep(fill == SDL_BLENDMODE_NONE ? BandStep::Kind::Fill : BandStep::Kind::BlendFill, 0, {},
              dst, color, fill);
      return true;
    }
    SDL_SetRenderDrawBlendMode(renderer_, fill);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    return SDL_RenderFillRect(renderer_, &dst) == 0;
  }
  // The part in the texture's pixels, which may be fewer than the picture's.
  const double sx = up->textureW > 0 ? static_cast<double>(up->textureW) / up->pictureW : 1;
  const double sy = up->textureH > 0 ? static_cast<double>(up->textureH) / up->pictureH : 1;
  const auto x0 = std::lround(item.srcX * sx), y0 = std::lround(item.srcY * sy);
  const SDL_Rect src{static_cast<int>(x0), static_cast<int>(y0),
                     static_cast<int>(std::lround((item.srcX + item.srcW) * sx) - x0),
                     static_cast<int>(std::lround((item.srcY + item.srcH) * sy) - y0)};
  if (src.w <= 0 || src.h <= 0) return true;
  // Opaque pixels blended at full alpha are the pixels themselves: a straight copy is faster.
  if (fastOpaque && item.picture->opaque && !item.additive && color.r == 255 && color.g == 255 &&
      color.b == 255 && color.a == 255) {
    mode = SDL_BLENDMODE_NONE;
    ++copied_;
  }
  // SDL cuts a scaled copy to a clip in the picture's pixels, rounded, which moves its texels;
  // the triangles keep them where they were. (Past the output's edge SDL scales the whole
  // copy first and then cuts it, exactly.)
  if ((src.w != dst.w || src.h != dst.h) && own &&
      (dst.x < own->x || dst.y < own->y || dst.x + dst.w > own->x + own->w ||
       dst.y + dst.h > own->y + own->h))
    return false;
  if (src.w != dst.w || src.h != dst.h) {
    // A stand-in shows for a few frames only: scaled for each on the band threads, rather than
    // kept as a copy made here.
    if (planning_ && item.picture->standIn && stepScaled(*up, src, dst, color, mode, true))
      return true;
    // The copy is kept from the second frame that draws the part at this size on: the first
    // (often a page's first) scales it for itself on the band threads rather than wait for a
    // new texture to be cleared on this one.
    if (planning_ && !sameScaledPart(*up, src, dst.w, dst.h)) {
      up->part = src;
      up->partW = dst.w;
      up->partH = dst.h;
      up->scaled.reset();
      if (stepScaled(*up, src, dst, color, mode, true)) return true;
    }
    if (Uploaded* copy = scaledCopy(*up, src, dst.w, dst.h)) {
      if (planning_) return stepCopy(*copy, {0, 0, dst.w, dst.h}, dst, color, mode);
      copy->set(color, mode);
      return SDL_RenderCopy(renderer_, copy->texture, nullptr, &dst) == 0;
    }
    if (planning_) return stepScaled(*up, src, dst, color, mode, false);
  }
  if (planning_) return stepCopy(*up, src, dst, color, mode);
  up->set(color, mode);
  return SDL_RenderCopy(renderer_, up->texture, &src, &dst) == 0;
}

bool SdlRenderer::bandPixels(Uploaded& up) {
  if (!up.pixels) {
    int access = 0;
    void* pixels = nullptr;
    if (SDL_QueryTexture(up.texture, &up.format, &access, &up.pixelsW, &up.pixelsH) != 0 ||
        access != SDL_TEXTUREACCESS_STREAMING ||
        SDL_LockTexture(up.texture, nullptr, &pixels, &up.pitch) != 0)
      return false;
    // The software renderer's texture is its surface: locking hands out its very pixels.
    SDL_UnlockTexture(up.texture);
    up.pixels = pixels;
  }
  return true;
}

void SdlRenderer::addStep(BandStep::Kind kind, std::size_t sources, const SDL_Rect& src,
                          const SDL_Rect& dst, SDL_Color color, SDL_BlendMode blend) {
  steps_.push_back(
      {kind, sources, src, dst, clip_.value_or(SDL_Rect{0, 0, outputW_, outputH_}), color, blend});
}

bool SdlRenderer::stepScaled(Uploaded& up, const SDL_Rect& src, const SDL_Rect& dst,
                             SDL_Color color, SDL_BlendMode mode, bool anywhere) {
  // Within the output SDL scales straight onto it, cut by the clip; past its edge it scales the
  // whole part onto a surface of its own first, which is drawn here the same way (as a scaled
  // copy is, anywhere).
  if (!anywhere && dst.x >= 0 && dst.y >= 0 && dst.x + dst.w <= outputW_ &&
      dst.y + dst.h <= outputH_)
    return false;
  if (!bandPixels(up)) return false;
  SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(up.pixels, up.pixelsW, up.pixelsH, 32,
                                                         up.pitch, up.format);
  if (!from || SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE) != 0) {
    SDL_FreeSurface(from);
    return false;
  }
  // Scaled only where it shows, when that picks the pixels that scaling it whole would.
  const SDL_Rect clip = clip_.value_or(SDL_Rect{0, 0, outputW_, outputH_});
  SDL_Rect shown{};
  if (!SDL_IntersectRect(&dst, &clip, &shown)) {
    SDL_FreeSurface(from);
    return true;
  }
  std::uint8_t* pixels = nullptr;
  SDL_Surface* into = nullptr;
  SDL_Rect whole{dst.x - shown.x, dst.y - shown.y, dst.w, dst.h};
  auto make = [&](const SDL_Rect& area) {
    // Left unset: the scale fills every pixel, on the band threads with the frame's other copies.
    SDL_FreeSurface(into);
    pixels = scratch_.take(static_cast<std::size_t>(area.w) * area.h * 4);
    into = SDL_CreateRGBSurfaceWithFormatFrom(pixels, area.w, area.h, 32, area.w * 4, up.format);
    return into != nullptr;
  };
  if (!make(shown) || !canScaleRows(*from, src, *into, whole)) {
    shown = dst;
    whole = {0, 0, dst.w, dst.h};
    if (!make(shown)) {
      SDL_FreeSurface(from);
      return false;
    }
  }
  pendingScales_.push_back({from, into, src, whole});
  // Let go once the bands are drawn: headers first, then the pixels they show.
  const std::size_t first = stepSources_.size();
  for (int band = 0; band < bands; ++band) {
    SDL_Surface* h =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, shown.w, shown.h, 32, shown.w * 4, up.format);
    if (!h) break;
    stepSources_.push_back(h);
    frameSurfaces_.push_back(h);
  }
  if (stepSources_.size() - first != static_cast<std::size_t>(bands)) return false;
  addStep(BandStep::Kind::Copy, first, {0, 0, shown.w, shown.h}, shown, color, mode);
  return true;
}

bool SdlRenderer::stepCopy(Uploaded& up, const SDL_Rect& src, const SDL_Rect& dst, SDL_Color color,
                           SDL_BlendMode mode) {
  if (!bandPixels(up)) return false;
  while (up.bandSources.size() < static_cast<std::size_t>(bands)) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(up.pixels, up.pixelsW, up.pixelsH, 32,
                                                        up.pitch, up.format);
    if (!s) return false;
    up.bandSources.push_back(s);
  }
  // SDL cuts the part to the texture and then scales what no longer fits the destination.
  const SDL_Rect whole{0, 0, up.pixelsW, up.pixelsH};
  SDL_Rect part{};
  if (!SDL_IntersectRect(&src, &whole, &part)) return true;
  if (part.w != dst.w || part.h != dst.h) return false;
  // Kept by value: a scaled copy let go later in this frame leaves its headers until the next.
  const std::size_t sources = stepSources_.size();
  stepSources_.insert(stepSources_.end(), up.bandSources.begin(), up.bandSources.begin() + bands);
  addStep(BandStep::Kind::Copy, sources, part, dst, color, mode);
  return true;
}

bool SdlRenderer::sameScaledPart(const Uploaded& up, const SDL_Rect& src, int w, int h) {
  return src.x == up.part.x && src.y == up.part.y && src.w == up.part.w && src.h == up.part.h &&
         w == up.partW && h == up.partH;
}

SdlRenderer::Uploaded* SdlRenderer::scaledCopy(Uploaded& up, const SDL_Rect& src, int w, int h) {
  if (sameScaledPart(up, src, w, h) && up.scaled) {
    up.usedAt = draws_;
    return up.scaled.get();
  }
  // Made whenever the part or its size changes: a scaled draw straight from the picture would
  // blend other pixels than the copy does (and than SDL does past the output's edge), so that
  // what an item shows would hang on what it showed before.
  up.part = src;
  up.partW = w;
  up.partH = h;
  up.scaled.reset();
  if (static_cast<long>(w) * h > static_cast<long>(outputW_) * outputH_) return nullptr;
  Uint32 format = 0;
  int access = 0, tw = 0, th = 0;
  if (SDL_QueryTexture(up.texture, &format, &access, &tw, &th) != 0 ||
      access != SDL_TEXTUREACCESS_STREAMING)
    return nullptr;
  // Only the software renderer draws upright items itself, so its textures are their surfaces.
  SDL_Texture* t = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, w, h);
  void* into = nullptr;
  int intoPitch = 0;
  if (!t) return nullptr;
  bool made = false;
  if (bandPixels(up) && SDL_LockTexture(t, nullptr, &into, &intoPitch) == 0) {
    // In a frame drawn in bands the copy is scaled with the frame's others at once, on the band
    // threads, before the bands draw.
    SDL_UnlockTexture(t);
    SDL_Surface* a = SDL_CreateRGBSurfaceWithFormatFrom(up.pixels, tw, th, 32, up.pitch, format);
    SDL_Surface* b = SDL_CreateRGBSurfaceWithFormatFrom(into, w, h, 32, intoPitch, format);
    made = a && b && SDL_SetSurfaceBlendMode(a, SDL_BLENDMODE_NONE) == 0;
    if (made) {
      pendingScales_.push_back({a, b, src, {0, 0, w, h}});
      // Drawn at once when not in bands (SDL's software renderer draws each copy as it comes).
      if (!planning_) finishScales();
    } else {
      SDL_FreeSurface(a);
      SDL_FreeSurface(b);
    }
  }
  if (!made) {
    SDL_DestroyTexture(t);
    return nullptr;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  up.scaled = std::make_unique<Uploaded>();
  up.scaled->owner = graveyard_;
  up.scaled->texture = t;
  up.usedAt = draws_;
  scaledOnes_.push_back(up.self);
  return up.scaled.get();
}

void SdlRenderer::drawGeometry(const DrawItem& item, const Affine& m, Uploaded* up,
                               SDL_Color color) {
  // Four triangles around the centre rather than two: SDL's software renderer takes a pair of
  // triangles that makes an upright rectangle for a plain copy, and then shows a picture turned
  // by a quarter as if it were flipped.
  static constexpr int kIndices[12] = {0, 1, 4, 1, 3, 4, 3, 2, 4, 2, 0, 4};
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  if (up) {
    const Picture& pic = *item.picture;
    u0 = static_cast<float>(item.srcX / pic.width);
    v0 = static_cast<float>(item.srcY / pic.height);
    u1 = static_cast<float>((item.srcX + item.srcW) / pic.width);
    v1 = static_cast<float>((item.srcY + item.srcH) / pic.height);
  }
  const double corners[5][2] = {{0, 0},
                                {item.width, 0},
                                {0, item.height},
                                {item.width, item.height},
                                {item.width / 2, item.height / 2}};
  const float uv[5][2] = {{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}, {(u0 + u1) / 2, (v0 + v1) / 2}};
  SDL_Vertex v[5];
  for (int i = 0; i < 5; ++i) {
    double px, py;
    m.apply(corners[i][0], corners[i][1], px, py);
    v[i].position = {static_cast<float>(px), static_cast<float>(py)};
    v[i].color = color;
    v[i].tex_coord = {uv[i][0], uv[i][1]};
  }
  const SDL_BlendMode mode = item.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
  // The vertices carry the colour; the texture's own modulation stays neutral.
  if (up)
    up->set({255, 255, 255, 255}, mode);
  else
    SDL_SetRenderDrawBlendMode(renderer_, mode);
  if (SDL_RenderGeometry(renderer_, up ? up->texture : nullptr, v, 5, kIndices, 12) != 0 &&
      !reportedDrawError_) {
    reportedDrawError_ = true;
    say(std::string("drawing failed: ") + SDL_GetError());
  }
}

namespace {

SDL_Rect toSdl(const PixelRect& r) {
  return {r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
}

PixelRect fromSdl(const SDL_Rect& r) {
  return {r.x, r.y, r.x + r.w, r.y + r.h};
}

}  // namespace

bool SdlRenderer::drawTurnedItem(const DrawItem& item, const Affine& m, Uploaded* up,
                                 SDL_Color color) {
  // Upright ones that drawUpright left are drawn by the renderer: a frame drawn in parts draws
  // them so too, and the two must meet.
  if (!software_ || (m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0) || SDL_GetRenderTarget(renderer_))
    return false;
  if (up && !bandPixels(*up)) return false;
  SDL_Surface* out = planning_ && !targets_.empty() ? targets_[0] : nullptr;
  if (!planning_) {
    SDL_Window* window = SDL_RenderGetWindow(renderer_);
    out = window ? SDL_GetWindowSurface(window) : nullptr;
  }
  if (!out || out->w != outputW_ || out->h != outputH_ || SDL_MUSTLOCK(out) ||
      !canDrawTurned(*out->format, up ? up->format : 0))
    return false;
  const auto inv = m.inverse();
  if (!inv || item.width <= 0 || item.height <= 0) return true;  // covers no pixel
  TurnedDraw t{inv->a, inv->b, inv->c, inv->d, inv->e, inv->f, item.width, item.height};
  if (up) {
    const Picture& pic = *item.picture;
    const double kx = static_cast<double>(up->pixelsW) / std::max(1, pic.width);
    const double ky = static_cast<double>(up->pixelsH) / std::max(1, pic.height);
    t.pixels = up->pixels;
    t.pitch = up->pitch;
    t.pixelsW = up->pixelsW;
    t.pixelsH = up->pixelsH;
    t.u0 = item.srcX * kx;
    t.v0 = item.srcY * ky;
    t.du = item.srcW / item.width * kx;
    t.dv = item.srcH / item.height * ky;
    t.redLow = up->format == SDL_PIXELFORMAT_ABGR8888;
  }
  t.color = color;
  t.additive = item.additive;
  const SDL_Rect reach =
      toSdl(itemPixels(item, contentToOutput(outputW_, outputH_), outputW_, outputH_));
  const SDL_Rect clip = clip_.value_or(SDL_Rect{0, 0, outputW_, outputH_});
  if (!SDL_IntersectRect(&reach, &clip, &t.bounds)) return true;
  if (planning_) {
    turns_.push_back(t);
    addStep(BandStep::Kind::Turned, turns_.size() - 1, {}, t.bounds, color,
            item.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    return true;
  }
  // What the renderer holds back lies below.
  SDL_RenderFlush(renderer_);
  drawTurned(*out, t, 0, outputH_);
  return true;
}

void SdlRenderer::draw(const Group& stage) {
  draw(drawList(stage));
}

void SdlRenderer::draw(const std::vector<DrawItem>& items) {
  std::erase_if(ahead_, [&](const Ahead& a) {
    if (a.madeAtDraw >= draws_) return false;  // kept through the next draw and its uploads
    SDL_DestroyTexture(a.texture);
    return true;
  });
  SDL_RenderSetClipRect(renderer_, nullptr);
  clip_.reset();
  const bool drawing = beginDraw();
  bool covered = false;
  const std::vector<bool> hidden =
      drawing ? hiddenItems(items, nullptr, covered) : std::vector<bool>{};
  if (drawing && drawBanded(items, {Pass{std::nullopt, hidden, covered}})) {
    endDraw();
    return;
  }
  // Cleared but where an opaque item is drawn over all of it.
  if (!covered) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }
  if (!drawing) return;
  drawItems(items, nullptr, hidden);
  endDraw();
}

bool SdlRenderer::beginDraw() {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
  outputW_ = w;
  outputH_ = h;
  ++draws_;
  hidden_ = copied_ = 0;
  banded_ = false;
  return true;
}

bool SdlRenderer::drawBanded(const std::vector<DrawItem>& items, const std::vector<Pass>& passes) {
  if (!software_ || bands < 2) return false;
  SDL_Window* window = SDL_RenderGetWindow(renderer_);
  // A hidden window's renderer draws nothing.
  if (!window || (SDL_GetWindowFlags(window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)))
    return false;
  // Nothing the renderer holds back may land after the bands.
  SDL_Surface* out = SDL_RenderFlush(renderer_) != 0 ? nullptr : SDL_GetWindowSurface(window);
  if (!out || out->w != outputW_ || out->h != outputH_ || SDL_MUSTLOCK(out) || !bandTargets(out))
    return false;
  blendFills_ = canBlendFill(*out->format);
  // Blocks of a screen each, three of them kept: enough for the stand-ins of the fullest pages.
  const std::size_t screen = static_cast<std::size_t>(outputW_) * outputH_ * 4;
  scratch_.setSizes(screen, screen * 3);
  // Bands of about the same share of what is drawn.
  std::vector<SDL_Rect> areas;
  for (const Pass& pass : passes)
    areas.push_back(pass.area.value_or(SDL_Rect{0, 0, outputW_, outputH_}));
  cuts_ = bandCuts(areas, outputH_, pool_->bands());
  steps_.clear();
  stepSources_.clear();
  planning_ = true;
  for (const Pass& pass : passes) {
    const SDL_Rect whole = pass.area.value_or(SDL_Rect{0, 0, outputW_, outputH_});
    // Black below, as the renderer clears to.
    if (!pass.covered) {
      BandStep clear;
      clear.dst = clear.clip = whole;
      clear.color = {0, 0, 0, 255};
      steps_.push_back(clear);
    }
    drawItems(items, pass.area ? &*pass.area : nullptr, pass.hidden);
  }
  planning_ = false;
  runSteps();
  clip_.reset();
  SDL_RenderSetClipRect(renderer_, nullptr);
  banded_ = true;
  return true;
}

void SdlRenderer::runSteps() {
  finishScales();
  if (!steps_.empty()) {
    // What the renderer drew before lands first.
    SDL_RenderFlush(renderer_);
    pool_->run([&](int band) {
      drawBand(targets_[band], band, cuts_[band], cuts_[band + 1], steps_, stepSources_, turns_);
    });
  }
  freeFrameSurfaces();
  steps_.clear();
  stepSources_.clear();
  turns_.clear();
}

void SdlRenderer::drawBetweenBands(const DrawItem& item, const Affine& m, Uploaded* up,
                                   SDL_Color color, const SDL_Rect* own) {
  runSteps();
  planning_ = false;
  SDL_RenderSetClipRect(renderer_, clip_ ? &*clip_ : nullptr);
  if (!drawUpright(item, m, up, color, own)) drawGeometry(item, m, up, color);
  planning_ = true;
}

void SdlRenderer::freeFrameSurfaces() {
  for (SDL_Surface* s : frameSurfaces_) SDL_FreeSurface(s);
  frameSurfaces_.clear();
  scratch_.release();
}

bool SdlRenderer::bandTargets(SDL_Surface* out) {
  if (out->format->BytesPerPixel != 4) return false;
  if (!pool_ || pool_->bands() != bands) {
    pool_.reset();
    settleBlitters(out->format->format);
    pool_ = std::make_unique<BandPool>(bands);
  }
  if (out->pixels == targetPixels_ && out->pitch == targetPitch_ && out->w == targetW_ &&
      out->h == targetH_ && out->format->format == targetFormat_ &&
      targets_.size() == static_cast<std::size_t>(bands))
    return true;
  for (SDL_Surface* t : targets_) SDL_FreeSurface(t);
  targets_.clear();
  targetPixels_ = nullptr;
  // Each over the whole output, cut to its rows by its clip: the rows change with the parts.
  for (int band = 0; band < bands; ++band) {
    SDL_Surface* t = SDL_CreateRGBSurfaceWithFormatFrom(out->pixels, out->w, out->h, 32, out->pitch,
                                                        out->format->format);
    if (!t) return false;
    targets_.push_back(t);
  }
  targetPixels_ = out->pixels;
  targetPitch_ = out->pitch;
  targetW_ = out->w;
  targetH_ = out->h;
  targetFormat_ = out->format->format;
  return true;
}

std::vector<bool> SdlRenderer::hiddenItems(const std::vector<DrawItem>& items, const SDL_Rect* area,
                                           bool& covered) {
  covered = false;
  // Triangles drawn by other renderers may reach pixels that a copy would not.
  if (!software_ || !fastOpaque) return std::vector<bool>(items.size(), false);
  const Affine view = contentToOutput(outputW_, outputH_);
  const PixelRect whole = area ? fromSdl(*area) : PixelRect{0, 0, outputW_, outputH_};
  std::vector<PixelRect> bounds, covers;
  bounds.reserve(items.size());
  covers.reserve(items.size());
  for (const DrawItem& item : items) {
    bounds.push_back(itemPixels(item, view, outputW_, outputH_).cut(whole));
    PixelRect c = coverPixels(item, view, outputW_, outputH_).cut(whole);
    // A picture that cannot be shown covers nothing.
    if (!c.empty() && item.picture && !textureFor(*item.picture)) c = {};
    covers.push_back(c);
    if (c.holds(whole)) covered = true;
  }
  std::vector<bool> hidden = hiddenUnder(bounds, covers);
  hidden_ += static_cast<std::size_t>(std::count(hidden.begin(), hidden.end(), true));
  return hidden;
}

void SdlRenderer::drawItems(const std::vector<DrawItem>& items, const SDL_Rect* area,
                            const std::vector<bool>& hidden) {
  const Affine view = contentToOutput(outputW_, outputH_);
  const PixelRect inArea = area ? fromSdl(*area) : PixelRect{};
  for (std::size_t i = 0; i < items.size(); ++i) {
    const DrawItem& item = items[i];
    if (i < hidden.size() && hidden[i]) continue;
    if (area) {
      const PixelRect p = itemPixels(item, view, outputW_, outputH_);
      if (p.x1 <= inArea.x0 || inArea.x1 <= p.x0 || p.y1 <= inArea.y0 || inArea.y1 <= p.y0)
        continue;
    }
    Uploaded* up = nullptr;
    if (item.picture) {
      up = textureFor(*item.picture);
      if (!up) continue;
    }
    const SDL_Color color = item.picture ? SDL_Color{toByte(item.tint.r), toByte(item.tint.g),
                                                     toByte(item.tint.b), toByte(item.alpha)}
                                         : SDL_Color{toByte(item.color.r), toByte(item.color.g),
                                                     toByte(item.color.b), toByte(item.alpha)};
    std::optional<SDL_Rect> own;
    if (item.clip) {
      const PixelRect c = clipPixels(*item.clip, view);
      if (c.x1 <= c.x0 || c.y1 <= c.y0) continue;
      own = toSdl(c);
    }
    if (area) {
      SDL_Rect cut{};
      if (!SDL_IntersectRect(area, own ? &*own : area, &cut)) continue;
      setClip(&cut);
    } else {
      setClip(own ? &*own : nullptr);
    }
    const Affine m = view * item.toContent;
    const std::size_t copied = copied_;
    if (software_ && drawUpright(item, m, up, color, own ? &*own : nullptr)) continue;
    if (drawTurnedItem(item, m, up, color)) continue;
    if (planning_) {
      // The renderer draws it, after the bands of what came before and before those of what
      // comes after.
      copied_ = copied;
      drawBetweenBands(item, m, up, color, own ? &*own : nullptr);
      continue;
    }
    drawGeometry(item, m, up, color);
  }
}

void SdlRenderer::finishScales() {
  if (pendingScales_.empty()) return;
  // Each copy in strips of rows, one for each band, so that a single large one is shared too;
  // one that only SDL can scale goes whole to one band.
  const int n = pool_ ? pool_->bands() : 1;
  auto scale = [&](int band) {
    for (std::size_t i = 0; i < pendingScales_.size(); ++i) {
      PendingScale& p = pendingScales_[i];
      if (canScaleRows(*p.from, p.part, *p.into, p.whole)) {
        const long h = p.into->h;
        scaleRows(*p.from, p.part, *p.into, p.whole, static_cast<int>(h * band / n),
                  static_cast<int>(h * (band + 1) / n));
      } else if (i % static_cast<std::size_t>(n) == static_cast<std::size_t>(band)) {
        SDL_BlitScaled(p.from, &p.part, p.into, &p.whole);
      }
    }
  };
  if (n > 1)
    pool_->run(scale);
  else
    scale(0);
  for (PendingScale& p : pendingScales_) {
    SDL_FreeSurface(p.from);
    SDL_FreeSurface(p.into);
  }
  pendingScales_.clear();
}

void SdlRenderer::endDraw() {
  finishScales();
  setClip(nullptr);
  // Scaled copies that this frame did not show go.
  std::erase_if(scaledOnes_, [&](const std::weak_ptr<Uploaded>& weak) {
    const auto up = weak.lock();
    if (!up || !up->scaled) return true;
    if (up->usedAt == draws_) return false;
    up->scaled.reset();
    return true;
  });
}

void SdlRenderer::drawParts(const std::vector<DrawItem>& items,
                            const std::vector<PixelRect>& parts) {
  std::erase_if(ahead_, [&](const Ahead& a) {
    if (a.madeAtDraw >= draws_) return false;
    SDL_DestroyTexture(a.texture);
    return true;
  });
  SDL_RenderSetClipRect(renderer_, nullptr);
  clip_.reset();
  if (!beginDraw()) return;
  // What stays on the screen keeps its scaled copies.
  for (const DrawItem& item : items)
    if (auto* up = item.picture ? static_cast<Uploaded*>(item.picture->texture.get()) : nullptr;
        up && up->owner == graveyard_ && up->scaled)
      up->usedAt = draws_;
  std::vector<Pass> passes;
  long area = 0;
  for (const PixelRect& p : parts) {
    Pass pass;
    pass.area = toSdl(p);
    pass.hidden = hiddenItems(items, &*pass.area, pass.covered);
    area += static_cast<long>(pass.area->w) * pass.area->h;
    passes.push_back(std::move(pass));
  }
  // Small parts are not worth waking the bands for.
  if (3 * area > static_cast<long>(outputW_) * outputH_ && drawBanded(items, passes)) {
    endDraw();
    return;
  }
  for (const Pass& pass : passes) {
    const SDL_Rect& r = *pass.area;
    // Black below, as a whole frame clears to.
    setClip(&r);
    if (!pass.covered) {
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      SDL_RenderFillRect(renderer_, &r);
    }
    drawItems(items, &r, pass.hidden);
  }
  endDraw();
}

void SdlRenderer::present() {
  SDL_RenderPresent(renderer_);
}

void SdlRenderer::present(const std::vector<PixelRect>& parts) {
  SDL_Window* window = software_ ? SDL_RenderGetWindow(renderer_) : nullptr;
  if (!window || parts.empty()) {
    SDL_RenderPresent(renderer_);
    return;
  }
  std::vector<SDL_Rect> rects;
  for (const PixelRect& p : parts) rects.push_back(toSdl(p));
  // The software renderer's output is the window's surface: drawn through, only the parts that
  // changed go to the screen.
  SDL_RenderFlush(renderer_);
  if (SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size())) != 0)
    SDL_RenderPresent(renderer_);
}

void SdlRenderer::collect() {
  graveyard_->destroyDead();
}

Picture SdlRenderer::readPixels() const {
  Picture out;
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return out;
  out.width = w;
  out.height = h;
  out.rgba.resize(static_cast<std::size_t>(w) * h * 4);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), w * 4) != 0)
    return Picture{};
  return out;
}

}  // namespace engine::sdl
