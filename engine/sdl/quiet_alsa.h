// Keeps ALSA's own error lines off the terminal: without a sound card SDL's ALSA backend makes
// libasound print a dozen lines the user can do nothing with; the window says it once instead.
#pragma once

namespace engine::sdl {

// Before sound opens. Does nothing where libasound is not installed.
void quietAlsa();

}  // namespace engine::sdl
