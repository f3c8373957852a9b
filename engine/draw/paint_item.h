// The pixel loop of the drawings made in memory (the headless screen, pictures of objects).
#pragma once

#include <cstdint>

#include "engine/draw/draw_list.h"
#include "engine/draw/pixel_rect.h"
#include "engine/pictures/picture.h"

namespace engine {

// Lays a straight-alpha colour of alpha `a` (each part 0..1) onto one RGBA pixel.
using PixelMix = void (*)(std::uint8_t* dst, double r, double g, double b, double a);

// dst + colour * a; the destination's alpha stays. Additive items are laid so.
void addLight(std::uint8_t* dst, double r, double g, double b, double a);

// Every pixel of `out` whose centre the item covers takes its colour, or its picture's nearest
// texel, through `mix` (additive items through addLight). `view` maps the content area to
// `out`'s pixels; with `clipped`, only what the item's clip leaves shown is drawn. A picture
// whose pixels its texture holds now (the picture cache let them go) draws nothing.
void paintItem(Picture& out, const DrawItem& item, const Affine& view, PixelMix mix, bool clipped);

}  // namespace engine
