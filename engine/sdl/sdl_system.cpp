/*
 * Answers the engine's device requests with SDL calls and passes alerts on to an AlertBox. An
 * alert's callback goes in with showAlert and comes out through deliverAlerts, so a pressed button
 * is reported only if that is called. Alerts and exit requests are told to trace, a link that does
 * not open to console.
 */
#include "engine/sdl/sdl_system.h"

#include <filesystem>

#include "engine/assets/documents_folder.h"
#include "engine/base/console.h"

namespace engine::sdl {

SdlSystem::SdlSystem(SDL_Window* window, Folders folders, std::shared_ptr<AlertBox> alerts)
    : window_(window),
      folders_(std::move(folders)),
      alerts_(alerts ? std::move(alerts) : std::make_shared<AlertBox>()) {}

int SdlSystem::showAlert(const std::string& title, const std::string& message,
                         const std::vector<std::string>& buttons,
                         std::function<void(int)> onClick) {
  if (trace) {
    std::string names;
    for (const auto& b : buttons) names += (names.empty() ? "" : ",") + b;
    trace("alert " + title + "|" + message + "|" + names);
  }
  return alerts_->show(title, message, buttons, std::move(onClick));
}

void SdlSystem::cancelAlert(int id) {
  alerts_->cancel(id);
}

void SdlSystem::deliverAlerts(const std::function<void(const std::function<void()>&)>& run) {
  alerts_->deliver(run);
}

void SdlSystem::requestExit() {
  if (trace) trace("exit");
  // Only queues the event: the program goes on until its event loop reads SDL_QUIT, as when SDL
  // itself asks to quit.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}

void SdlSystem::openURL(const std::string& address) {
  if (SDL_OpenURL(address.c_str()) != 0)
    engine::say(console, "cannot open " + address + ": " + SDL_GetError());
}

SystemInfo SdlSystem::info() const {
  SystemInfo s;
  s.platform = SDL_GetPlatform();
  // SDL names no device model; desktops say so, other systems give their own name.
  const bool desktop = s.platform == "Linux" || s.platform == "Windows" ||
                       s.platform == "Mac OS X" || s.platform == "FreeBSD";
  s.model = desktop ? "desktop" : s.platform;
  if (window_) {
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    // Without a window or a height, pixelHeight stays as SystemInfo sets it.
    if (h > 0) s.pixelHeight = h;
  }
  return s;
}

// The timer is what lets an idle screen go dark, so off means the screen saver is held back.
void SdlSystem::setIdleTimer(bool on) {
  if (on)
    SDL_EnableScreenSaver();
  else
    SDL_DisableScreenSaver();
}

std::string documentsFolder(const std::string& org, const std::string& app) {
  return userDataFolder(org, app);
}

}  // namespace engine::sdl
