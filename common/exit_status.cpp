#include "common/exit_status.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace command_line {

namespace {

constexpr int kReasonUnknown = -1;

// errno of standard output's first failed write, kReasonUnknown when its reason is gone, 0 while
// none failed.
std::atomic<int> g_outputFault{0};
std::atomic<bool> g_told{false};

// 0 when all that `file` and `stream` were given is written, else why not.
int writeFault(std::FILE* file, const std::ostream& stream) {
  errno = 0;
  if (std::fflush(file) != 0) return errno != 0 ? errno : kReasonUnknown;
  // A failure of an earlier flush: its buffer was dropped, its reason is gone.
  return std::ferror(file) || stream.fail() ? kReasonUnknown : 0;
}

void keepOutputFault(int fault) {
  int none = 0;
  if (fault != 0) g_outputFault.compare_exchange_strong(none, fault);
}

}  // namespace

void flushStandardOutput() {
  // Called right after a write: one that failed inside it (more than the buffer holds) left its
  // errno.
  const int written = errno;
  const int fault = writeFault(stdout, std::cout);
  keepOutputFault(fault == kReasonUnknown && written != 0 ? written : fault);
}

void standardOutputFailureTold() {
  g_told = true;
}

int exitStatus(int status) {
  const int now = writeFault(stdout, std::cout);
  keepOutputFault(now);
  int fault = g_outputFault.load();
  // The reason of the first failure, or of the last where the first's is gone.
  if (fault == kReasonUnknown && now > 0) fault = now;
  if (fault != 0 && !g_told) {
    if (fault == kReasonUnknown)
      std::fputs("error: could not write to standard output\n", stderr);
    else
      std::fprintf(stderr, "error: could not write to standard output: %s\n", std::strerror(fault));
  }
  const bool failed = fault != 0 || writeFault(stderr, std::cerr) != 0 || std::clog.fail();
  return failed && status == 0 ? 1 : status;
}

}  // namespace command_line
