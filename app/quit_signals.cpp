#include "app/quit_signals.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

#include "common/standard_descriptors.h"

namespace app {

namespace {

std::atomic<int> g_signal{0};
// Its read end turns readable once a signal came: a wait on input watches it beside the input.
int g_woken[2] = {-1, -1};

// Time the program has to end by itself once a signal came.
constexpr auto kGrace = std::chrono::seconds(1);

sigset_t quitSet() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

[[noreturn]] void dieBy(int sig) {
  signal(sig, SIG_DFL);
  const sigset_t set = quitSet();
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
  _exit(128 + sig);  // not reached
}

}  // namespace

void watchQuitSignals() {
  // Else the pipe below takes a closed standard descriptor, and the driver reads its script
  // from it or writes its trace into it.
  command_line::keepStandardDescriptors();
  const sigset_t set = quitSet();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  if (::pipe2(g_woken, O_CLOEXEC) != 0) g_woken[0] = g_woken[1] = -1;
  std::thread([set] {
    int sig = 0;
    while (sigwait(&set, &sig) != 0) {
    }
    g_signal = sig;
    if (g_woken[1] >= 0) {
      const char byte = 1;
      while (::write(g_woken[1], &byte, 1) < 0 && errno == EINTR) {
      }
    }
    std::this_thread::sleep_for(kGrace);
    dieBy(sig);
  }).detach();
}

int quitSignal() {
  return g_signal.load();
}

int quitSignalFd() {
  return g_woken[0];
}

void endByQuitSignal() {
  dieBy(g_signal.load());
}

}  // namespace app
