// Draws the stage on an SDL renderer: the content area stretched over the whole output. A face
// over three pieces: the texture store, the frame planner that makes each frame steps, and the
// executors that draw them, in bands on several threads or at once through SDL.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "engine/draw/draw_list.h"
#include "engine/draw/pixel_rect.h"
#include "engine/draw/placed_frame.h"
#include "engine/pictures/picture.h"
#include "engine/scene/display.h"
#include "engine/sdl/render/band_executor.h"
#include "engine/sdl/render/band_pool.h"
#include "engine/sdl/render/frame_plan.h"
#include "engine/sdl/render/sdl_executor.h"
#include "engine/sdl/render/texture_store.h"

namespace engine::sdl {

// The hooks (drawnSize, pictures, console) are the owner's to set at any time.
class SdlRenderer : public RendererHooks {
 public:
  // `renderer` stays the caller's; it must outlive this object. `smooth` picks linear
  // filtering over nearest-neighbour.
  explicit SdlRenderer(SDL_Renderer* renderer, bool smooth = true);
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // A frame to draw here: the items placed on the output as it is now, each picture with its
  // texture (made now where it has none).
  struct Frame {
    PlacedFrame placed;
    FrameTextures textures;
  };
  Frame frame(std::vector<DrawItem> items);

  // Clears and draws the frame; nothing is shown before present().
  void draw(const Frame& frame);
  // Draws only these output rectangles of the frame, each cut to them, over what the last frame
  // left elsewhere. Only for an output that keeps its pixels between frames (traits()).
  void drawParts(const Frame& frame, const std::vector<PixelRect>& parts);
  // The same, of the stage or of its draw list already made.
  void draw(const Group& stage);
  void draw(const std::vector<DrawItem>& items);
  void drawParts(const std::vector<DrawItem>& items, const std::vector<PixelRect>& parts);
  void present();
  // Shows only these rectangles of what was drawn; the rest shows what it showed.
  void present(const std::vector<PixelRect>& parts);
  // SDL's software renderer draws upright items at whole pixels on the window's own surface,
  // whose pixels stay from frame to frame; other renderers draw triangles on a back buffer.
  OutputTraits traits() const { return {software_, software_ && fastOpaque, software_}; }
  // The textures of its pictures.
  const TextureStore& textures() const { return store_; }
  // Destroys the textures of pictures let go of since it last ran. The window calls it after
  // each frame it shows and in frames it does not draw, so that a page's first frame does not
  // wait for the last page's textures to go.
  void collect() { store_.collect(); }
  // What draw() left, as RGBA pixels (before present()).
  Picture readPixels() const;

  // Makes the picture's texture now (a picture is uploaded once; draw() does it when needed).
  void upload(const PictureHandle& picture) { store_.textureFor(picture); }
  // Pictures that the picture cache's workers decoded ahead (`pictures`), uploaded one by one
  // in the frames before they are drawn and while a page waits for a worker: the next that
  // somebody but this queue still holds is uploaded, and a smaller copy shown for it draws it from
  // then on. False when none is left.
  bool uploadNext();
  bool uploadsWaiting() const { return !uploads_.empty(); }
  // Those left, taken over by the renderer that replaces this one (after a device reset).
  void takeUploadsOf(SdlRenderer& old) { uploads_ = std::move(old.uploads_); }
  void dropUploads() { uploads_.clear(); }
  // Makes a texture for the file's picture before its pixels are there (while a worker decodes
  // them), so that its upload only fills it. Unused, it goes at the draw after next.
  void makeAhead(const std::string& path, int width, int height) {
    store_.makeAhead(path, width, height);
  }

  // On the software renderer: see OutputTraits::fastOpaque. The same pixels; off, every item is
  // drawn blended (tests compare the two).
  bool fastOpaque = true;
  // Of the last draw: the items left out as hidden, and those drawn as plain copies.
  std::size_t hiddenLastDraw() const { return planner_.hidden; }
  std::size_t copiedLastDraw() const { return planner_.copied; }

  // On the software renderer, the plain copies and fills of a frame are drawn in this many
  // horizontal bands at once (1: on this thread alone). The same pixels either way.
  int bands = defaultBands();
  // Whether the last draw went in bands.
  bool bandedLastDraw() const { return banded_; }

 private:
  // Draws the whole output (no parts) or only the parts.
  void drawFrame(const Frame& frame, const std::vector<PixelRect>* parts);
  // The scaled copies that the steps keep, made and scaled now; the parts the others scale for
  // this frame alone are kept from the next frame on.
  void keepScaledCopies(const std::vector<DrawStep>& steps, const FrameOutput& out);
  // The output the frame was placed on, with the window's surface when it is that output.
  FrameOutput output(const PlacedFrame& frame) const;

  SDL_Renderer* renderer_;
  bool software_ = false;
  bool banded_ = false;
  TextureStore store_;
  FramePlanner planner_;
  SdlExecutor atOnce_;
  std::deque<PictureHandle> uploads_;
  BandExecutor inBands_;
};

}  // namespace engine::sdl
