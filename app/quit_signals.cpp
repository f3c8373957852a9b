#include "app/quit_signals.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace app {

namespace {

std::atomic<int> g_signal{0};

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
  const sigset_t set = quitSet();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  std::thread([set] {
    int sig = 0;
    while (sigwait(&set, &sig) != 0) {
    }
    g_signal = sig;
    std::this_thread::sleep_for(kGrace);
    dieBy(sig);
  }).detach();
}

int quitSignal() {
  return g_signal.load();
}

void endByQuitSignal() {
  dieBy(g_signal.load());
}

}  // namespace app
