// Draws the stage on an SDL renderer: the content area stretched over the whole output.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/draw/draw_list.h"
#include "engine/draw/pixel_rect.h"
#include "engine/pictures/picture.h"
#include "engine/scene/display.h"
#include "engine/sdl/render/band_frame.h"
#include "engine/sdl/render/band_pool.h"
#include "engine/sdl/render/scratch_pixels.h"
#include "engine/sdl/render/turned_draw.h"

namespace engine::sdl {

class SdlRenderer {
 public:
  // `renderer` stays the caller's; it must outlive this object. `smooth` picks linear
  // filtering over nearest-neighbour.
  explicit SdlRenderer(SDL_Renderer* renderer, bool smooth = true);
  ~SdlRenderer();
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // Clears and draws the stage; nothing is shown before present().
  void draw(const Group& stage);
  // The same, from the stage's draw list already made.
  void draw(const std::vector<DrawItem>& items);
  // Draws only these output rectangles of the items, each cut to them, over what the last frame
  // left elsewhere. Only for an output that keeps its pixels between frames (keepsPixels()).
  void drawParts(const std::vector<DrawItem>& items, const std::vector<PixelRect>& parts);
  void present();
  // Shows only these rectangles of what was drawn; the rest shows what it showed.
  void present(const std::vector<PixelRect>& parts);
  // SDL's software renderer draws on the window's own surface, whose pixels stay from frame to
  // frame; an OpenGL back buffer holds nothing certain once presented.
  bool keepsPixels() const { return software_; }
  // Destroys the textures of pictures let go of since it last ran. The window calls it after
  // each frame it shows and in frames it does not draw, so that a page's first frame does not
  // wait for the last page's textures to go.
  void collect();
  // What draw() left, as RGBA pixels (before present()).
  Picture readPixels() const;

  // Makes the picture's texture now (a picture is uploaded once; draw() does it when needed).
  void upload(const Picture& picture);
  // Makes a texture for the file's picture before its pixels are there (while a worker decodes
  // them), so that its upload only fills it. Unused, it goes at the draw after next.
  void makeAhead(const std::string& path, int width, int height);

  // Where pictures' pixels go once their texture is made, and come back from should it be lost
  // (a new renderer after a device reset): the window's picture cache. None: every picture
  // keeps its pixels, as tests that compare against the software renderer want.
  PictureCache* pictures = nullptr;

  // The output pixels a file's picture is drawn at, where it is drawn largest (none: unknown).
  // The software renderer keeps a picture drawn smaller than its pixels at that size: it would
  // otherwise scale it on every copy, and keep a scaled copy besides.
  std::function<std::optional<std::pair<double, double>>(const std::string& path)> drawnSize;

  // On the software renderer: opaque pictures go as plain copies, items that a later opaque one
  // hides are not drawn, and nothing is cleared below an opaque cover. The same pixels; off,
  // every item is drawn blended (tests compare the two).
  bool fastOpaque = true;
  // Of the last draw: the items left out as hidden, and those drawn as plain copies.
  std::size_t hiddenLastDraw() const { return hidden_; }
  std::size_t copiedLastDraw() const { return copied_; }

  // On the software renderer, the plain copies and fills of a frame are drawn in this many
  // horizontal bands at once (1: on this thread alone). The same pixels either way.
  int bands = defaultBands();
  // Whether the last draw went in bands.
  bool bandedLastDraw() const { return banded_; }

  // Where problems are told (once each); stderr until set.
  std::function<void(const std::string&)> console;

