#include "engine/sdl/sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <vector>

#include "engine/draw_list.h"

namespace engine::sdl {

// Textures must be destroyed on the thread that draws, but a picture may be dropped anywhere
// (the picture cache's workers too): dropped textures wait here for the next draw.
struct SdlRenderer::Graveyard {
  std::mutex mutex;
  std::vector<SDL_Texture*> dead;
  bool alive = true;  // false once the renderer is gone, which destroyed every texture itself

  void bury(SDL_Texture* t) {
    std::lock_guard lock(mutex);
    if (alive && t) dead.push_back(t);
  }
  void destroyDead() {
    std::vector<SDL_Texture*> now;
    {
      std::lock_guard lock(mutex);
      now.swap(dead);
    }
    for (SDL_Texture* t : now) SDL_DestroyTexture(t);
  }
};

// What Picture::texture holds: the texture and the renderer it belongs to.
struct SdlRenderer::Uploaded {
  SDL_Texture* texture = nullptr;  // nullptr: the upload failed, and is not tried again
  std::shared_ptr<Graveyard> owner;
  ~Uploaded() { owner->bury(texture); }
};

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, bool smooth)
    : renderer_(renderer), smooth_(smooth), graveyard_(std::make_shared<Graveyard>()) {}

SdlRenderer::~SdlRenderer() {
  graveyard_->destroyDead();
  std::lock_guard lock(graveyard_->mutex);
  graveyard_->alive = false;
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

SDL_Texture* SdlRenderer::textureFor(const Picture& picture) {
  if (auto* up = static_cast<Uploaded*>(picture.texture.get()); up && up->owner == graveyard_)
    return up->texture;
  auto up = std::make_shared<Uploaded>();
  up->owner = graveyard_;
  // Pixels that went to an earlier renderer's texture come from the file again.
  PictureHandle again;
  const std::uint8_t* pixels = picture.rgba.data();
  if (picture.rgba.size() < picture.bytes() && !picture.path.empty()) {
    const int shrink = static_cast<int>(
        std::lround(static_cast<double>(picture.fileWidth()) / std::max(1, picture.width)));
    again = decodePicture(picture.path, shrink);
    pixels = again && again->width == picture.width && again->height == picture.height
                 ? again->rgba.data()
                 : nullptr;
  } else if (picture.rgba.size() < picture.bytes()) {
    pixels = nullptr;
  }
  SDL_Texture* t = pixels
                       ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                           SDL_TEXTUREACCESS_STATIC, picture.width, picture.height)
                       : nullptr;
  if (t && SDL_UpdateTexture(t, nullptr, pixels, picture.width * 4) == 0) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    up->texture = t;
    // A picture that no file holds (drawn text) could not be made again.
    if (dropPixelsAfterUpload && !picture.path.empty())
      std::vector<std::uint8_t>().swap(picture.rgba);
  } else {
    if (t) SDL_DestroyTexture(t);
    say("picture " + picture.path + " cannot be shown: " + SDL_GetError());
  }
  picture.texture = up;
  return up->texture;
}

void SdlRenderer::draw(const Group& stage) {
  graveyard_->destroyDead();
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
  const Affine view = contentToOutput(w, h);
  // Four triangles around the centre rather than two: SDL's software renderer takes a pair of
  // triangles that makes an upright rectangle for a plain copy, and then shows a picture turned
  // by a quarter as if it were flipped.
  static constexpr int kIndices[12] = {0, 1, 4, 1, 3, 4, 3, 2, 4, 2, 0, 4};
  for (const DrawItem& item : drawList(stage)) {
    SDL_Texture* texture = nullptr;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (item.picture) {
      const Picture& pic = *item.picture;
      texture = textureFor(pic);
      if (!texture) continue;
      u0 = static_cast<float>(item.srcX / pic.width);
      v0 = static_cast<float>(item.srcY / pic.height);
      u1 = static_cast<float>((item.srcX + item.srcW) / pic.width);
      v1 = static_cast<float>((item.srcY + item.srcH) / pic.height);
    }
    auto byte = [](double v) {
      return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
    };
    const SDL_Color color = item.picture ? SDL_Color{byte(item.tint.r), byte(item.tint.g),
                                                     byte(item.tint.b), byte(item.alpha)}
                                         : SDL_Color{byte(item.color.r), byte(item.color.g),
                                                     byte(item.color.b), byte(item.alpha)};
    if (item.clip) {
      const PixelRect c = clipPixels(*item.clip, view);
      if (c.x1 <= c.x0 || c.y1 <= c.y0) continue;
      const SDL_Rect r{c.x0, c.y0, c.x1 - c.x0, c.y1 - c.y0};
      SDL_RenderSetClipRect(renderer_, &r);
    } else {
      SDL_RenderSetClipRect(renderer_, nullptr);
    }
    const Affine m = view * item.toContent;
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
    SDL_BlendMode before = SDL_BLENDMODE_BLEND;
    if (texture) {
      SDL_SetTextureBlendMode(texture, mode);
    } else if (item.additive) {
      SDL_GetRenderDrawBlendMode(renderer_, &before);
      SDL_SetRenderDrawBlendMode(renderer_, mode);
    }
    if (SDL_RenderGeometry(renderer_, texture, v, 5, kIndices, 12) != 0 && !reportedDrawError_) {
      reportedDrawError_ = true;
      say(std::string("drawing failed: ") + SDL_GetError());
    }
    if (!texture && item.additive) SDL_SetRenderDrawBlendMode(renderer_, before);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlRenderer::present() {
  SDL_RenderPresent(renderer_);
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
