/*
 * Turns draw items into a finished frame on an SDL renderer. frame() finds each item's texture and
 * places the items on the current output; drawFrame() then plans passes and steps, prepares the
 * scaled copies and hands the steps to the bands or to the executor that draws at once. The draw()
 * and drawParts() overloads all end in drawFrame(), and present() shows the result.
 */
#include "engine/sdl/render/sdl_renderer.h"

#include <optional>

namespace engine::sdl {

namespace {

bool softwareRenderer(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  // A renderer whose info cannot be read counts as not software.
  return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

}  // namespace

// The store and the executor keep this object as their hooks by reference, so hooks set later
// still reach them. software_ must stay declared before store_, which is built from it.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, bool smooth)
    : renderer_(renderer),
      software_(softwareRenderer(renderer)),
      store_(renderer, software_, smooth, *this),
      atOnce_(renderer, *this) {}

SdlRenderer::Frame SdlRenderer::frame(std::vector<DrawItem> items) {
  Frame f;
  // Has to run before the items are moved into placeFrame(); the textures stand in the order of
  // the items.
  f.textures = store_.resolve(items);
  int w = 0, h = 0;
  // An unreadable or empty size becomes 0 x 0, which drawFrame() takes as no output to draw on.
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) w = h = 0;
  f.placed = placeFrame(std::move(items), {f.textures.begin(), f.textures.end()}, w, h, traits());
  return f;
}

void SdlRenderer::draw(const Frame& frame) {
  drawFrame(frame, nullptr);
}

void SdlRenderer::drawParts(const Frame& frame, const std::vector<PixelRect>& parts) {
  drawFrame(frame, &parts);
}

void SdlRenderer::draw(const Group& stage) {
  draw(drawList(stage));
}

void SdlRenderer::draw(const std::vector<DrawItem>& items) {
  draw(frame(items));
}

void SdlRenderer::drawParts(const std::vector<DrawItem>& items,
                            const std::vector<PixelRect>& parts) {
  drawParts(frame(items), parts);
}

FrameOutput SdlRenderer::output(const PlacedFrame& frame) const {
  FrameOutput out;
  out.width = frame.width;
  out.height = frame.height;
  out.traits = frame.traits;
  if (software_ && !SDL_GetRenderTarget(renderer_)) {
    SDL_Window* window = SDL_RenderGetWindow(renderer_);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    // A frame placed before the window changed size no longer matches its surface and gets none.
    if (surface && surface->w == out.width && surface->h == out.height && !SDL_MUSTLOCK(surface))
      out.surface = surface;
  }
  return out;
}

void SdlRenderer::drawFrame(const Frame& frame, const std::vector<PixelRect>* parts) {
  FrameOutput out = output(frame.placed);
  const bool drawing = out.width > 0;
  // Counts the draw first: keepCopiesOf() and scaledCopy() stamp copies with that count, and
  // endDraw() lets go of those with another stamp.
  store_.startDraw(drawing);
  atOnce_.startFrame(out);
  planner_.reset();
  banded_ = false;
  if (!drawing) {
    if (!parts) atOnce_.draw(DrawStep{});  // cleared all the same
    return;
  }
  // What stays on the screen keeps its scaled copies.
  if (parts) store_.keepCopiesOf(frame.textures);
  const std::vector<FramePass> passes = planner_.passes(frame.placed, parts);
  std::vector<SDL_Rect> areas;
  // Bands need the parts to cover more than a third of the output. On 1280 x 720, one part of 640
  // x 480 is exactly a third (3 * 307200 = 921600) and is drawn at once.
  long area = 0;
  for (const FramePass& pass : passes) {
    areas.push_back(pass.area.value_or(SDL_Rect{0, 0, out.width, out.height}));
    area += static_cast<long>(areas.back().w) * areas.back().h;
  }
  // Small parts are not worth waking the bands for.
  const bool worthBands = !parts || 3 * area > static_cast<long>(out.width) * out.height;
  // Settled before planning, because the planner is given out.banded.
  banded_ = worthBands && inBands_.startFrame(renderer_, out, bands);
  out.banded = banded_;
  const std::vector<DrawStep>& steps = planner_.plan(frame.placed, frame.textures, passes, out);
  keepScaledCopies(steps, out);
  if (banded_) {
    inBands_.draw(steps, areas, atOnce_);
  } else {
    for (const DrawStep& s : steps) atOnce_.draw(s);
  }
  atOnce_.endFrame();
  // Scaled copies that this frame did not show go.
  store_.endDraw();
}

void SdlRenderer::keepScaledCopies(const std::vector<DrawStep>& steps, const FrameOutput& out) {
  // In the other order, askPart() could take away a copy just made, and the step wanting it would
  // find none in keptCopy().
  auto scaled = [&](DrawStep::Scale scale, auto&& fn) {
    for (const DrawStep& s : steps)
      if (s.kind == DrawStep::Kind::Scaled && s.scale == scale) fn(s);
  };
  // The parts asked first: a copy kept of the same texture at another size stays this frame.
  scaled(DrawStep::Scale::Once,
         [&](const DrawStep& s) { store_.retire(s.texture->askPart(s.src, s.dst.w, s.dst.h)); });
  scaled(DrawStep::Scale::Kept, [&](const DrawStep& s) {
    store_.scaledCopy(*s.texture, s.src, s.dst.w, s.dst.h, out.width, out.height);
  });
  // All at once, before anything draws from them.
  store_.finishScales(inBands_.pool());
}

bool SdlRenderer::uploadNext() {
  if (!pictures) return false;
  for (auto& pic : pictures->takePreloaded()) uploads_.push_back(std::move(pic));
  while (!uploads_.empty()) {
    PictureHandle pic = std::move(uploads_.front());
    // Popped before the count is read, so a use count of 1 means that only `pic` holds the
    // picture; such pictures are skipped, and at most one is uploaded per call.
    uploads_.pop_front();
    // Only what somebody but this queue still holds (the cache, an object) is worth a texture.
    if (pic.use_count() > 1) {
      store_.textureFor(pic);
      pictures->sharpen(pic);
      return true;
    }
  }
  return false;
}

void SdlRenderer::present() {
  SDL_RenderPresent(renderer_);
}

void SdlRenderer::present(const std::vector<PixelRect>& parts) {
  SDL_Window* window = software_ ? SDL_RenderGetWindow(renderer_) : nullptr;
  // An empty list presents everything, not nothing.
  if (!window || parts.empty()) {
    SDL_RenderPresent(renderer_);
    return;
  }
  std::vector<SDL_Rect> rects;
  for (const PixelRect& p : parts) rects.push_back(toSdl(p));
  // The software renderer's output is the window's surface: drawn through, only the parts that
  // changed go to the screen.
  SDL_RenderFlush(renderer_);
  // Should the partial update fail, the whole output is presented instead.
  if (SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size())) != 0)
    SDL_RenderPresent(renderer_);
}

Picture SdlRenderer::readPixels() const {
  Picture out;
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return out;
  out.width = w;
  out.height = h;
  // Four bytes a pixel with no row padding: 100 x 50 takes 20000 bytes in rows of 400. On failure
  // an empty Picture is returned, not one with a size but no valid pixels.
  out.rgba.resize(static_cast<std::size_t>(w) * h * 4);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), w * 4) != 0)
    return Picture{};
  return out;
}

}  // namespace engine::sdl
