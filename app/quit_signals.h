// SIGINT, SIGTERM and SIGHUP end every program of the book promptly in every state, each by
// itself as its default action would: its loop (frames, script lines, a wait for the next line)
// is asked to stop, a write of its main thread waiting on a reader that does not read gives up,
// and a program that has not ended a moment later (its main thread decoding, encoding or
// waiting on a worker) is ended from a thread of its own, its own temporary folders removed
// first. A SIGHUP ignored when the program starts (nohup) stays ignored. Blocked in every thread,
// the signals never reach the handlers that the sound library installs.
#pragma once

#include <string>

namespace app {

// Keeps the standard descriptors (common/standard_descriptors.h), blocks the signals in the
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

// A folder of the program's own (a temporary one it made) that an end by a signal removes
// wherever the main thread is; removeOwnFolder removes it and forgets it.
void addOwnFolder(const std::string& path);
void removeOwnFolder(const std::string& path);

}  // namespace app
