#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "engine/asset_file.h"
#include "engine/system.h"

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

// Writes `content` to a new file beside `path` and returns its name; empty on failure.
std::string writeTemporary(const std::string& path, const std::string& content) {
  const std::filesystem::path target(path);
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name =
        (target.parent_path() / ("." + target.filename().string() + ".tmp-" +
                                 std::to_string(::getpid()) + "-" + std::to_string(++counter)))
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

bool nameTaken(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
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
