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

namespace {

// The length of the UTF-8 character at `at` that is no control character (C1's are U+0080 to
// U+009F), or 0.
std::size_t printableCharacter(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) {
    return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u;
  };
  const unsigned lead = byte(0);
  if (lead >= 0x20 && lead < 0x7f) return 1;
  const auto within = [&](std::size_t i, unsigned low, unsigned high) {
    return byte(i) >= low && byte(i) <= high;
  };
  if (lead == 0xc2) return within(1, 0xa0, 0xbf) ? 2 : 0;
  if (lead > 0xc2 && lead <= 0xdf) return within(1, 0x80, 0xbf) ? 2 : 0;
  // No overlong forms, no surrogates, nothing above U+10FFFF.
  const unsigned low = lead == 0xe0 ? 0xa0 : lead == 0xf0 ? 0x90 : 0x80;
  const unsigned high = lead == 0xed ? 0x9f : lead == 0xf4 ? 0x8f : 0xbf;
  if (lead >= 0xe0 && lead <= 0xef) return within(1, low, high) && within(2, 0x80, 0xbf) ? 3 : 0;
  if (lead >= 0xf0 && lead <= 0xf4)
    return within(1, low, high) && within(2, 0x80, 0xbf) && within(3, 0x80, 0xbf) ? 4 : 0;
  return 0;
}

}  // namespace

std::string shownName(std::string_view name) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(name.size());
  for (std::size_t at = 0; at < name.size();) {
    const char c = name[at];
    const std::size_t length = c == '\\' ? 0 : printableCharacter(name, at);
    if (length > 0) {
      out.append(name.substr(at, length));
      at += length;
      continue;
    }
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\')
      out += "\\\\";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else if (c == '\t')
      out += "\\t";
    else
      out.append({'\\', 'x', kHex[byte >> 4], kHex[byte & 0xf]});
    ++at;
  }
  return out;
}

}  // namespace engine
