// The textures of pictures on one SDL renderer: uploads, textures made before their pixels are
// there, the scaled copies kept while a part is drawn at one size, and the graveyard where
// textures dropped on any thread wait for the thread that draws.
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
#include "engine/pictures/picture.h"
#include "engine/sdl/render/band_frame.h"

namespace engine::sdl {

class BandPool;
struct TextureGraveyard;

// What the renderer's owner tells it, read at each use.
struct RendererHooks {
  // The output pixels a file's picture is drawn at, where it is drawn largest (none: unknown).
  // The software renderer keeps a picture drawn smaller than its pixels at that size: it would
  // otherwise scale it on every copy, and keep a scaled copy besides.
  std::function<std::optional<std::pair<double, double>>(const std::string& path)> drawnSize;
  // Where pictures' pixels go once their texture is made, and come back from should it be lost
  // (a new renderer after a device reset): the window's picture cache. None: every picture
  // keeps its pixels, as tests that compare against the software renderer want.
  PictureCache* pictures = nullptr;
  // Where problems are told (once each); stderr until set.
  std::function<void(const std::string&)> console;

  void say(const std::string& text) const;
};

// What Picture::texture holds: the texture and the store it belongs to, with the modulation and
// blending last set on it (SDL is told only of changes).
struct PictureTexture {
  SDL_Texture* texture = nullptr;  // nullptr: the upload failed, and is not tried again
  std::shared_ptr<TextureGraveyard> owner;
  // The picture's size, and the texture's when it keeps the picture smaller (0: the same).
  int pictureW = 0, pictureH = 0, textureW = 0, textureH = 0;
  SDL_Color mod{255, 255, 255, 255};
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  // A part of the picture at the size it was drawn, kept while it is drawn so frame after
  // frame: the software renderer then copies it unscaled, several times faster than scaling.
  std::unique_ptr<PictureTexture> scaled;
  SDL_Rect part{};  // of this texture, that `scaled` shows, or was last asked for
  int partW = 0, partH = 0;
  std::uint64_t usedAt = 0;  // the draw that last showed `scaled`
  std::weak_ptr<PictureTexture> self;
  // The texture's own pixels (once read), and a header over them for each band thread.
  void* pixels = nullptr;
  int pitch = 0, pixelsW = 0, pixelsH = 0;
  Uint32 format = 0;
  std::vector<SDL_Surface*> bandSources;

  ~PictureTexture();
  // The modulation and blending a copy from it wants.
  void set(SDL_Color want, SDL_BlendMode mode);
};

class TextureStore {
 public:
  // `software`: SDL's software renderer, whose textures are surfaces we may read.
  TextureStore(SDL_Renderer* renderer, bool software, bool smooth, const RendererHooks& hooks);
  ~TextureStore();
  TextureStore(const TextureStore&) = delete;
  TextureStore& operator=(const TextureStore&) = delete;

  // The picture's texture, made now when it has none of this store; nullptr when it cannot be
  // shown. The pixels of the software renderer's textures are read too, for our own loops.
  PictureTexture* textureFor(const Picture& picture);
  // The textures of the items' pictures, each as textureFor() gives it (none for a fill).
  std::vector<PictureTexture*> resolve(const std::vector<DrawItem>& items);
  // A texture for the file's picture before its pixels are there (while a worker decodes
  // them), so that its upload only fills it. Unused, it goes at the draw after next.
  void makeAhead(const std::string& path, int width, int height);

  // At the start of each draw: textures made ahead that the draw before last left unused go;
  // `counted`: the draw is counted (it has an output to draw on).
  void startDraw(bool counted);
  // At its end: the scaled copies it did not show go.
  void endDraw();
  // The scaled copies of these textures stay (a frame drawn in parts keeps what it does not
  // draw).
  void keepCopiesOf(const std::vector<PictureTexture*>& textures);
  // Destroys the textures of pictures let go of since it last ran.
  void collect();

  // The texture's own pixels recorded in `t` (the software renderer's textures are its
  // surfaces); false when they cannot be read.
  bool texturePixels(PictureTexture& t);
  // Headers over them, one for each of `bands` band threads (a blit keeps state in its source);
  // false when they cannot be made.
  bool bandSources(PictureTexture& t, int bands);

  // Whether `src` at w x h is the part that `t`'s scaled copy shows or was last asked for.
  static bool samePart(const PictureTexture& t, const SDL_Rect& src, int w, int h);
  // Records the part asked for now; a copy of another part goes.
  static void askPart(PictureTexture& t, const SDL_Rect& src, int w, int h);
  // The part `src` of the picture at w x h, kept from this draw on (made when the last draw
  // showed another); none when it would hold more pixels than the w x h output, or cannot be
  // made. A new one is scaled by finishScales().
  PictureTexture* scaledCopy(PictureTexture& t, const SDL_Rect& src, int w, int h, int outputW,
                             int outputH);
  // The copy of that part kept now; none when there is none.
  static PictureTexture* keptCopy(PictureTexture& t, const SDL_Rect& src, int w, int h);
  // Scales the copies made since it last ran, on the pool's threads when given.
  void finishScales(BandPool* pool);

 private:
  // The texture's size for a w x h picture of the file.
  std::pair<int, int> textureSize(const std::string& path, int width, int height) const;

  SDL_Renderer* renderer_;
  bool software_, smooth_;
  const RendererHooks& hooks_;
  std::shared_ptr<TextureGraveyard> graveyard_;
  std::uint64_t draws_ = 0;
  struct Ahead {
    std::string path;
    int width, height;
    SDL_Texture* texture;
    std::uint64_t madeAtDraw;
  };
  std::vector<Ahead> ahead_;
  std::vector<std::weak_ptr<PictureTexture>> scaledOnes_;  // those that hold a scaled copy
  std::vector<PendingScale> pendingScales_;
};

}  // namespace engine::sdl
