#include "engine/sdl/render/band_executor.h"

#include "engine/sdl/render/pixel_format.h"

namespace engine::sdl {

BandExecutor::~BandExecutor() {
  pool_.reset();
  // Freed before the textures, they leave the texture headers that blitted to them tied to
  // nothing.
  for (SDL_Surface* t : targets_) SDL_FreeSurface(t);
}

bool BandExecutor::startFrame(SDL_Renderer* renderer, const FrameOutput& out, int bands) {
  if (!out.traits.wholePixels || bands < 2) return false;
  SDL_Window* window = SDL_RenderGetWindow(renderer);
  // A hidden window's renderer draws nothing.
  if (!window || (SDL_GetWindowFlags(window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)))
    return false;
  // Nothing the renderer holds back may land after the bands.
  SDL_Surface* surface = SDL_RenderFlush(renderer) != 0 ? nullptr : SDL_GetWindowSurface(window);
  renderer_ = renderer;
  outputW_ = out.width;
  outputH_ = out.height;
  bands_ = bands;
  if (!surface || surface->w != outputW_ || surface->h != outputH_ || SDL_MUSTLOCK(surface) ||
      !bandTargets(surface))
    return false;
  blendFills_ = isXrgbWords(*surface->format);
  // Blocks of a screen each, three kept: enough for the smaller copies of the fullest pages.
  const std::size_t screen = static_cast<std::size_t>(outputW_) * outputH_ * 4;
  scratch_.setSizes(screen, screen * 3);
  return true;
}

void BandExecutor::draw(const std::vector<DrawStep>& steps, const std::vector<SDL_Rect>& areas,
                        SdlExecutor& between) {
  // Bands of about the same share of what is drawn.
  cuts_ = bandCuts(areas, outputH_, pool_->bands());
  steps_.clear();
  stepSources_.clear();
  for (const DrawStep& s : steps) {
    if (add(s)) continue;
    // The renderer draws it, after the bands of what came before and before those of what
    // comes after.
    runSteps();
    between.draw(s);
  }
  runSteps();
}

bool BandExecutor::add(const DrawStep& s) {
  switch (s.kind) {
    case DrawStep::Kind::Clear: {
      BandStep clear;
      clear.dst = clear.clip = s.dst;
      clear.color = {0, 0, 0, 255};
      steps_.push_back(clear);
      return true;
    }
    case DrawStep::Kind::Fill:
      if (s.blend == SDL_BLENDMODE_NONE)
        addStep(BandStep::Kind::Fill, 0, {}, s.dst, s);
      else if (s.blend == SDL_BLENDMODE_BLEND && blendFills_)
        addStep(BandStep::Kind::BlendFill, 0, {}, s.dst, s);
      else
        return false;
      return true;
    case DrawStep::Kind::Copy:
      return addCopy(s, *s.texture, s.src);
    case DrawStep::Kind::Scaled:
      if (s.scale == DrawStep::Scale::Once) return addScaled(s);
      if (PictureTexture* copy = s.scale == DrawStep::Scale::Kept
                                     ? s.texture->keptCopy(s.src, s.dst.w, s.dst.h)
                                     : nullptr)
        return addCopy(s, *copy, {0, 0, s.dst.w, s.dst.h});
      return false;
    case DrawStep::Kind::Turned:
      turns_.push_back(s.turned);
      addStep(BandStep::Kind::Turned, turns_.size() - 1, {}, s.dst, s);
      return true;
    case DrawStep::Kind::Geometry:
      return false;
  }
  return false;
}

void BandExecutor::addStep(BandStep::Kind kind, std::size_t sources, const SDL_Rect& src,
                           const SDL_Rect& dst, const DrawStep& s) {
  steps_.push_back({kind, sources, src, dst, s.clip.value_or(SDL_Rect{0, 0, outputW_, outputH_}),
                    s.color, s.blend});
}

bool BandExecutor::addCopy(const DrawStep& s, PictureTexture& t, const SDL_Rect& src) {
  SDL_Surface* const* sources = t.bandSources(bands_);
  if (!sources) return false;
  // SDL cuts the part to the texture and then scales what no longer fits the destination.
  const SDL_Rect whole{0, 0, t.pixels()->width, t.pixels()->height};
  SDL_Rect part{};
  if (!SDL_IntersectRect(&src, &whole, &part)) return true;
  if (part.w != s.dst.w || part.h != s.dst.h) return false;
  // Kept by value: a scaled copy let go later in this frame leaves its headers until the next.
  const std::size_t first = stepSources_.size();
  stepSources_.insert(stepSources_.end(), sources, sources + bands_);
  addStep(BandStep::Kind::Copy, first, part, s.dst, s);
  return true;
}

bool BandExecutor::addScaled(const DrawStep& s) {
  PictureTexture& t = *s.texture;
  const SDL_Rect& dst = s.dst;
  const SDL_Rect clip = s.clip.value_or(SDL_Rect{0, 0, outputW_, outputH_});
  SDL_Rect shown{};
  if (!SDL_IntersectRect(&dst, &clip, &shown)) return true;
  SDL_Surface* from = sourceOf(t);
  if (!from) return false;
  // Scaled only where it shows, when that picks the pixels that scaling it whole would.
  SDL_Rect whole = wholeAround(dst, shown);
  const Uint32 format = from->format->format;
  SDL_Surface* into = scratchSurface(shown, format);
  if (!into || !canScaleRows(*from, s.src, *into, whole)) {
    SDL_FreeSurface(into);
    shown = dst;
    whole = {0, 0, dst.w, dst.h};
    into = scratchSurface(shown, format);
  }
  if (!into) {
    SDL_FreeSurface(from);
    return false;
  }
  // Scaled with the other copies of the bands' steps before they draw, which frees both.
  scales_.push_back({from, into, s.src, whole});
  const std::size_t first = stepSources_.size();
  if (!addFrameSources(*into)) return false;
  addStep(BandStep::Kind::Copy, first, {0, 0, shown.w, shown.h}, shown, s);
  return true;
}

SDL_Surface* BandExecutor::sourceOf(PictureTexture& t) {
  if (!t.readPixels()) return nullptr;
  const TexturePixels& p = *t.pixels();
  SDL_Surface* from =
      SDL_CreateRGBSurfaceWithFormatFrom(p.data, p.width, p.height, 32, p.pitch, p.format);
  if (from && SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE) == 0) return from;
  SDL_FreeSurface(from);
  return nullptr;
}

