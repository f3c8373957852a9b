#include "engine/base/format.h"

#include <algorithm>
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

// Characters that show nothing yet change what a line reads as: U+200B to U+200F, U+202A to
// U+202E, U+2066 to U+2069 and U+FEFF, as their three bytes.
bool invisibleFormat(unsigned lead, unsigned second, unsigned third) {
  if (lead == 0xef) return second == 0xbb && third == 0xbf;
  if (lead != 0xe2) return false;
  if (second == 0x80) return (third >= 0x8b && third <= 0x8f) || (third >= 0xaa && third <= 0xae);
  return second == 0x81 && third >= 0xa6 && third <= 0xa9;
}

// The length of the UTF-8 character at `at` that is no control character (C1's are U+0080 to
// U+009F) nor an invisible format character, or 0.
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
  if (lead >= 0xe0 && lead <= 0xef)
    return within(1, low, high) && within(2, 0x80, 0xbf) && !invisibleFormat(lead, byte(1), byte(2))
               ? 3
               : 0;
  if (lead >= 0xf0 && lead <= 0xf4)
    return within(1, low, high) && within(2, 0x80, 0xbf) && within(3, 0x80, 0xbf) ? 4 : 0;
  return 0;
}

}  // namespace

std::string shownName(std::string_view text, std::size_t most) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::size_t cut = std::min(text.size(), most);
  // Not inside a character of several bytes.
  while (cut < text.size() && cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80)
    --cut;
  const std::string_view name = text.substr(0, cut);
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
  if (cut < text.size()) out += "...";
  return out;
}

}  // namespace engine
