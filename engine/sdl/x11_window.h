// What SDL does not tell of a window on an X server: the size the server really gives it, and
// whether a window manager there makes windows full screen (SDL only asks one to, and takes
// the screen's size for the window's at once).
#pragma once

#include <SDL.h>

#include <optional>

namespace engine::sdl {

// The window's size in pixels on its X server; nullopt when it is not on one.
std::optional<SDL_Point> x11WindowSize(SDL_Window* window);

// False on an X server where no running window manager makes windows full screen; true
// elsewhere.
bool x11FullscreenTakes(SDL_Window* window);

}  // namespace engine::sdl
