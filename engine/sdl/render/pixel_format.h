// The window pixels our own loops draw on (blended fills, blended copies, turned pictures):
// 32-bit words with red in the third byte and alpha, if any, in the fourth, as SDL's software
// renderer draws on the window's surface.
#pragma once

#include <SDL.h>

namespace engine::sdl {

inline bool isXrgbWords(const SDL_PixelFormat& f) {
  return f.BytesPerPixel == 4 && f.Rmask == 0x00ff0000 && f.Gmask == 0x0000ff00 &&
         f.Bmask == 0x000000ff && (f.Amask == 0 || f.Amask == 0xff000000);
}

}  // namespace engine::sdl
