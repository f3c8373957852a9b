#include "engine/sdl/quiet_alsa.h"

#include <dlfcn.h>

namespace engine::sdl {

namespace {

// libasound's snd_lib_error_handler_t.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                                  const char* fmt, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void ignore(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void quietAlsa() {
  // SDL loads libasound itself when it opens sound; loaded here first, it is the same library
  // that SDL then uses, with the handler set. The handle stays open for the handler's sake.
  static void* const alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!alsa) return;
  if (auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
    set(&ignore);
}

}  // namespace engine::sdl
