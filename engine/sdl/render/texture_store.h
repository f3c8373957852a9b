// The textures of pictures on one SDL renderer, kept by the picture each shows until it goes:
// uploads, textures made before their pixels are there, and the scaled copies kept while a part
// is drawn at one size.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/draw/draw_list.h"
#include "engine/pictures/picture.h"
#include "engine/sdl/render/band_frame.h"

namespace engine::sdl {

class BandPool;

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

// The pixels of a texture that our own loops read: the software renderer's textures are its
// surfaces.
struct TexturePixels {
  void* data = nullptr;
  int pitch = 0, width = 0, height = 0;
  Uint32 format = 0;
};

// One texture on an SDL renderer, of a picture or of a part of one scaled, destroyed with it
// (on the thread that draws): what copies from it need of it.
class PictureTexture {
 public:
  // Takes `texture`, made for a pictureW x pictureH picture at textureW x textureH (fewer
  // pixels when the picture is drawn smaller).
  PictureTexture(SDL_Texture* texture, int pictureW, int pictureH, int textureW, int textureH);
  ~PictureTexture();
  PictureTexture(const PictureTexture&) = delete;
  PictureTexture& operator=(const PictureTexture&) = delete;

  SDL_Texture* sdl() const { return texture_; }
  // From the picture's pixels to the texture's.
  double scaleX() const { return static_cast<double>(textureW_) / pictureW_; }
  double scaleY() const { return static_cast<double>(textureH_) / pictureH_; }
  // Sets the modulation and blending a copy from it wants; SDL is told only of changes.
  void set(SDL_Color want, SDL_BlendMode mode);

  // Its own pixels, once read; none until then, or when they cannot be read.
  const TexturePixels* pixels() const { return pixels_.data ? &pixels_ : nullptr; }
  // Reads them (a streaming texture's, locked once); false when they cannot be.
  bool readPixels();
  // Headers over them, one for each of `bands` band threads (a blit keeps state in its
  // source); none when they cannot be made.
  SDL_Surface* const* bandSources(int bands);

  // A part of it at the size it is drawn, kept while it is drawn so frame after frame: the
  // software renderer then copies it unscaled, several times faster than scaling.
  // Whether `src` at w x h is the part kept, or last asked for.
  bool samePart(const SDL_Rect& src, int w, int h) const;
  // Records the part asked for now; a copy of another part is let go, and given back.
  [[nodiscard]] std::unique_ptr<PictureTexture> askPart(const SDL_Rect& src, int w, int h);
  // The copy of that part kept now; none when there is none.
  PictureTexture* keptCopy(const SDL_Rect& src, int w, int h) const;
  // Keeps `copy` of the part asked last, shown by draw `draw`.
  PictureTexture* keepCopy(std::unique_ptr<PictureTexture> copy, std::uint64_t draw);
  // Draw `draw` shows the copy kept, if any.
  void copyShownBy(std::uint64_t draw);
  // The copy is let go unless draw `draw` showed it, and given back.
  [[nodiscard]] std::unique_ptr<PictureTexture> dropCopyUnless(std::uint64_t draw);

 private:
  SDL_Texture* texture_;
  int pictureW_, pictureH_, textureW_, textureH_;
  SDL_Color mod_{255, 255, 255, 255};
  SDL_BlendMode blend_ = SDL_BLENDMODE_BLEND;
  TexturePixels pixels_;
  std::vector<SDL_Surface*> bandSources_;
  std::unique_ptr<PictureTexture> scaled_;
  SDL_Rect part_{};  // of this texture, that `scaled_` shows, or was last asked for
  int partW_ = 0, partH_ = 0;
  std::uint64_t shownAt_ = 0;  // the draw that last showed `scaled_`
};

// The textures of pictures on one renderer, each kept for as long as its picture lives.
class TextureStore {
 public:
  // `software`: SDL's software renderer, whose textures are surfaces we may read.
  TextureStore(SDL_Renderer* renderer, bool software, bool smooth, const RendererHooks& hooks);
  ~TextureStore();
  TextureStore(const TextureStore&) = delete;
  TextureStore& operator=(const TextureStore&) = delete;

  // The picture's texture, made now when it has none here; nullptr when it cannot be shown
  // (that is not tried again). The pixels of the software renderer's textures are read too, for
  // our own loops.
  PictureTexture* textureFor(const PictureHandle& picture);
  // The textures of the items' pictures, each as textureFor() gives it (none for a fill).
  std::vector<PictureTexture*> resolve(const std::vector<DrawItem>& items);
  // The texture made here for the picture, which draws; none when it has none.
  const PictureTexture* find(const Picture& picture) const;
  // Textures held, of pictures still alive or gone since collect().
  std::size_t size() const { return held_.size(); }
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
  // Destroys the textures of pictures gone since it last ran (a picture may go on any thread),
  // and the scaled copies let go.
  void collect();
  // A scaled copy let go: destroyed by the next collect(), once its frame is shown (what was
  // drawn from it may still be queued, and band headers blitted from it).
  void retire(std::unique_ptr<PictureTexture> copy);

  // The part `src` of the picture at w x h, kept from this draw on (made when the last draw
  // showed another); none when it would hold more pixels than the w x h output, or cannot be
  // made. A new one is scaled by finishScales().
  PictureTexture* scaledCopy(PictureTexture& t, const SDL_Rect& src, int w, int h, int outputW,
                             int outputH);
  // Scales the copies made since it last ran, on the pool's threads when given.
  void finishScales(BandPool* pool);

 private:
  // The texture's size for a w x h picture of the file.
  std::pair<int, int> textureSize(const std::string& path, int width, int height) const;
  // A texture of the picture's pixels, or of those decoded again; none when it cannot be made.
  std::unique_ptr<PictureTexture> make(const Picture& picture);

  SDL_Renderer* renderer_;
  bool software_, smooth_;
  const RendererHooks& hooks_;
  std::uint64_t draws_ = 0;
  // By the picture each shows; a picture that cannot be shown keeps none.
  struct Held {
    std::weak_ptr<const Picture> picture;
    std::unique_ptr<PictureTexture> texture;
  };
  std::unordered_map<const Picture*, Held> held_;
  struct Ahead {
    std::string path;
    int width, height;
    SDL_Texture* texture;
    std::uint64_t madeAtDraw;
  };
  std::vector<Ahead> ahead_;
  std::vector<PendingScale> pendingScales_;
  std::vector<std::unique_ptr<PictureTexture>> retired_;
};

}  // namespace engine::sdl
