// Draws the steps of a frame in horizontal bands of the window's surface, on the band pool's
// threads at once; a step the bands cannot draw goes to the SDL executor, after the bands of
// the steps before it and before those of the steps after it.
#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

#include "engine/sdl/render/band_frame.h"
#include "engine/sdl/render/band_pool.h"
#include "engine/sdl/render/frame_plan.h"
#include "engine/sdl/render/scratch_pixels.h"
#include "engine/sdl/render/sdl_executor.h"
#include "engine/sdl/render/texture_store.h"

namespace engine::sdl {

class BandExecutor {
 public:
  BandExecutor() = default;
  ~BandExecutor();
  BandExecutor(const BandExecutor&) = delete;
  BandExecutor& operator=(const BandExecutor&) = delete;

  // Whether this frame can be drawn in `bands` bands on the window's surface, which it then
  // readies; false on any other output, or when the window shows nothing.
  bool startFrame(SDL_Renderer* renderer, const FrameOutput& out, int bands);
  // Draws the steps of passes over these areas of the output.
  void draw(const std::vector<DrawStep>& steps, const std::vector<SDL_Rect>& areas,
            SdlExecutor& between);
  // The band threads, once a frame was drawn in bands.
  BandPool* pool() const { return pool_.get(); }

 private:
  // The step as steps of the bands; false, having added nothing, when they cannot draw it.
  bool add(const DrawStep& s);
  // A copy of `t`'s pixels at their own size.
  bool addCopy(const DrawStep& s, PictureTexture& t, const SDL_Rect& src);
  // The part scaled for this frame alone, as its scaled copy would show it (and as SDL scales
  // one past the output's edge).
  bool addScaled(const DrawStep& s);
  // A header over `t`'s pixels to scale from, copied without blending; none when they cannot
  // be read.
  SDL_Surface* sourceOf(PictureTexture& t);
  // A surface over frame-long memory for `area`'s pixels; none when it cannot be made.
  SDL_Surface* scratchSurface(const SDL_Rect& area, Uint32 format);
  // Headers over these pixels as sources for each band, let go after this frame's bands.
  bool addFrameSources(const SDL_Surface& pixels);
  // A step of the bands drawing `src` (of its sources) at `dst`, with the step's clip, colour
  // and blending.
  void addStep(BandStep::Kind kind, std::size_t sources, const SDL_Rect& src, const SDL_Rect& dst,
               const DrawStep& s);
  // Draws the steps added so far in bands, and lets go of them.
  void runSteps();
  // Headers over the rows of each band of the window's surface, made again when it changes.
  bool bandTargets(SDL_Surface* out);

  SDL_Renderer* renderer_ = nullptr;
  int outputW_ = 0, outputH_ = 0, bands_ = 0;
  bool blendFills_ = false;  // whether the bands blend fills as SDL does on this output
  std::vector<int> cuts_;    // the rows that part the bands of this frame
  std::vector<BandStep> steps_;
  std::vector<SDL_Surface*> stepSources_;
  std::vector<TurnedDraw> turns_;            // of the steps that draw turned items
  std::vector<PendingScale> scales_;         // of the steps added, done before they draw
  std::vector<SDL_Surface*> frameSurfaces_;  // made for one frame
  ScratchPixels scratch_;                    // what some of them show
  std::unique_ptr<BandPool> pool_;
  std::vector<SDL_Surface*> targets_;
  void* targetPixels_ = nullptr;
  int targetPitch_ = 0, targetW_ = 0, targetH_ = 0;
  Uint32 targetFormat_ = 0;
};

}  // namespace engine::sdl
