// The book in a window on SDL's software renderer and the dummy video driver, silent: what the
// window tests of whole pages start from.
#pragma once

#include <SDL.h>

#include <cstdlib>

#include "engine/sdl/sdl_app.h"
#include "test_support.h"

inline void useSoftwareWindow() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
}

// The build's assets, documents kept in `docs`, a window of width x height without vsync.
inline engine::sdl::SdlOptions softwareBookOptions(const TempDir& docs, int width, int height) {
  engine::sdl::SdlOptions o;
  o.resources = TUNEVALE_ASSETS;
  o.documents = docs.path.string();
  o.width = width;
  o.height = height;
  o.vsync = false;
  o.silent = true;
  return o;
}
