// Lines for developers from parts that run before, or without, an engine's console.
#pragma once

#include <functional>
#include <string>

namespace engine {

using ConsoleLine = std::function<void(const std::string&)>;

// Tells `text` on `console`, or on standard error while none is set.
void say(const ConsoleLine& console, const std::string& text);

}  // namespace engine
