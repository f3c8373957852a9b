// The device: dialogs, links, switches, folders and files.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

struct SystemInfo {
  std::string platform = "Linux";
  std::string model = "desktop";
  int pixelHeight = 768;
  // "simulator" on an author's machine that stands in for a device, else "device".
  std::string environment = "device";
};

struct Folders {
  std::string resources;
  std::string documents;
  std::string caches;
  // Stand-ins for the files the resource folder lacks (see resource_path.h); empty: none.
  std::string placeholders = {};
};

// What the backend does with the device. Alerts report the pressed button, 1-based, through the
// callback; a cancelled alert reports nothing.
class System {
 public:
  virtual ~System() = default;
  virtual int showAlert(const std::string& title, const std::string& message,
                        const std::vector<std::string>& buttons,
                        std::function<void(int button)> onClick) = 0;
  virtual void cancelAlert(int id) = 0;
  virtual void requestExit() = 0;
  // Hands an address to the system browser; never through a shell.
  virtual void openURL(const std::string& address) = 0;
  virtual SystemInfo info() const = 0;
  virtual void setStatusBarHidden(bool hidden) = 0;
  virtual void setMultitouch(bool on) = 0;
  virtual void setIdleTimer(bool on) = 0;
  virtual Folders folders() const = 0;
};

// Files. Only regular files are read, and never by waiting on the open (a pipe or a device
// under the name reads as absent at once); reads are bounded: a file larger than maxBytes reads
// as absent. Without followLinks a link under the name reads as absent too.
std::optional<std::string> readFile(const std::string& path, std::size_t maxBytes,
                                    bool followLinks = true);
// At most `limit` bytes from the start of a regular file, whatever its size.
std::optional<std::string> readFileStart(const std::string& path, std::size_t limit,
                                         bool followLinks = true);
std::optional<std::string> readTextFile(const std::string& path, std::size_t maxBytes = 1 << 20,
                                        bool followLinks = true);
// What a write came to: nothing to say when every byte was written, else why not.
struct WriteResult {
  std::string failure;
  explicit operator bool() const { return failure.empty(); }
};
// Whose name a write is given: one a user named (a screenshot, a list), or one of the files a
// program keeps in a folder of its own, which is hostile input (the documents folder).
enum class WriteTo { namedFile, ownFile };
// Writes `content` under the name. A new name or a regular file is replaced whole (a new file
// beside it renamed over it: a failed write leaves no cut file, nor an old file's tail); a
// device or pipe (/dev/stdout) is written straight, a pipe that nothing reads failing at once,
// one whose reader stops early failing with EPIPE's reason (never by SIGPIPE). A named file's
// links are followed by the kernel and what they lead to written by the same rule, links kept;
// an own file is never written through a link: a link there, like a device or a pipe, is left as
// it is and the write fails, as such names are never read either.
WriteResult writeFile(const std::string& path, const std::string& content,
                      WriteTo to = WriteTo::namedFile);
// For a program told to end: from now on a write waiting on a pipe or a device that a signal
// interrupts gives up (fails) rather than wait on.
void giveUpWaitingWrites();
// For a program about to be ended from another thread: waits for the files being replaced to
// stand whole under their names and holds every later replacement back for good, so that the
// end leaves no temporary file beside a name.
void holdFileReplacements();
// Makes the file, whole or not at all, only when nothing at all is under the name (no file,
// folder, pipe or link, dangling or not); fails when something is.
WriteResult createFile(const std::string& path, const std::string& content);
// Whether anything is under the name, a dangling link included (or it cannot be told).
bool nameTaken(const std::string& path);
// Removes what writes of `path` cut short left beside it: the temporary names writeFile and
// createFile give (a long name cut in them) and older versions gave (the name whole), regular
// files only (never a link, nor what it points to), of no process still running. Returns how
// many were removed.
int removeWriteLeftovers(const std::string& path);
bool fileExists(const std::string& path);

// Non-throwing, bounded JSON decoding: nullopt for invalid, oversized or too deeply nested text.
std::optional<nlohmann::json> parseJson(const std::string& text, std::size_t maxBytes = 1 << 20,
                                        int maxDepth = 64);

}  // namespace engine