SDL_Surface* BandExecutor::scratchSurface(const SDL_Rect& area, Uint32 format) {
  // Left unset: the scale fills every pixel, on the band threads with the frame's other copies.
  std::uint8_t* pixels = scratch_.take(static_cast<std::size_t>(area.w) * area.h * 4);
  return SDL_CreateRGBSurfaceWithFormatFrom(pixels, area.w, area.h, 32, area.w * 4, format);
}

bool BandExecutor::addFrameSources(const SDL_Surface& pixels) {
  // Let go once the bands are drawn: headers first, then the pixels they show.
  for (int band = 0; band < bands_; ++band) {
    SDL_Surface* h = SDL_CreateRGBSurfaceWithFormatFrom(pixels.pixels, pixels.w, pixels.h, 32,
                                                        pixels.pitch, pixels.format->format);
    if (!h) return false;
    stepSources_.push_back(h);
    frameSurfaces_.push_back(h);
  }
  return true;
}

void BandExecutor::runSteps() {
  runScales(scales_, pool_.get());
  if (!steps_.empty()) {
    // What the renderer drew before lands first.
    SDL_RenderFlush(renderer_);
    pool_->run([&](int band) {
      drawBand(targets_[band], band, cuts_[band], cuts_[band + 1], steps_, stepSources_, turns_);
    });
  }
  for (SDL_Surface* s : frameSurfaces_) SDL_FreeSurface(s);
  frameSurfaces_.clear();
  scratch_.release();
  steps_.clear();
  stepSources_.clear();
  turns_.clear();
}

bool BandExecutor::bandTargets(SDL_Surface* out) {
  if (out->format->BytesPerPixel != 4) return false;
  if (!pool_ || pool_->bands() != bands_) {
    pool_.reset();
    settleBlitters(out->format->format);
    pool_ = std::make_unique<BandPool>(bands_);
  }
  if (out->pixels == targetPixels_ && out->pitch == targetPitch_ && out->w == targetW_ &&
      out->h == targetH_ && out->format->format == targetFormat_ &&
      targets_.size() == static_cast<std::size_t>(bands_))
    return true;
  for (SDL_Surface* t : targets_) SDL_FreeSurface(t);
  targets_.clear();
  targetPixels_ = nullptr;
  // Each over the whole output, cut to its rows by its clip: the rows change with the parts.
  for (int band = 0; band < bands_; ++band) {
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

}  // namespace engine::sdl
