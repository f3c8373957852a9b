// The picture of one display object as it is shown.
#pragma once

#include "engine/pictures/picture.h"
#include "engine/scene/display.h"

namespace engine {

// One pixel per content unit over the object's box on the content area, transparent where the
// object draws nothing. An object without a box gives an empty picture.
Picture pictureOf(const DisplayObject& object);

}  // namespace engine
