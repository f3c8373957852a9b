// A program run as a child process, its output in a file: for what must be seen from outside
// (exit status, signals, a hang caught by a generous timeout, another user).
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Memory bounds are for the plain build: the address sanitizer's shadow and quarantine hold
// about as much again; the thread sanitizer's shadow and its threads' histories up to twice.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kMemoryScale = 2;
#elif defined(__SANITIZE_THREAD__)
constexpr long kMemoryScale = 3;
#else
constexpr long kMemoryScale = 1;
#endif

struct ChildCommand {
  std::vector<std::string> argv;
  std::map<std::string, std::string> env;  // set in the child
  std::vector<std::string> unset;          // removed in the child
  std::string cwd;
  std::string output;     // stdout and stderr; /dev/null when empty
  std::string input;      // stdin from this file; /dev/null when empty
  int inputFd = -1;       // stdin this descriptor of the parent's instead (a terminal's)
  bool asNobody = false;  // drop to the unprivileged user 65534 first (needs root)
  // The largest file the child may write, in bytes (a full disk without one): a write past it
  // fails, SIGXFSZ ignored. 0: no limit.
  long fileSizeLimit = 0;
  // Standard output a pipe, drained by the parent (standardOutput()); `output` then holds
  // standard error alone.
  bool pipedStdout = false;
  std::vector<int> ignoredSignals;  // set to be ignored in the child, as nohup does
};

class ChildProcess {
 public:
  explicit ChildProcess(const ChildCommand& command) : output_(command.output) {
    // Emptied before the child starts: what an earlier child left there is never read as its.
    if (!output_.empty()) std::ofstream(output_, std::ios::trunc);
    int piped[2] = {-1, -1};
    if (command.pipedStdout && ::pipe2(piped, O_CLOEXEC) != 0) return;
    pid_ = fork();
    if (pid_ != 0) {
      if (piped[1] >= 0) ::close(piped[1]);
      if (piped[0] >= 0) drain_ = std::thread([this, from = piped[0]] { drain(from); });
      return;
    }
    for (const auto& [k, v] : command.env) setenv(k.c_str(), v.c_str(), 1);
    for (const auto& k : command.unset) unsetenv(k.c_str());
    for (const int sig : command.ignoredSignals)
      if (::signal(sig, SIG_IGN) == SIG_ERR) _exit(124);
    if (!command.cwd.empty() && chdir(command.cwd.c_str()) != 0) _exit(126);
    FILE* in = std::fopen(command.input.empty() ? "/dev/null" : command.input.c_str(), "r");
    FILE* out = std::fopen(command.output.empty() ? "/dev/null" : command.output.c_str(), "w");
    if (!in || !out) _exit(126);
    dup2(command.inputFd >= 0 ? command.inputFd : fileno(in), 0);
    dup2(command.pipedStdout ? piped[1] : fileno(out), 1);
    dup2(fileno(out), 2);
    if (command.fileSizeLimit > 0) {
      const rlim_t bytes = static_cast<rlim_t>(command.fileSizeLimit);
      const struct rlimit limit { bytes, bytes };
      if (::signal(SIGXFSZ, SIG_IGN) == SIG_ERR || setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(124);
    }
    if (command.asNobody &&
        (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
      _exit(125);
    std::vector<char*> args;
    for (const auto& a : command.argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  ~ChildProcess() {
    if (running()) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status_, 0);
    }
    if (drain_.joinable()) drain_.join();
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool running() {
    if (pid_ <= 0 || done_) return false;
    if (wait4(pid_, &status_, WNOHANG, &usage_) == pid_) done_ = true;
    return !done_;
  }
  // True when it ended within `seconds`; a child still running is left running.
  bool waitEnd(double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (running()) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }
  void signal(int sig) {
    if (running()) kill(pid_, sig);
  }
  bool exited() const { return done_ && WIFEXITED(status_); }
  int exitCode() const { return exited() ? WEXITSTATUS(status_) : -1; }
  int termSignal() const { return done_ && WIFSIGNALED(status_) ? WTERMSIG(status_) : 0; }
  // The most memory the ended child held at once, in KiB.
  long peakKb() const { return done_ ? usage_.ru_maxrss : 0; }
  pid_t pid() const { return pid_; }
  std::string output() const {
    std::ifstream in(output_, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Everything the child wrote on a piped standard output; call once it has ended.
  std::string standardOutput() {
    if (drain_.joinable()) drain_.join();
    return drained_;
  }
  // Waits until the output holds `text`, at most `seconds`.
  bool waitOutput(const std::string& text, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (output().find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
  }

 private:
  pid_t pid_ = -1;
  int status_ = 0;
  struct rusage usage_ {};
  bool done_ = false;
  std::string output_;
  std::thread drain_;
  std::string drained_;

  void drain(int from) {
    char buf[1 << 16];
    for (;;) {
      const ssize_t n = ::read(from, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      drained_.append(buf, static_cast<std::size_t>(n));
    }
    ::close(from);
  }
};
