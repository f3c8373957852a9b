// Draws the steps of a frame at once through SDL's renderer: every step of a frame not drawn
// in bands, and in one that is, the steps the bands cannot draw.
#pragma once

#include <SDL.h>

#include <optional>

#include "engine/sdl/render/frame_plan.h"
#include "engine/sdl/render/texture_store.h"

namespace engine::sdl {

class SdlExecutor {
 public:
  SdlExecutor(SDL_Renderer* renderer, const RendererHooks& hooks)
      : renderer_(renderer), hooks_(hooks) {}

  // Before a frame's steps, with no clip set.
  void startFrame(const FrameOutput& out);
  void draw(const DrawStep& step);
  // After them: no clip left set.
  void endFrame() { setClip(std::nullopt); }

 private:
  void setClip(const std::optional<SDL_Rect>& clip);
  void drawGeometry(const DrawStep& step);

  SDL_Renderer* renderer_;
  const RendererHooks& hooks_;
  FrameOutput out_;
  std::optional<SDL_Rect> clip_;  // the clip rectangle set on the renderer now
  bool reportedDrawError_ = false;
};

}  // namespace engine::sdl
