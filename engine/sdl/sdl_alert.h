// Alerts drawn by the engine over the page: the frame loop goes on while one is open (a native
// message box would stop it), and while one is open the pointer and the back key go to it alone.
#pragma once

#include <SDL.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/draw/draw_list.h"

namespace engine::sdl {

class AlertBox {
 public:
  // Where an alert stands on an output of w x h pixels: the box and its buttons, left to right.
  struct Layout {
    SDL_Rect box{};
    SDL_Rect title{}, message{};
    std::vector<SDL_Rect> buttons;
    int titleSize = 0, textSize = 0;  // font sizes in pixels
  };
  static Layout layout(int w, int h, int buttons);

  AlertBox();
  ~AlertBox();
  AlertBox(const AlertBox&) = delete;
  AlertBox& operator=(const AlertBox&) = delete;

  int show(const std::string& title, const std::string& message,
           const std::vector<std::string>& buttons, std::function<void(int)> onClick);
  // Closes the alert without a button.
  void cancel(int id);
  bool open() const { return !alerts_.empty(); }

  // Input at output pixel (x, y); true when an alert is open, which takes all of it. A button
  // pressed and released over it answers.
  bool pointer(int x, int y, bool down, int outputW, int outputH);
  // The back key: while an alert is open it closes the top one (on release), as a dialog's
  // cancel, and reaches nothing else.
  bool backKey(bool down);

  // The top alert as items over those of the page, on an output of w x h pixels.
  void addItems(std::vector<DrawItem>& items, int w, int h);
  // Reports the buttons pressed since the last call; `run` guards each report.
  void deliver(const std::function<void(const std::function<void()>&)>& run);

  std::function<void(const std::string&)> console;

 private:
  struct Alert {
    int id = 0;
    std::string title, message;
    std::vector<std::string> buttons;
    std::function<void(int)> onClick;
    int pressed = 0;  // the button held down, 1-based
  };
  struct Answer {
    int button = 0;
    std::function<void(int)> onClick;
  };
  struct Fonts;
  // The text's picture, made once while alerts are open; none when it cannot be.
  PictureHandle textPicture(const std::string& s, int size, bool bold);
  // The text centred in `area` of the output, scaled down to fit when too wide.
  void text(std::vector<DrawItem>& items, const Affine& toContent, const std::string& s, int size,
            bool bold, const SDL_Rect& area);

  std::vector<Alert> alerts_;
  std::vector<Answer> answers_;
  int nextId_ = 1;
  std::unique_ptr<Fonts> fonts_;
  std::map<std::tuple<std::string, int, bool>, PictureHandle> texts_;
};

}  // namespace engine::sdl
