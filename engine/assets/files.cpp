#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <system_error>

#include "engine/assets/asset_file.h"
#include "engine/base/system.h"

namespace engine {

namespace {

// Why the last call failed, in words.
std::string lastError() {
  return std::generic_category().message(errno);
}

// Closes a descriptor when it goes out of scope, or at once when asked.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  // Empty when it closed, else why not (a write may fail only there).
  std::string close() {
    const int was = fd;
    fd = -1;
    return ::close(was) == 0 ? std::string() : lastError();
  }
};

// Holds SIGPIPE back in this thread while it lives, so that a write to a pipe whose reader has
// gone fails with EPIPE, told as any failed write, rather than end the program without a word;
// the signal that write raised is taken away before the old mask is back.
class BrokenPipeHeld {
 public:
  BrokenPipeHeld() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_, &before_);
    sigset_t pending;
    sigemptyset(&pending);
    sigpending(&pending);
    pendingBefore_ = sigismember(&pending, SIGPIPE) == 1;
  }
  ~BrokenPipeHeld() {
    if (raised && !pendingBefore_) {
      const int saved = errno;
      const struct timespec none {};
      while (sigtimedwait(&pipe_, nullptr, &none) < 0 && errno == EINTR) {
      }
      errno = saved;
    }
    pthread_sigmask(SIG_SETMASK, &before_, nullptr);
  }
  BrokenPipeHeld(const BrokenPipeHeld&) = delete;
  BrokenPipeHeld& operator=(const BrokenPipeHeld&) = delete;
  bool raised = false;  // a write met a pipe that nothing reads any more

 private:
  sigset_t pipe_, before_;
  bool pendingBefore_ = false;
};

std::atomic<bool> g_givenUp{false};
// The replacements of files under way, from a temporary file made to its rename, and whether
// new ones are held back for the program's end.
std::mutex g_replacingLock;
std::condition_variable g_replacingChanged;
int g_replacing = 0;
bool g_replacementsHeld = false;

// Counts a replacement while it lives; once they are held, one waits for good.
class Replacing {
 public:
  Replacing() {
    std::unique_lock<std::mutex> lock(g_replacingLock);
    g_replacingChanged.wait(lock, [] { return !g_replacementsHeld; });
    ++g_replacing;
  }
  ~Replacing() {
    {
      const std::lock_guard<std::mutex> lock(g_replacingLock);
      --g_replacing;
    }
    g_replacingChanged.notify_all();
  }
  Replacing(const Replacing&) = delete;
  Replacing& operator=(const Replacing&) = delete;
};

// An empty string when every byte was written, else why not.
std::string writeAll(int fd, const std::string& content) {
  BrokenPipeHeld held;
  std::size_t done = 0;
  while (done < content.size()) {
    const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR && !g_givenUp) continue;
    if (n < 0) {
      held.raised = errno == EPIPE;
      return lastError();
    }
    if (n == 0) return "nothing more could be written";
    done += static_cast<std::size_t>(n);
  }
  return {};
}

// What a temporary name adds to the name it copies, at its longest: "." before it, ".tmp-",
// a pid and a count.
constexpr std::size_t kTemporaryAdds = 1 + 5 + 10 + 1 + 10;

std::filesystem::path folderOf(const std::filesystem::path& target) {
  return target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
}

// The longest name the folder of `target` takes.
std::size_t longestName(const std::filesystem::path& target) {
  const long most = ::pathconf(folderOf(target).c_str(), _PC_NAME_MAX);
  return most > 0 ? static_cast<std::size_t>(most) : NAME_MAX;
}

// The start of the temporary names of writes of `target` ("." name ".tmp-" pid "-" count), the
// name cut so that the whole stays within what the folder takes.
std::string temporaryPrefix(const std::filesystem::path& target) {
  const std::size_t most = longestName(target);
  const std::size_t kept = most > kTemporaryAdds ? most - kTemporaryAdds : 1;
  return "." + target.filename().string().substr(0, kept) + ".tmp-";
}

// The same, the name whole, as older versions gave it.
std::string olderTemporaryPrefix(const std::filesystem::path& target) {
  return "." + target.filename().string() + ".tmp-";
}

// The writer's process id when `name` is a temporary name under `prefix`; else 0.
long temporaryWriter(const std::string& name, const std::string& prefix) {
  if (name.rfind(prefix, 0) != 0) return 0;
  const std::string rest = name.substr(prefix.size());
  const auto dash = rest.find('-');
  auto digits = [](const std::string& t) {
    return !t.empty() && t.size() <= 18 &&
           std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (dash == std::string::npos || !digits(rest.substr(0, dash)) || !digits(rest.substr(dash + 1)))
    return 0;
  return std::stol(rest.substr(0, dash));
}

// Writes `content` to a new file beside `path` and sets `name` to it; else says why not.
WriteResult writeTemporary(const std::string& path, const std::string& content, std::string& name) {
  const std::filesystem::path target(path);
  static std::atomic<unsigned> counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = (target.parent_path() / (temporaryPrefix(target) + std::to_string(::getpid()) + "-" +
                                    std::to_string(++counter)))
               .string();
    Fd out{::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666)};
    if (out.fd < 0) {
      if (errno == EEXIST) continue;
      return {lastError()};
    }
    std::string why = writeAll(out.fd, content);
    if (why.empty() && ::fsync(out.fd) != 0) why = lastError();
    if (const std::string closed = out.close(); why.empty()) why = closed;
    if (!why.empty()) ::unlink(name.c_str());
    return {why};
  }
  return {"no free temporary name beside it"};
}

