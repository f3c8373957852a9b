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

// What the window's renderer holds now, as RGBA pixels, drawing nothing: on the software
// renderer, what the window presented.
inline engine::Picture windowPixels(SDL_Window* window) {
  engine::Picture out;
  SDL_Renderer* r = SDL_GetRenderer(window);
  if (!r || SDL_GetRendererOutputSize(r, &out.width, &out.height) != 0) return {};
  out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
  if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), out.width * 4) != 0)
    return {};
  return out;
}
