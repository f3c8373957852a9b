// SIGINT and SIGTERM end every program of the book promptly in every state: its loop (frames,
// script lines, a wait for the next line) is asked to stop, a write of its main thread waiting
// on a reader that does not read gives up, and a program that has not ended a moment later (its
// main thread waiting on a worker) is ended from a thread of its own. Blocked in every thread,
// the signals never reach the handlers that the sound library installs.
#pragma once

namespace app {

// Keeps the standard descriptors (common/standard_descriptors.h), blocks both signals in the
// calling thread, and so in every thread made after it, and starts the thread that waits for
// them. Call once, first thing in main().
void watchQuitSignals();

// The signal received, 0 while none is.
int quitSignal();

// A descriptor that turns readable once a signal is received, for a wait on input to watch
// beside it; -1 before watchQuitSignals() or when it could not be made.
int quitSignalFd();

// Ends the process by the signal received, as its default action would; call at the end of
// main() once quitSignal() is set.
[[noreturn]] void endByQuitSignal();

}  // namespace app
