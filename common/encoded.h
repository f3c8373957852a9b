// A file's bytes as an encoder made them, before they are written.
#pragma once

#include <string>

#include "engine/base/system.h"

namespace encoded {

struct Encoded {
  std::string bytes;
  std::string error;  // why there are none; empty when encoded
};

// Writes what was encoded by the rules of every written file (engine::writeFile). Returns an
// error text, empty on success.
inline std::string writeEncoded(const std::string& path, const Encoded& encoded) {
  if (!encoded.error.empty()) return encoded.error;
  return engine::writeFile(path, encoded.bytes).failure;
}

}  // namespace encoded
