// The device through SDL: message boxes, links, the exit request, folders and switches.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/system.h"
#include "engine/sdl/sdl_alert.h"

namespace engine::sdl {

class SdlSystem : public System {
 public:
  // `window` (may be null) gives the pixel height; `alerts` draws and answers the alerts (the
  // window's frame loop gives it input and draws it), a box of its own when null.
  SdlSystem(SDL_Window* window, Folders folders, std::shared_ptr<AlertBox> alerts = nullptr);

  // Opens an alert over the page and returns at once; the frame loop goes on. The pressed
  // button is reported from deliverAlerts(), on a later frame, never inside this call. An
  // alert closed without a button reports nothing.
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
  // The window, once it is open.
  void setWindow(SDL_Window* window) { window_ = window; }

  // Reports the buttons pressed since the last call; `run` guards each report.
  void deliverAlerts(const std::function<void(const std::function<void()>&)>& run);

  std::function<void(const std::string&)> console;
  // Trace lines ("alert TITLE|MESSAGE|B1,B2"), as the headless device gives them.
  std::function<void(const std::string&)> trace;

 private:
  SDL_Window* window_;
  Folders folders_;
  std::shared_ptr<AlertBox> alerts_;
};

// The folder where the book may write, made when missing; empty when there is none
// (userDataFolder).
std::string documentsFolder(const std::string& org, const std::string& app);

}  // namespace engine::sdl
