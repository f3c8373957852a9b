// What the window program asks of its window, its folders, its sound and its frames.
#pragma once

#include <cstddef>
#include <string>

#include "engine/assets/memory_room.h"
#include "engine/pictures/picture.h"

namespace engine::sdl {

struct SdlOptions {
  std::string title = "Tunevale App";
  int width = 1024, height = 768;  // the window; the content area is stretched over it
  // The window instead in the content's shape, as large as sits comfortably on the screen.
  bool fitScreen = false;
  bool fullscreen = false;  // starts full screen; F11 toggles either way
  std::string resources;    // read-only resource folder; empty: the program's folder
  // Stand-ins for the files the resource folder lacks; empty: none.
  std::string placeholders;
  std::string documents;  // writable folder; empty: SDL's folder for org and app
  std::string org = "Tunevale", app = "Tunevale App";
  bool vsync = true;
  bool smooth = true;   // linear filtering of pictures (nearest-neighbour when false)
  bool silent = false;  // open no sound device
  // Runs without a display on SDL's offscreen driver; otherwise a machine without a usable
  // display is an error (SDL_VIDEODRIVER, when set, is a choice too).
  bool offscreen = false;
  int decodeThreads = pictureDecodeThreads();
  // Frames on the 60 fps grid of the virtual clock (frame k at k/60 s), paced by the real one:
  // the same frames as the headless driver, for comparing the two.
  bool fixedStep = false;
  std::size_t memoryBudget = kDecodedBudget;  // bytes of decoded pictures and sounds kept
};

}  // namespace engine::sdl
