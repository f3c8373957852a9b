// Numbers in their shortest exact form, as traces and dumps print them; names from outside as a
// line shows them.
#pragma once

#include <climits>
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

std::string num(double v);

// A name from outside (a file, a folder, a word of a script) as one line shows it: valid UTF-8
// stays as it is, a backslash is doubled, a newline, carriage return and tab are \n, \r and \t,
// and any other control character, invisible format character (a byte-order mark, a zero-width
// space, a change of writing direction) or byte that is not UTF-8 is \xNN (each byte of it), so
// that a name never splits its line, moves the terminal's cursor, or reads as another name. Only
// its first `most` bytes are shown, cut before a character rather than inside it, "..." after
// them: no file name is longer than PATH_MAX, and no line need be.
std::string shownName(std::string_view name, std::size_t most = PATH_MAX);

}  // namespace engine
