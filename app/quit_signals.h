// SIGINT and SIGTERM end the window program promptly in every state: the frame loop is asked to
// stop, and a program that has not ended a moment later (its main thread waiting on something)
// is ended from a thread of its own.
#pragma once

namespace app {

// Blocks both signals in the calling thread, and so in every thread made after it, and starts
// the thread that waits for them. Call once, first thing in main().
void watchQuitSignals();

// The signal received, 0 while none is.
int quitSignal();

// Ends the process by the signal received, as its default action would; call at the end of
// main() once quitSignal() is set.
[[noreturn]] void endByQuitSignal();

}  // namespace app
