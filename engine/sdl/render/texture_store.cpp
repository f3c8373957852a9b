#include "engine/sdl/render/texture_store.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <tuple>

#include "engine/base/console.h"
#include "engine/sdl/render/band_frame.h"
#include "engine/sdl/render/band_pool.h"

namespace engine::sdl {

void RendererHooks::say(const std::string& text) const {
  engine::say(console, text);
}

// Textures must be destroyed on the thread that draws, but a picture may be dropped anywhere
// (the picture cache's workers too): dropped textures wait here for the next draw.
struct TextureGraveyard {
  std::mutex mutex;
  std::vector<SDL_Texture*> dead;
  // Headers of band threads over texture pixels: SDL ties a source's blit state to its last
  // destination, so they are freed only while no band is drawn.
  std::vector<SDL_Surface*> deadHeaders;
  bool alive = true;  // false once the store is gone, and with it every texture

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

PictureTexture::~PictureTexture() {
  if (owner) owner->bury(texture, bandSources);
}

void PictureTexture::set(SDL_Color want, SDL_BlendMode mode) {
  if (want.r != mod.r || want.g != mod.g || want.b != mod.b)
    SDL_SetTextureColorMod(texture, want.r, want.g, want.b);
  if (want.a != mod.a) SDL_SetTextureAlphaMod(texture, want.a);
  if (mode != blend) SDL_SetTextureBlendMode(texture, mode);
  mod = want;
  blend = mode;
}

TextureStore::TextureStore(SDL_Renderer* renderer, bool software, bool smooth,
                           const RendererHooks& hooks)
    : renderer_(renderer),
      software_(software),
      smooth_(smooth),
      hooks_(hooks),
      graveyard_(std::make_shared<TextureGraveyard>()) {}

TextureStore::~TextureStore() {
  for (PendingScale& p : pendingScales_) {
    SDL_FreeSurface(p.from);
    SDL_FreeSurface(p.into);
  }
  for (const Ahead& a : ahead_) SDL_DestroyTexture(a.texture);
  graveyard_->destroyDead();
  std::lock_guard lock(graveyard_->mutex);
  graveyard_->alive = false;
  for (SDL_Surface* h : graveyard_->deadHeaders) SDL_FreeSurface(h);
  graveyard_->deadHeaders.clear();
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

std::pair<int, int> TextureStore::textureSize(const std::string& path, int width,
                                              int height) const {
  if (!software_ || path.empty() || !hooks_.drawnSize) return {width, height};
  const auto drawn = hooks_.drawnSize(path);
  if (!drawn) return {width, height};
  const auto w = static_cast<int>(std::lround(drawn->first));
  const auto h = static_cast<int>(std::lround(drawn->second));
  // Only smaller on both sides: a picture drawn larger keeps every pixel it has.
  if (w <= 0 || h <= 0 || w >= width || h >= height) return {width, height};
  return {w, h};
}

void TextureStore::makeAhead(const std::string& path, int width, int height) {
  if (path.empty() || width <= 0 || height <= 0) return;
  std::tie(width, height) = textureSize(path, width, height);
  for (const Ahead& a : ahead_)
    if (a.path == path && a.width == width && a.height == height) return;
  if (SDL_Texture* t = emptyTexture(renderer_, software_, width, height))
    ahead_.push_back({path, width, height, t, draws_});
}

std::vector<PictureTexture*> TextureStore::resolve(const std::vector<DrawItem>& items) {
  std::vector<PictureTexture*> textures;
  textures.reserve(items.size());
  for (const DrawItem& item : items)
    textures.push_back(item.picture ? textureFor(*item.picture) : nullptr);
  return textures;
}

PictureTexture* TextureStore::textureFor(const Picture& picture) {
  if (auto* up = static_cast<PictureTexture*>(picture.texture.get()); up && up->owner == graveyard_)
    return up->texture ? up : nullptr;
  auto up = std::make_shared<PictureTexture>();
  up->owner = graveyard_;
  up->self = up;
  // Pixels that went to an earlier renderer's texture come from the picture cache again.
  PictureHandle again;
  const std::uint8_t* pixels = picture.rgba.data();
  if (picture.pixelsReleased()) {
    again = hooks_.pictures ? hooks_.pictures->pixelsAgain(picture) : nullptr;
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
    if (software_) texturePixels(*up);
    if (hooks_.pictures) hooks_.pictures->uploaded(picture);
  } else {
    hooks_.say("picture " + picture.path + " cannot be shown: " + SDL_GetError());
  }
  picture.texture = up;
  return up->texture ? up.get() : nullptr;
}

void TextureStore::startDraw(bool counted) {
  std::erase_if(ahead_, [&](const Ahead& a) {
    if (a.madeAtDraw >= draws_) return false;  // kept through the next draw and its uploads
    SDL_DestroyTexture(a.texture);
    return true;
  });
  if (counted) ++draws_;
}

void TextureStore::endDraw() {
  std::erase_if(scaledOnes_, [&](const std::weak_ptr<PictureTexture>& weak) {
    const auto up = weak.lock();
    if (!up || !up->scaled) return true;
    if (up->usedAt == draws_) return false;
    up->scaled.reset();
    return true;
  });
}

void TextureStore::keepCopiesOf(const std::vector<PictureTexture*>& textures) {
  for (PictureTexture* up : textures)
    if (up && up->scaled) up->usedAt = draws_;
}

void TextureStore::collect() {
  graveyard_->destroyDead();
}

bool TextureStore::texturePixels(PictureTexture& up) {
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

bool TextureStore::bandSources(PictureTexture& up, int bands) {
  if (!texturePixels(up)) return false;
  while (up.bandSources.size() < static_cast<std::size_t>(bands)) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(up.pixels, up.pixelsW, up.pixelsH, 32,
                                                        up.pitch, up.format);
    if (!s) return false;
    up.bandSources.push_back(s);
  }
  return true;
}

bool TextureStore::samePart(const PictureTexture& up, const SDL_Rect& src, int w, int h) {
  return src.x == up.part.x && src.y == up.part.y && src.w == up.part.w && src.h == up.part.h &&
         w == up.partW && h == up.partH;
}

void TextureStore::askPart(PictureTexture& up, const SDL_Rect& src, int w, int h) {
  up.part = src;
  up.partW = w;
  up.partH = h;
  up.scaled.reset();
}

PictureTexture* TextureStore::scaledCopy(PictureTexture& up, const SDL_Rect& src, int w, int h,
                                         int outputW, int outputH) {
  if (samePart(up, src, w, h) && up.scaled) {
    up.usedAt = draws_;
    return up.scaled.get();
  }
  // Made whenever the part or its size changes: a scaled draw straight from the picture would
  // blend other pixels than the copy does (and than SDL does past the output's edge), so that
  // what an item shows would hang on what it showed before.
  askPart(up, src, w, h);
  if (static_cast<long>(w) * h > static_cast<long>(outputW) * outputH) return nullptr;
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
  if (texturePixels(up) && SDL_LockTexture(t, nullptr, &into, &intoPitch) == 0) {
    // Scaled with the frame's other copies at once, on the band threads, before anything draws.
    SDL_UnlockTexture(t);
    SDL_Surface* a = SDL_CreateRGBSurfaceWithFormatFrom(up.pixels, tw, th, 32, up.pitch, format);
    SDL_Surface* b = SDL_CreateRGBSurfaceWithFormatFrom(into, w, h, 32, intoPitch, format);
    made = a && b && SDL_SetSurfaceBlendMode(a, SDL_BLENDMODE_NONE) == 0;
    if (made) {
      pendingScales_.push_back({a, b, src, {0, 0, w, h}});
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
  up.scaled = std::make_unique<PictureTexture>();
  up.scaled->owner = graveyard_;
  up.scaled->texture = t;
  up.usedAt = draws_;
  scaledOnes_.push_back(up.self);
  return up.scaled.get();
}

PictureTexture* TextureStore::keptCopy(PictureTexture& up, const SDL_Rect& src, int w, int h) {
  return samePart(up, src, w, h) ? up.scaled.get() : nullptr;
}

void TextureStore::finishScales(BandPool* pool) {
  runScales(pendingScales_, pool);
}

}  // namespace engine::sdl
