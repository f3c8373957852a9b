#include "engine/sdl/sdl_system.h"

#include <cstdio>
#include <filesystem>

namespace engine::sdl {

SdlSystem::SdlSystem(SDL_Window* window, Folders folders)
    : window_(window), folders_(std::move(folders)) {}

void SdlSystem::say(const std::string& text) const {
  if (console)
    console(text);
  else
    std::fprintf(stderr, "%s\n", text.c_str());
}

int SdlSystem::showAlert(const std::string& title, const std::string& message,
                         const std::vector<std::string>& buttons,
                         std::function<void(int)> onClick) {
  const int id = nextId_++;
  std::vector<SDL_MessageBoxButtonData> data(buttons.size());
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    data[i].buttonid = static_cast<int>(i) + 1;
    data[i].text = buttons[i].c_str();
    data[i].flags = i == 0 ? SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT : 0;
  }
  SDL_MessageBoxData box{};
  box.flags = SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
  box.window = window_;
  box.title = title.c_str();
  box.message = message.c_str();
  box.numbuttons = static_cast<int>(data.size());
  box.buttons = data.data();
  int pressed = -1;
  if (SDL_ShowMessageBox(&box, &pressed) != 0) {
    say("alert \"" + title + "\" cannot be shown: " + SDL_GetError());
    return id;
  }
  if (pressed >= 1 && pressed <= static_cast<int>(buttons.size()))
    answers_.push_back({id, pressed, std::move(onClick)});
  return id;
}

void SdlSystem::cancelAlert(int id) {
  std::erase_if(answers_, [&](const Answer& a) { return a.id == id; });
}

void SdlSystem::deliverAlerts(const std::function<void(const std::function<void()>&)>& run) {
  std::vector<Answer> now;
  now.swap(answers_);
  for (auto& a : now)
    if (a.onClick) run([&] { a.onClick(a.button); });
}

void SdlSystem::requestExit() {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}

void SdlSystem::openURL(const std::string& address) {
  if (SDL_OpenURL(address.c_str()) != 0) say("cannot open " + address + ": " + SDL_GetError());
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
    if (h > 0) s.pixelHeight = h;
  }
  return s;
}

void SdlSystem::setIdleTimer(bool on) {
  if (on)
    SDL_EnableScreenSaver();
  else
    SDL_DisableScreenSaver();
}

std::string documentsFolder(const std::string& org, const std::string& app) {
  char* path = SDL_GetPrefPath(org.c_str(), app.c_str());
  if (!path) return {};
  std::string out = path;
  SDL_free(path);
  return out;
}

}  // namespace engine::sdl
