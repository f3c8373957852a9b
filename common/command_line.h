// What every program's command line shares: numbers read strictly (the whole word, written
// plainly, within bounds), sizes as WxH, a refusal that names the option, and the version.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace command_line {

// What a command line asks for: a run, the help, the version, or nothing (a bad line, told why).
enum class Parsed { Run, Help, Version, Bad };

// The longest time an option or a driver script's word takes: a day of the book's clock, in ms.
inline constexpr double kLongestMs = 86'400'000;

// A number written plainly: an optional minus, digits and an optional fraction ("12", "-3.5").
// Nothing else is taken (no exponent, hex, "nan", sign "+", spaces or trailing text), nor a
// number outside [min, max].
std::optional<double> parseNumber(std::string_view word, double min, double max);

// A whole number: an optional minus and digits, within [min, max].
std::optional<std::int64_t> parseWhole(std::string_view word, std::int64_t min, std::int64_t max);

struct Size {
  int width = 0;
  int height = 0;
};
// "WxH": two whole numbers, each within [min, max].
std::optional<Size> parseSize(std::string_view word, int min, int max);

// A number as parseNumber reads it back: written plainly, in its shortest exact form ("600000",
// "2.5").
std::string plainNumber(double v);

// Outside text that is no file's name (an option, its value, a script's word) as a message
// quotes it: as engine::shownName shows a name, its first 60 bytes only.
std::string shown(std::string_view text);

// "unknown option '...'", the option shown.
std::string unknownOption(std::string_view option);

// The line that refuses an option's value: `--size: "800" is not WxH`, the value shown.
std::string refusal(std::string_view option, std::string_view value, std::string_view wanted);

// "PROGRAM VERSION": the project's version.
std::string versionLine(std::string_view program);

}  // namespace command_line
