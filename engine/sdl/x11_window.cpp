#include "engine/sdl/x11_window.h"

#include <SDL_syswm.h>

#include <vector>

namespace engine::sdl {

#if defined(TUNEVALE_X11) && defined(SDL_VIDEO_DRIVER_X11)

namespace {

bool onX(SDL_Window* window, Display*& display, Window& id) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
    return false;
  display = info.info.x11.display;
  id = info.info.x11.window;
  return true;
}

// Xlib's own handler ends the program on an error: a window named by a property may be gone.
bool failed = false;
int noteError(Display*, XErrorEvent*) {
  failed = true;
  return 0;
}

class QuietErrors {
 public:
  explicit QuietErrors(Display* display) : display_(display), old_(XSetErrorHandler(noteError)) {
    failed = false;
  }
  ~QuietErrors() {
    XSync(display_, False);
    XSetErrorHandler(old_);
  }
  QuietErrors(const QuietErrors&) = delete;
  QuietErrors& operator=(const QuietErrors&) = delete;

 private:
  Display* display_;
  int (*old_)(Display*, XErrorEvent*);
};

// The 32-bit items of a property of type `type` (Xlib hands them over as longs).
std::vector<unsigned long> property(Display* display, Window of, const char* name, Atom type) {
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> items;
  if (XGetWindowProperty(display, of, XInternAtom(display, name, False), 0, 4096, False, type,
                         &actual, &format, &count, &after, &data) == Success &&
      data) {
    if (!failed && actual == type && format == 32) {
      const auto* longs = reinterpret_cast<const unsigned long*>(data);
      items.assign(longs, longs + count);
    }
    XFree(data);
  }
  return items;
}

}  // namespace

std::optional<SDL_Point> x11WindowSize(SDL_Window* window) {
  Display* display = nullptr;
  Window id = 0;
  if (!onX(window, display, id)) return std::nullopt;
  QuietErrors quiet(display);
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, id, &attributes) || failed) return std::nullopt;
  return SDL_Point{attributes.width, attributes.height};
}

bool x11FullscreenTakes(SDL_Window* window) {
  Display* display = nullptr;
  Window id = 0;
  if (!onX(window, display, id)) return true;
  QuietErrors quiet(display);
  // A running window manager names a window of its own on the root window, which names itself
  // back (a manager that ended leaves the root's property behind).
  const Window root = DefaultRootWindow(display);
  const auto check = property(display, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  if (check.empty()) return false;
  const auto self = property(display, check[0], "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  if (self.empty() || self[0] != check[0]) return false;
  const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
  for (unsigned long atom : property(display, root, "_NET_SUPPORTED", XA_ATOM))
    if (atom == fullscreen) return true;
  return false;
}

#else

std::optional<SDL_Point> x11WindowSize(SDL_Window*) {
  return std::nullopt;
}

bool x11FullscreenTakes(SDL_Window*) {
  return true;
}

#endif

}  // namespace engine::sdl
