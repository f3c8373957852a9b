// A blended copy of a picture's RGBA pixels onto the window's 32-bit pixels, four at a time,
// that comes out bit for bit as SDL's own blit of the same (whose loop takes one at a time).
#pragma once

#include <SDL.h>

namespace engine::sdl {

// Whether blendCopy draws `from` on `to` as SDL_BlitSurface would with `from` blended and
// neither tinted nor faded: RGBA bytes onto xRGB or ARGB words, on a processor that has the
// instructions it needs.
bool canBlendCopy(const SDL_Surface& from, const SDL_Surface& to);
// SDL_BlitSurface(from, &src, to, &dst) for such a pair: cut to `from` and to `to`'s clip.
void blendCopy(const SDL_Surface& from, const SDL_Rect& src, SDL_Surface& to, SDL_Rect dst);

}  // namespace engine::sdl
