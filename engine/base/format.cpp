#include "engine/base/format.h"

#include <charconv>
#include <cmath>

namespace engine {

std::string num(double v) {
  if (std::isnan(v)) return "nan";
  if (v == 0) return "0";  // also -0
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

}  // namespace engine
