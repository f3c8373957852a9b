// Descriptors 0, 1 and 2 stay standard input, output and error: closed at start (`prog <&-`), the
// first files the program opens would take them, and it would read its input from or write its
// output into one of its own.
#pragma once

namespace command_line {

// Opens /dev/null on each of the three that is closed: read-only, so that a closed standard input
// reads as empty and a write to a closed standard output or error still fails (Bad file
// descriptor). Call first thing in main(), before anything opens a file.
void keepStandardDescriptors();

}  // namespace command_line
