// The status every program ends with: a write on standard output or error that failed (a closed
// one, a full disk) makes it a failure, so that an answer nobody got is never told as success.
#pragma once

namespace command_line {

// Writes out what standard output holds (C's stdout and std::cout, which shares its buffer).
// Call it right after writing what a program writes as it runs (a trace, console lines) or more
// than a buffer holds (a list): the first failure is kept with its reason, which by the end is
// gone.
void flushStandardOutput();

// The program said standard output's failure in its own words: exitStatus says it no more.
void standardOutputFailureTold();

// What main() returns, on every path: `status` when all that went to standard output and error
// was written; else standard output's failure is said on standard error ("error: could not write
// to standard output: WHY"), once, and the status is 1 where it was 0. Standard error's own
// failure shows in the status alone.
int exitStatus(int status);

}  // namespace command_line
