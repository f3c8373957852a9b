#include "engine/sdl/renderer_choice.h"

#include <cctype>

namespace engine::sdl {

namespace {

// An OpenGL renderer whose driver draws on the processor: Mesa's llvmpipe, softpipe or swrast.
bool drawsGlOnTheProcessor(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name ||
      SDL_strncmp(info.name, "opengl", 6) != 0)
    return false;
  // The renderer's context is current once it is made.
  using GetString = const unsigned char* (*)(unsigned);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString) return false;
  constexpr unsigned kGlRenderer = 0x1F01;
  const auto* name = reinterpret_cast<const char*>(getString(kGlRenderer));
  if (!name) return false;
  std::string lower(name);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
    if (lower.find(soft) != std::string::npos) return true;
  return false;
}

// SDL's own software renderer draws into the window's surface, which SDL would otherwise show
// through a texture of an OpenGL renderer wherever a GL driver exists (a software one under
// Xvfb): a second copy of the window drawn on every present, with the driver's threads and
// tens of MiB of its memory. The environment may still ask for it.
void drawOnThePlainSurface() {
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
}

}  // namespace

SDL_Renderer* chooseRenderer(SDL_Window* window, bool vsync,
                             std::vector<std::string>& consoleNotes) {
  const Uint32 vsyncFlag = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (asked && SDL_strcasecmp(asked, "software") == 0) drawOnThePlainSurface();
  SDL_Renderer* renderer = nullptr;
  for (Uint32 flags : {SDL_RENDERER_ACCELERATED | vsyncFlag, Uint32{SDL_RENDERER_ACCELERATED},
                       SDL_RENDERER_SOFTWARE | vsyncFlag, Uint32{SDL_RENDERER_SOFTWARE}}) {
    if (flags & SDL_RENDERER_SOFTWARE) drawOnThePlainSurface();
    renderer = SDL_CreateRenderer(window, -1, flags);
    if (renderer) break;
  }
  // An OpenGL drawn by the processor (what a machine without a GPU driver gets) redraws the
  // whole window every frame on several cores; SDL's software renderer draws only what changed,
  // in bands of our own. Taken unless the environment asked for a renderer by name.
  if (renderer && !asked && drawsGlOnTheProcessor(renderer)) {
    SDL_DestroyRenderer(renderer);
    drawOnThePlainSurface();
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer)
      consoleNotes.push_back(
          "OpenGL is drawn on the processor here: SDL's software renderer draws");
  }
  return renderer;
}

}  // namespace engine::sdl
