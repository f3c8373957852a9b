// A stable hash of a name, so that every placeholder looks and sounds the same on every run.
#pragma once

#include <cstdint>
#include <string_view>

namespace name_hash {

inline std::uint64_t nameHash(std::string_view name) {
  std::uint64_t h = 14695981039346656037ull;  // FNV-1a
  for (char c : name) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace name_hash
