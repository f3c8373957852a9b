// Numbers in their shortest exact form, as traces and dumps print them.
#pragma once

#include <string>

namespace engine {

std::string num(double v);

}  // namespace engine