// A new file renamed over the name: a reader sees the old content or the new, never a mix.
WriteResult replaceWhole(const std::string& path, const std::string& content) {
  const Replacing replacing;
  std::string temporary;
  if (WriteResult made = writeTemporary(path, content, temporary); !made) return made;
  if (::rename(temporary.c_str(), path.c_str()) == 0) return {};
  const std::string why = lastError();
  ::unlink(temporary.c_str());
  return {why};
}

// The name the links under `path` lead to (`path` when it is no link); empty when they
// cannot be followed, with `why`.
std::string endOfLinks(const std::string& path, std::string& why) {
  std::filesystem::path at(path);
  for (int hops = 0; hops < 40; ++hops) {  // the kernel's own bound
    struct stat st {};
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at.string();
    std::error_code ec;
    const std::filesystem::path to = std::filesystem::read_symlink(at, ec);
    if (ec) {
      why = ec.message();
      return {};
    }
    at = to.is_absolute() ? to : at.parent_path() / to;
  }
  why = std::generic_category().message(ELOOP);
  return {};
}

// Replaces what the links under `path` lead to, the links kept. `found`, when given, is the
// regular file the kernel reached by the name: the name at the end of the links must be that
// file (a descriptor's link of /proc to a file since removed names none).
WriteResult replaceAtEndOfLinks(const std::string& path, const std::string& content,
                                const struct stat* found) {
  std::string why;
  const std::string target = endOfLinks(path, why);
  if (target.empty()) return {why};
  struct stat st {};
  if (found && (::lstat(target.c_str(), &st) != 0 || st.st_dev != found->st_dev ||
                st.st_ino != found->st_ino))
    return {"the file it leads to has no name to be replaced under"};
  return replaceWhole(target, content);
}

// The program's own standard output or error when the name leads there (the same file, pipe or
// terminal: st_dev and st_ino), else -1.
int ownStream(const struct stat& st) {
  for (int fd : {STDOUT_FILENO, STDERR_FILENO}) {
    struct stat own {};
    if (::fstat(fd, &own) == 0 && own.st_dev == st.st_dev && own.st_ino == st.st_ino) return fd;
  }
  return -1;
}

// Written on the descriptor itself, after what the program has buffered for it: replaced by
// name, a file would take the program's later output away with it.
WriteResult writeOwnStream(int fd, const std::string& content) {
  if (fd == STDOUT_FILENO) {
    std::cout.flush();
    std::fflush(stdout);
  } else {
    std::cerr.flush();
    std::clog.flush();
    std::fflush(stderr);
  }
  return {writeAll(fd, content)};
}

// A name a user gave, its links followed by the kernel, /dev/stdout's and /proc/self/fd's
// too, whose ends no name spells (a pipe's is "pipe:[N]"). What the opened descriptor is
// decides: a regular file is replaced whole, anything else written straight; a pipe that
// nothing reads fails at once, one read slowly is waited for.
WriteResult writeNamedFile(const std::string& path, const std::string& content) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) return {lastError()};
    return replaceAtEndOfLinks(path, content, nullptr);  // a new name, or a link to one
  }
  if (S_ISDIR(st.st_mode)) return {std::generic_category().message(EISDIR)};
  if (const int own = ownStream(st); own >= 0) return writeOwnStream(own, content);
  if (S_ISREG(st.st_mode)) return replaceAtEndOfLinks(path, content, &st);
  Fd out{::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  if (out.fd < 0)
    return {errno == ENXIO && S_ISFIFO(st.st_mode) ? "nothing reads the pipe" : lastError()};
  struct stat opened {};
  if (::fstat(out.fd, &opened) != 0) return {lastError()};
  if (S_ISREG(opened.st_mode)) {  // a file took the name meanwhile: never written over in place
    out.close();
    return replaceAtEndOfLinks(path, content, &opened);
  }
  const int flags = ::fcntl(out.fd, F_GETFL);
  if (flags < 0 || ::fcntl(out.fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return {lastError()};
  std::string why = writeAll(out.fd, content);
  if (const std::string closed = out.close(); why.empty()) why = closed;
  return {why};
}

}  // namespace

namespace {

// A regular file opened for reading, without waiting on the open; -1 for anything else.
int openRegular(const std::string& path, bool followLinks, struct stat& st) {
  return openAssetFile(path, &st, nullptr, followLinks);
}

// Up to `limit` bytes from the start; `whole` is set when the file ended within them.
// `expected` is the size the file had when opened: the buffer is made that large at once.
std::optional<std::string> readUpTo(int fd, std::size_t limit, bool& whole, std::size_t expected) {
  std::string out;
  out.reserve(std::min(expected, limit) + 1);
  whole = false;
  char buf[1 << 16];
  for (;;) {
    const std::size_t left = limit - out.size();
    const std::size_t room = left >= sizeof buf ? sizeof buf : left + 1;
    const ssize_t n = ::read(fd, buf, room);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) {
      whole = true;
      return out;
    }
    out.append(buf, static_cast<std::size_t>(n));
    if (out.size() > limit) {
      out.resize(limit);
      return out;
    }
  }
}

}  // namespace

