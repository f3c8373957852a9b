#include "app/quit_signals.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "common/standard_descriptors.h"
#include "engine/base/system.h"

namespace app {

namespace {

std::atomic<int> g_signal{0};
// Its read end turns readable once a signal came: a wait on input watches it beside the input.
int g_woken[2] = {-1, -1};

// Time the program has to end by itself once a signal came: its loop takes a few milliseconds
// to stop, while decoding or encoding a picture may take seconds.
constexpr auto kGrace = std::chrono::milliseconds(50);

std::mutex g_foldersLock;
std::vector<std::string> g_folders;

// The signals heard: SIGHUP only when the caller did not set it to be ignored (nohup); blocked
// and waited for, an ignored one would be heard after all.
sigset_t quitSet() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  struct sigaction hangUp {};
  if (sigaction(SIGHUP, nullptr, &hangUp) == 0 && hangUp.sa_handler != SIG_IGN)
    sigaddset(&set, SIGHUP);
  return set;
}

// Sent to the main thread to interrupt what it waits on; ignored by default, so one that comes
// from elsewhere before the handler is in does nothing.
constexpr int kInterrupt = SIGURG;

// Interrupts the main thread's wait (a write to a reader that does not read) again and again
// until the grace is over: once would miss a wait it enters just after. The handler has no
// SA_RESTART, so the waiting call returns EINTR.
void interruptDuringGrace(pthread_t main) {
  struct sigaction act {};
  act.sa_handler = +[](int) {};
  sigemptyset(&act.sa_mask);
  sigaction(kInterrupt, &act, nullptr);
  const auto until = std::chrono::steady_clock::now() + kGrace;
  while (std::chrono::steady_clock::now() < until) {
    pthread_kill(main, kInterrupt);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// The program's own folders gone, for an end that the main thread does not see: a file being
// replaced is left whole first, and nothing is written or registered after.
void removeOwnFolders() {
  engine::holdFileReplacements();
  g_foldersLock.lock();  // for good: the process ends holding it
  for (const std::string& folder : g_folders) {
    // Another try for a file that the main thread made in it meanwhile.
    std::error_code ec;
    for (int attempt = 0; attempt < 3 && std::filesystem::exists(folder, ec); ++attempt)
      std::filesystem::remove_all(folder, ec);
  }
}

[[noreturn]] void dieBy(int sig) {
  signal(sig, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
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
  std::thread([set, main = pthread_self()] {
    int sig = 0;
    while (sigwait(&set, &sig) != 0) {
    }
    g_signal = sig;
    engine::giveUpWaitingWrites();
    if (g_woken[1] >= 0) {
      const char byte = 1;
      while (::write(g_woken[1], &byte, 1) < 0 && errno == EINTR) {
      }
    }
    interruptDuringGrace(main);
    removeOwnFolders();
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

void addOwnFolder(const std::string& path) {
  const std::lock_guard<std::mutex> held(g_foldersLock);
  g_folders.push_back(path);
}

void removeOwnFolder(const std::string& path) {
  const std::lock_guard<std::mutex> held(g_foldersLock);
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
  g_folders.erase(std::remove(g_folders.begin(), g_folders.end(), path), g_folders.end());
}

}  // namespace app
