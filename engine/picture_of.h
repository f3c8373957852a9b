// The picture of one display object as it is shown, and PNG files of pictures.
#pragma once

#include <string>

#include "engine/display.h"
#include "engine/picture.h"

namespace engine {

// One pixel per content unit over the object's box on the content area, transparent where the
// object draws nothing. An object without a box gives an empty picture.
Picture pictureOf(const DisplayObject& object);

// False when the picture is empty or the file cannot be written.
bool savePngFile(const Picture& picture, const std::string& path);

}  // namespace engine
