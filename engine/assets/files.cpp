#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "engine/assets/asset_file.h"
#include "engine/base/system.h"

namespace engine {

namespace {

// Closes a descriptor when it goes out of scope.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

bool writeAll(int fd, const std::string& content) {
  std::size_t done = 0;
  while (done < content.size()) {
    const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The temporary name of a write of `path` ("." name ".tmp-" pid "-" count).
std::string temporaryPrefix(const std::filesystem::path& target) {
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

// Writes `content` to a new file beside `path` and returns its name; empty on failure.
std::string writeTemporary(const std::string& path, const std::string& content) {
  const std::filesystem::path target(path);
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name =
        (target.parent_path() /
         (temporaryPrefix(target) + std::to_string(::getpid()) + "-" + std::to_string(++counter)))
            .string();
    Fd out{::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666)};
    if (out.fd < 0) {
      if (errno == EEXIST) continue;
      return {};
    }
    if (writeAll(out.fd, content) && ::fsync(out.fd) == 0) return name;
    ::unlink(name.c_str());
    return {};
  }
  return {};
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

bool writeTextFile(const std::string& path, const std::string& content) {
  if (path.empty()) return false;
  const std::string temporary = writeTemporary(path, content);
  if (temporary.empty()) return false;
  // Replaces the name itself: a link under it is replaced, its target is not written.
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

bool writeOutputFile(const std::string& path, const std::string& content) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))
    return writeTextFile(path, content);
  // Never renamed over: a device or pipe stays what it is. A pipe without a reader fails at once.
  Fd out{::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)};
  if (out.fd < 0) return false;
  const int flags = ::fcntl(out.fd, F_GETFL);
  if (flags < 0 || ::fcntl(out.fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return false;
  const bool written = writeAll(out.fd, content);
  const int fd = out.fd;
  out.fd = -1;
  return ::close(fd) == 0 && written;
}

bool nameTaken(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

int removeWriteLeftovers(const std::string& path) {
  if (path.empty()) return 0;
  const std::filesystem::path target(path);
  const std::string prefix = temporaryPrefix(target);
  const std::filesystem::path folder =
      target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
  int removed = 0;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(folder, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const long pid = temporaryWriter(name, prefix);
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

bool createTextFile(const std::string& path, const std::string& content) {
  if (path.empty() || nameTaken(path)) return false;
  const std::string temporary = writeTemporary(path, content);
  if (temporary.empty()) return false;
  // Whatever appeared under the name meanwhile is kept.
  if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0)
    return true;
  // Folders that cannot rename without replacing can still link without replacing.
  const bool linked =
      (errno == EINVAL || errno == ENOSYS) && ::link(temporary.c_str(), path.c_str()) == 0;
  ::unlink(temporary.c_str());
  return linked;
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
