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

// A window of width x height without vsync or sound, documents kept in `docs`.
inline engine::sdl::SdlOptions softwareWindowOptions(const TempDir& docs, int width, int height) {
  engine::sdl::SdlOptions o;
  o.documents = docs.path.string();
  o.width = width;
  o.height = height;
  o.vsync = false;
  o.silent = true;
  return o;
}

// The same, for the book on the build's assets.
inline engine::sdl::SdlOptions softwareBookOptions(const TempDir& docs, int width, int height) {
  engine::sdl::SdlOptions o = softwareWindowOptions(docs, width, height);
  o.resources = TUNEVALE_ASSETS;
  return o;
}
