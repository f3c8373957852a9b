// The software renderer: draws the stage as the window would show it, into memory.
#pragma once

#include "engine/pictures/picture.h"
#include "engine/scene/display.h"

namespace engine::headless {

// The stage drawn over black into a width x height picture, the content area stretched to fill
// it on each axis. Same transforms and alpha rules as the window; nearest-neighbour sampling,
// "over" blending on straight (not premultiplied) alpha.
Picture rasterize(const Group& stage, int width, int height);

}  // namespace engine::headless
