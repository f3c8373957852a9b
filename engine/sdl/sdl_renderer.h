// Draws the stage on an SDL renderer: the content area stretched over the whole output.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/display.h"
#include "engine/picture.h"

namespace engine::sdl {

class SdlRenderer {
 public:
  // `renderer` stays the caller's; it must outlive this object. `smooth` picks linear
  // filtering over nearest-neighbour.
  explicit SdlRenderer(SDL_Renderer* renderer, bool smooth = true);
  ~SdlRenderer();
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // Clears and draws the stage; nothing is shown before present().
  void draw(const Group& stage);
  void present();
  // What draw() left, as RGBA pixels (before present()).
  Picture readPixels() const;

  // Makes the picture's texture now (a picture is uploaded once; draw() does it when needed).
  void upload(const Picture& picture);

  // Once a texture is made, the picture's own pixels are let go (decoded again from the file
  // should the texture be lost). The real program sets this; tests that compare against the
  // software renderer keep them.
  bool dropPixelsAfterUpload = false;

  // Where problems are told (once each); stderr until set.
  std::function<void(const std::string&)> console;

 private:
  struct Graveyard;
  struct Uploaded;
  SDL_Texture* textureFor(const Picture& picture);
  void say(const std::string& text);

  SDL_Renderer* renderer_;
  bool smooth_;
  std::shared_ptr<Graveyard> graveyard_;
  bool reportedDrawError_ = false;
};

}  // namespace engine::sdl
