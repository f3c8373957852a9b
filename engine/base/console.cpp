/*
 * Hands a line to the callback unchanged; only stderr gets a newline.
 */
#include "engine/base/console.h"

#include <cstdio>

namespace engine {

void say(const ConsoleLine& console, const std::string& text) {
  if (console)
    console(text);
  else
    std::fprintf(stderr, "%s\n", text.c_str());
}

}  // namespace engine
