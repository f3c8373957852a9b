// A frame of the software renderer as blits and fills on the window's surface, which several
// threads draw at once, each its own rows: the very calls that SDL's software renderer makes.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <vector>

#include "engine/sdl/render/turned_draw.h"

namespace engine::sdl {

struct BandStep {
  enum class Kind { Copy, Fill, BlendFill, Turned };
  Kind kind = Kind::Fill;
  // Copy: where the headers of the texture's pixels start in `sources`, one for each band (a
  // blit keeps state in its source). Turned: which of `turns` it draws.
  std::size_t sources = 0;
  SDL_Rect src{}, dst{};  // in the texture's and the output's pixels
  SDL_Rect clip{};        // of the output
  SDL_Color color{};      // the modulation of a copy, the colour of a fill
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
};

// Draws the steps' part within output rows y0 .. y1 - 1 on `band`, this band's own header over
// the output.
void drawBand(SDL_Surface* band, int index, int y0, int y1, const std::vector<BandStep>& steps,
              const std::vector<SDL_Surface*>& sources, const std::vector<TurnedDraw>& turns);
// Rows that cut an output `height` tall into n bands that draw about as many pixels of these
// areas each: n + 1 of them, from 0 to height.
std::vector<int> bandCuts(const std::vector<SDL_Rect>& areas, int height, int n);
// Whether `scaleRows` makes what SDL_BlitScaled does when scaling `part` of `from` to the size
// of `whole`, a rectangle of `into`'s pixels that holds all of `into`: both of one 32-bit
// format, the part within `from`, and `from` copied without blending.
bool canScaleRows(const SDL_Surface& from, const SDL_Rect& part, const SDL_Surface& into,
                  const SDL_Rect& whole);
// Where all of a copy drawn at `dst` lies in the pixels of `shown`, the part of `dst` that
// shows: the `whole` that scaleRows takes to scale only those.
inline SDL_Rect wholeAround(const SDL_Rect& dst, const SDL_Rect& shown) {
  return {dst.x - shown.x, dst.y - shown.y, dst.w, dst.h};
}
// Rows y0 .. y1 - 1 of `into`, nearest, each pixel taken from the source pixel that SDL takes
// for it in the whole scaled part: copies scaled in strips on several threads, or only where
// they show, come out as one scaled whole at once.
void scaleRows(const SDL_Surface& from, const SDL_Rect& part, SDL_Surface& into,
               const SDL_Rect& whole, int y0, int y1);
class BandPool;

// A scale of `part` of `from` into `into` (`whole` where the whole part lies in its pixels),
// waiting to be done with the others before anything draws from them.
struct PendingScale {
  SDL_Surface* from;
  SDL_Surface* into;
  SDL_Rect part;
  SDL_Rect whole;
};
// Does them, on the pool's threads when given, each in strips of rows, and frees both surfaces
// of each; `scales` is left empty.
void runScales(std::vector<PendingScale>& scales, BandPool* pool);
// One blit and fill of each kind on this thread, so that SDL settles what it looks up once
// (the processor's features) before threads blit at once.
void settleBlitters(Uint32 format);

}  // namespace engine::sdl