 private:
  struct Graveyard;
  struct Uploaded;
  Uploaded* textureFor(const Picture& picture);
  // The texture's size for a w x h picture of the file.
  std::pair<int, int> textureSize(const std::string& path, int width, int height) const;
  // An item that stands upright on the output, drawn as a plain copy or filled rectangle;
  // false when it needs the general path.
  // `own` is the item's own clip, on which the way it is drawn depends: a frame drawn in parts
  // draws every item as a whole frame does.
  bool drawUpright(const DrawItem& item, const Affine& m, Uploaded* up, SDL_Color color,
                   const SDL_Rect* own);
  // The part `src` of the picture at w x h (made when the last draw showed another); none when
  // it would hold more pixels than the output.
  Uploaded* scaledCopy(Uploaded& up, const SDL_Rect& src, int w, int h);
  // Whether `src` at w x h is the part that `up`'s scaled copy shows or was last asked for.
  static bool sameScaledPart(const Uploaded& up, const SDL_Rect& src, int w, int h);
  // Scales the copies made this frame, which no drawing has read yet.
  void finishScales();
  struct PendingScale {
    SDL_Surface* from;
    SDL_Surface* into;
    SDL_Rect part;
    SDL_Rect whole;  // where the whole scaled part lies in `into`'s pixels
  };
  std::vector<PendingScale> pendingScales_;
  void drawGeometry(const DrawItem& item, const Affine& m, Uploaded* up, SDL_Color color);
  // On the software renderer, an item that does not stand upright, drawn by our own loop: as a
  // step of a banded frame, or at once on the window's surface; false when it cannot be.
  bool drawTurnedItem(const DrawItem& item, const Affine& m, Uploaded* up, SDL_Color color);
  void setClip(const SDL_Rect* clip);
  // Before each frame: false when there is no output to draw on.
  bool beginDraw();
  // Which items a later opaque one hides within `area` (the whole output when none); `covered`
  // tells whether one covers all of it.
  std::vector<bool> hiddenItems(const std::vector<DrawItem>& items, const SDL_Rect* area,
                                bool& covered);
  // The items within `area` (all when none), each cut to it, but for the hidden ones.
  void drawItems(const std::vector<DrawItem>& items, const SDL_Rect* area,
                 const std::vector<bool>& hidden);
  void endDraw();
  // What a frame draws: the whole output (no area) or each part drawn.
  struct Pass {
    std::optional<SDL_Rect> area;
    std::vector<bool> hidden;
    bool covered = false;
  };
  // The passes drawn in bands, but for upright items that need more than a plain copy or fill,
  // which the renderer draws between the bands of those before and after them; false, having drawn
  // nothing, when the window's surface cannot be drawn on in bands.
  bool drawBanded(const std::vector<DrawItem>& items, const std::vector<Pass>& passes);
  // Draws the steps planned so far in bands, and lets go of them.
  void runSteps();
  // An item drawn by the renderer in the middle of a banded frame.
  void drawBetweenBands(const DrawItem& item, const Affine& m, Uploaded* up, SDL_Color color,
                        const SDL_Rect* own);
  // A copy of `up`'s pixels as a step of the banded frame; false when it cannot be one.
  bool stepCopy(Uploaded& up, const SDL_Rect& src, const SDL_Rect& dst, SDL_Color color,
                SDL_BlendMode mode);
  // A part drawn larger than a scaled copy may be, scaled for this frame alone as SDL does;
  // `anywhere`: any part, as its scaled copy would show it.
  bool stepScaled(Uploaded& up, const SDL_Rect& src, const SDL_Rect& dst, SDL_Color color,
                  SDL_BlendMode mode, bool anywhere);
  // The texture's own pixels recorded in `up`; false when they cannot be read.
  bool bandPixels(Uploaded& up);
  // Adds a step of the frame, cut to the clip set now.
  void addStep(BandStep::Kind kind, std::size_t sources, const SDL_Rect& src, const SDL_Rect& dst,
               SDL_Color color, SDL_BlendMode blend);
  void freeFrameSurfaces();
  // Headers over the rows of each band of the window's surface, made again when it changes.
  bool bandTargets(SDL_Surface* out);
  void say(const std::string& text);

  SDL_Renderer* renderer_;
  bool smooth_;
  // SDL's software renderer draws triangles pixel by pixel without its blitters: upright items
  // go to copies and fills instead, which it draws far faster, and turned ones to our own loop.
  bool software_ = false;
  std::optional<SDL_Rect> clip_;  // the clip rectangle set on the renderer now
  int outputW_ = 0, outputH_ = 0;
  std::uint64_t draws_ = 0;
  std::vector<std::weak_ptr<Uploaded>> scaledOnes_;  // those that hold a scaled copy
  struct Ahead {
    std::string path;
    int width, height;
    SDL_Texture* texture;
    std::uint64_t madeAtDraw;
  };
  std::vector<Ahead> ahead_;
  std::shared_ptr<Graveyard> graveyard_;
  bool reportedDrawError_ = false;
  std::size_t hidden_ = 0, copied_ = 0;
  // While a banded frame is planned, items become steps rather than drawing.
  bool planning_ = false, banded_ = false;
  bool blendFills_ = false;  // whether the bands blend fills as SDL does on this output
  std::vector<int> cuts_;    // the rows that part the bands of this frame
  std::vector<BandStep> steps_;
  std::vector<SDL_Surface*> stepSources_;
  std::vector<TurnedDraw> turns_;            // of the steps that draw turned items
  std::vector<SDL_Surface*> frameSurfaces_;  // made for one banded frame
  ScratchPixels scratch_;                    // what some of them show
  std::unique_ptr<BandPool> pool_;
  std::vector<SDL_Surface*> targets_;
  void* targetPixels_ = nullptr;
  int targetPitch_ = 0, targetW_ = 0, targetH_ = 0;
  Uint32 targetFormat_ = 0;
};

}  // namespace engine::sdl
