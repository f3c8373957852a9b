// The device through SDL: message boxes, links, the exit request, folders and switches.
#pragma once

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/system.h"

namespace engine::sdl {

class SdlSystem : public System {
 public:
  // `window` (may be null) parents the message boxes and gives the pixel height.
  SdlSystem(SDL_Window* window, Folders folders);

  // Shows a native message box at once (it waits for the user); the pressed button is reported
  // from deliverAlerts(), on the next frame, never inside this call. A box closed without a
  // button, or one that cannot be shown, reports nothing.
  int showAlert(const std::string& title, const std::string& message,
                const std::vector<std::string>& buttons,
                std::function<void(int button)> onClick) override;
  void cancelAlert(int id) override;
  void requestExit() override;
  void openURL(const std::string& address) override;
  SystemInfo info() const override;
  // A window has no status bar, and SDL reports every finger anyway.
  void setStatusBarHidden(bool) override {}
  void setMultitouch(bool) override {}
  void setIdleTimer(bool on) override;
  Folders folders() const override { return folders_; }

  // Reports the buttons pressed since the last call; `run` guards each report.
  void deliverAlerts(const std::function<void(const std::function<void()>&)>& run);

  std::function<void(const std::string&)> console;

 private:
  struct Answer {
    int id = 0;
    int button = 0;
    std::function<void(int)> onClick;
  };
  void say(const std::string& text) const;

  SDL_Window* window_;
  Folders folders_;
  std::vector<Answer> answers_;
  int nextId_ = 1;
};

// The folder where the book may write, made when missing; empty when there is none.
std::string documentsFolder(const std::string& org, const std::string& app);

}  // namespace engine::sdl
