/*
 * Reads numbers and sizes from command-line words strictly, and builds the texts that answer the
 * bad ones. Both number readers work in the same order: a length limit, a check of the word's
 * shape by digitsFrom, then std::from_chars and the bounds. A refused word comes back as an empty
 * optional, so the caller chooses the message. parseSize rests on parseWhole, and the message
 * builders quote outside text through shown.
 */
#include "common/command_line.h"

#include <charconv>
#include <cmath>

#include "engine/base/format.h"

namespace command_line {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Digits, at least one, from `at`; returns where they end.
std::size_t digitsFrom(std::string_view w, std::size_t at) {
  const std::size_t start = at;
  while (at < w.size() && isDigit(w[at])) ++at;
  // Without a digit the result is npos, which cannot equal the size of a word of at most 40 bytes,
  // so the callers' comparison with that size refuses it.
  return at > start ? at : std::string_view::npos;
}

// Longer words are refused before they are read: no bound we take needs them.
constexpr std::size_t kLongestWord = 40;

}  // namespace

std::optional<double> parseNumber(std::string_view word, double min, double max) {
  if (word.empty() || word.size() > kLongestWord) return std::nullopt;
  std::size_t at = word[0] == '-' ? 1 : 0;
  at = digitsFrom(word, at);
  if (at != std::string_view::npos && at < word.size() && word[at] == '.')
    at = digitsFrom(word, at + 1);
  // "5." and "1.5x" both stop here: the first has npos for its missing fraction, the second ends
  // at 3 of 4.
  if (at != word.size()) return std::nullopt;
  double value = 0;
  const auto [end, ec] =
      std::from_chars(word.data(), word.data() + word.size(), value, std::chars_format::fixed);
  if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value))
    return std::nullopt;
  if (value == 0) value = 0;  // "-0" is 0
  if (!(value >= min && value <= max)) return std::nullopt;
  return value;
}

std::optional<std::int64_t> parseWhole(std::string_view word, std::int64_t min, std::int64_t max) {
  if (word.empty() || word.size() > kLongestWord) return std::nullopt;
  if (digitsFrom(word, word[0] == '-' ? 1 : 0) != word.size()) return std::nullopt;
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The shape alone does not prove a fit: 25 digits pass the check above, and from_chars then
  // reports them out of range.
  if (ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
  if (value < min || value > max) return std::nullopt;
  return value;
}

std::optional<Size> parseSize(std::string_view word, int min, int max) {
  const auto x = word.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  // "800x600x2" splits at its first x, and parseWhole refuses the remaining "600x2".
  const auto w = parseWhole(word.substr(0, x), min, max);
  const auto h = parseWhole(word.substr(x + 1), min, max);
  if (!w || !h) return std::nullopt;
  return Size{static_cast<int>(*w), static_cast<int>(*h)};
}

std::string plainNumber(double v) {
  if (v == 0) return "0";  // also -0
  char text[400];          // the longest finite double, written out
  const auto [end, ec] = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed);
  return ec == std::errc() ? std::string(text, end) : std::string("?");
}

std::string shown(std::string_view text) {
  return engine::shownName(text, 60);
}

std::string unknownOption(std::string_view option) {
  return "unknown option '" + shown(option) + "'";
}

std::string refusal(std::string_view option, std::string_view value, std::string_view wanted) {
  return std::string(option) + ": \"" + shown(value) + "\" is not " + std::string(wanted);
}

std::string versionLine(std::string_view program) {
  return std::string(program) + " " + TUNEVALE_VERSION;
}

}  // namespace command_line