std::optional<std::string> readFile(const std::string& path, std::size_t maxBytes,
                                    bool followLinks) {
  struct stat st {};
  Fd in{openRegular(path, followLinks, st)};
  if (in.fd < 0 || static_cast<std::uintmax_t>(st.st_size) > maxBytes) return std::nullopt;
  bool whole = false;
  auto text = readUpTo(in.fd, maxBytes, whole, static_cast<std::size_t>(st.st_size));
  if (!text || !whole) return std::nullopt;  // it grew past the bound while being read
  return text;
}

std::optional<std::string> readFileStart(const std::string& path, std::size_t limit,
                                         bool followLinks) {
  struct stat st {};
  Fd in{openRegular(path, followLinks, st)};
  if (in.fd < 0) return std::nullopt;
  bool whole = false;
  return readUpTo(in.fd, limit, whole, static_cast<std::size_t>(st.st_size));
}

std::optional<std::string> readTextFile(const std::string& path, std::size_t maxBytes,
                                        bool followLinks) {
  return readFile(path, maxBytes, followLinks);
}

WriteResult writeFile(const std::string& path, const std::string& content, WriteTo to) {
  if (path.empty()) return {"no file name"};
  if (to == WriteTo::namedFile) return writeNamedFile(path, content);
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) return {lastError()};
    return replaceWhole(path, content);
  }
  if (S_ISREG(st.st_mode)) return replaceWhole(path, content);
  if (S_ISDIR(st.st_mode)) return {std::generic_category().message(EISDIR)};
  return {S_ISLNK(st.st_mode) ? "a link, left as it is" : "not a regular file, left as it is"};
}

void giveUpWaitingWrites() {
  g_givenUp = true;
}

void holdFileReplacements() {
  std::unique_lock<std::mutex> lock(g_replacingLock);
  g_replacementsHeld = true;
  g_replacingChanged.wait(lock, [] { return g_replacing == 0; });
}

bool nameTaken(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

int removeWriteLeftovers(const std::string& path) {
  if (path.empty()) return 0;
  const std::filesystem::path target(path);
  const std::string prefix = temporaryPrefix(target), older = olderTemporaryPrefix(target);
  const std::filesystem::path folder = folderOf(target);
  int removed = 0;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(folder, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    long pid = temporaryWriter(name, prefix);
    if (pid <= 0) pid = temporaryWriter(name, older);
    if (pid <= 0) continue;
    // A write still going on in another program keeps its file; our own pid cannot have written
    // yet, so a file under it is an earlier process's.
    if (pid != ::getpid() && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)) continue;
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::unlink(it->path().c_str()) == 0) ++removed;
  }
  return removed;
}

WriteResult createFile(const std::string& path, const std::string& content) {
  if (path.empty()) return {"no file name"};
  if (nameTaken(path)) return {"something is under the name already"};
  const Replacing replacing;
  std::string temporary;
  if (WriteResult made = writeTemporary(path, content, temporary); !made) return made;
  // Whatever appeared under the name meanwhile is kept.
  if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0)
    return {};
  std::string why = lastError();
  // Folders that cannot rename without replacing can still link without replacing.
  if (errno == EINVAL || errno == ENOSYS) {
    if (::link(temporary.c_str(), path.c_str()) == 0)
      why.clear();
    else
      why = lastError();
  }
  ::unlink(temporary.c_str());
  return {why};
}

bool fileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

std::optional<nlohmann::json> parseJson(const std::string& text, std::size_t maxBytes,
                                        int maxDepth) {
  if (text.size() > maxBytes) return std::nullopt;
  // Nesting is checked before parsing, so deep input cannot exhaust the stack.
  int depth = 0;
  bool inString = false, escaped = false;
  for (char ch : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (ch == '\\')
        escaped = true;
      else if (ch == '"')
        inString = false;
      continue;
    }
    if (ch == '"')
      inString = true;
    else if (ch == '[' || ch == '{') {
      if (++depth > maxDepth) return std::nullopt;
    } else if (ch == ']' || ch == '}')
      --depth;
  }
  auto value = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

}  // namespace engine
