// Which of SDL's renderers draws the window.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

namespace engine::sdl {

// The first renderer that opens of: accelerated, then SDL's software one, each with vsync when
// asked and then without; SDL's software renderer in place of an OpenGL that the processor draws,
// told in `consoleNotes`. Null when none opens.
SDL_Renderer* chooseRenderer(SDL_Window* window, bool vsync,
                             std::vector<std::string>& consoleNotes);

}  // namespace engine::sdl
