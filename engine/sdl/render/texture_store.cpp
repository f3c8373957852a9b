#include "engine/sdl/render/texture_store.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <tuple>

#include "engine/base/console.h"
#include "engine/base/format.h"
#include "engine/sdl/render/band_frame.h"
#include "engine/sdl/render/band_pool.h"

namespace engine::sdl {

void RendererHooks::say(const std::string& text) const {
  engine::say(console, text);
}

PictureTexture::PictureTexture(SDL_Texture* texture, int pictureW, int pictureH, int textureW,
                               int textureH)
    : texture_(texture),
      pictureW_(std::max(1, pictureW)),
      pictureH_(std::max(1, pictureH)),
      textureW_(textureW),
      textureH_(textureH) {}

PictureTexture::~PictureTexture() {
  // The copy first: its headers may have blitted from this one's.
  scaled_.reset();
  for (SDL_Surface* h : bandSources_) SDL_FreeSurface(h);
  if (texture_) SDL_DestroyTexture(texture_);
}

void PictureTexture::set(SDL_Color want, SDL_BlendMode mode) {
  if (want.r != mod_.r || want.g != mod_.g || want.b != mod_.b)
    SDL_SetTextureColorMod(texture_, want.r, want.g, want.b);
  if (want.a != mod_.a) SDL_SetTextureAlphaMod(texture_, want.a);
  if (mode != blend_) SDL_SetTextureBlendMode(texture_, mode);
  mod_ = want;
  blend_ = mode;
}

bool PictureTexture::readPixels() {
  if (pixels_.data) return true;
  int access = 0;
  void* data = nullptr;
  TexturePixels read;
  if (SDL_QueryTexture(texture_, &read.format, &access, &read.width, &read.height) != 0 ||
      access != SDL_TEXTUREACCESS_STREAMING ||
      SDL_LockTexture(texture_, nullptr, &data, &read.pitch) != 0)
    return false;
  // The software renderer's texture is its surface: locking hands out its very pixels.
  SDL_UnlockTexture(texture_);
  read.data = data;
  pixels_ = read;
  return true;
}

SDL_Surface* const* PictureTexture::bandSources(int bands) {
  if (!readPixels()) return nullptr;
  while (bandSources_.size() < static_cast<std::size_t>(bands)) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels_.data, pixels_.width, pixels_.height,
                                                        32, pixels_.pitch, pixels_.format);
    if (!s) return nullptr;
    bandSources_.push_back(s);
  }
  return bandSources_.data();
}

bool PictureTexture::samePart(const SDL_Rect& src, int w, int h) const {
  return src.x == part_.x && src.y == part_.y && src.w == part_.w && src.h == part_.h &&
         w == partW_ && h == partH_;
}

std::unique_ptr<PictureTexture> PictureTexture::askPart(const SDL_Rect& src, int w, int h) {
  part_ = src;
  partW_ = w;
  partH_ = h;
  return std::move(scaled_);
}

PictureTexture* PictureTexture::keptCopy(const SDL_Rect& src, int w, int h) const {
  return samePart(src, w, h) ? scaled_.get() : nullptr;
}

PictureTexture* PictureTexture::keepCopy(std::unique_ptr<PictureTexture> copy, std::uint64_t draw) {
  scaled_ = std::move(copy);
  shownAt_ = draw;
  return scaled_.get();
}

void PictureTexture::copyShownBy(std::uint64_t draw) {
  if (scaled_) shownAt_ = draw;
}

std::unique_ptr<PictureTexture> PictureTexture::dropCopyUnless(std::uint64_t draw) {
  if (shownAt_ == draw) return nullptr;
  return std::move(scaled_);
}

TextureStore::TextureStore(SDL_Renderer* renderer, bool software, bool smooth,
                           const RendererHooks& hooks)
    : renderer_(renderer), software_(software), smooth_(smooth), hooks_(hooks) {}

TextureStore::~TextureStore() {
  for (PendingScale& p : pendingScales_) {
    SDL_FreeSurface(p.from);
    SDL_FreeSurface(p.into);
  }
  for (const Ahead& a : ahead_) SDL_DestroyTexture(a.texture);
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
    textures.push_back(item.picture ? textureFor(item.picture) : nullptr);
  return textures;
}

const PictureTexture* TextureStore::find(const Picture& picture) const {
  const auto it = held_.find(&picture);
  return it != held_.end() && !it->second.picture.expired() ? it->second.texture.get() : nullptr;
}

PictureTexture* TextureStore::textureFor(const PictureHandle& picture) {
  auto [it, made] = held_.try_emplace(picture.get());
  // One held for a picture gone, whose place a new one took, is not this one's.
  if (!made && it->second.picture.expired()) made = true;
  if (made) it->second = {picture, make(*picture)};
  return it->second.texture.get();
}

std::unique_ptr<PictureTexture> TextureStore::make(const Picture& picture) {
  // Pixels that went to an earlier renderer's texture come from the picture cache again.
  PictureHandle again;
  const std::uint8_t* pixels = picture.holdsPixels() ? picture.rgba.data() : nullptr;
  if (picture.pixelsReleased()) {
    again = hooks_.pictures ? hooks_.pictures->pixelsAgain(picture) : nullptr;
    pixels = again && again->holdsPixels() ? again->rgba.data() : nullptr;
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
  if (!pixels && made) SDL_DestroyTexture(made);
  if (!t) {
    hooks_.say("picture " + shownName(picture.path) + " cannot be shown: " + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  // The software renderer shows the nearest texel, as its triangles always did: scaled
  // copies that filter would go through new surfaces on every copy there.
  SDL_SetTextureScaleMode(t, smooth_ && !software_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  auto texture = std::make_unique<PictureTexture>(t, picture.width, picture.height, tw, th);
  if (software_) texture->readPixels();
  if (hooks_.pictures) hooks_.pictures->uploaded(picture);
  return texture;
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
  for (auto& [picture, held] : held_)
    if (held.texture) retire(held.texture->dropCopyUnless(draws_));
}

void TextureStore::keepCopiesOf(const std::vector<PictureTexture*>& textures) {
  for (PictureTexture* t : textures)
    if (t) t->copyShownBy(draws_);
}

void TextureStore::collect() {
  std::erase_if(held_, [](const auto& kv) { return kv.second.picture.expired(); });
  retired_.clear();
}

void TextureStore::retire(std::unique_ptr<PictureTexture> copy) {
  if (copy) retired_.push_back(std::move(copy));
}

PictureTexture* TextureStore::scaledCopy(PictureTexture& up, const SDL_Rect& src, int w, int h,
                                         int outputW, int outputH) {
  if (PictureTexture* kept = up.keptCopy(src, w, h)) {
    up.copyShownBy(draws_);
    return kept;
  }
  // Made whenever the part or its size changes: a scaled draw straight from the picture would
  // blend other pixels than the copy does (and than SDL does past the output's edge), so that
  // what an item shows would hang on what it showed before.
  retire(up.askPart(src, w, h));
  if (static_cast<long>(w) * h > static_cast<long>(outputW) * outputH) return nullptr;
  // Only the software renderer draws upright items itself, so its textures are their surfaces.
  if (!up.readPixels()) return nullptr;
  const TexturePixels& from = *up.pixels();
  SDL_Texture* t = SDL_CreateTexture(renderer_, from.format, SDL_TEXTUREACCESS_STREAMING, w, h);
  if (!t) return nullptr;
  auto copy = std::make_unique<PictureTexture>(t, w, h, w, h);
  if (!copy->readPixels()) return nullptr;
  const TexturePixels& into = *copy->pixels();
  // Scaled with the frame's other copies at once, on the band threads, before anything draws.
  SDL_Surface* a = SDL_CreateRGBSurfaceWithFormatFrom(from.data, from.width, from.height, 32,
                                                      from.pitch, from.format);
  SDL_Surface* b = SDL_CreateRGBSurfaceWithFormatFrom(into.data, w, h, 32, into.pitch, into.format);
  if (!a || !b || SDL_SetSurfaceBlendMode(a, SDL_BLENDMODE_NONE) != 0) {
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
    return nullptr;
  }
  pendingScales_.push_back({a, b, src, {0, 0, w, h}});
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return up.keepCopy(std::move(copy), draws_);
}

void TextureStore::finishScales(BandPool* pool) {
  runScales(pendingScales_, pool);
}

}  // namespace engine::sdl
