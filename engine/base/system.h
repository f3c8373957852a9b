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
// Replaces the name's content whole or not at all (a new file renamed over the name); a link
// under the name is replaced, its target left alone.
bool writeTextFile(const std::string& path, const std::string& content);
// A file named by the user for output (a screenshot): a new name or a regular file is written
// as writeTextFile does, so a failed write leaves no cut file; a device or pipe under the name
// (/dev/stdout) is written straight. False when any byte could not be written.
bool writeOutputFile(const std::string& path, const std::string& content);
// Makes the file, whole or not at all, only when nothing at all is under the name (no file,
// folder, pipe or link, dangling or not); false when something is, or on failure.
bool createTextFile(const std::string& path, const std::string& content);
// Whether anything is under the name, a dangling link included (or it cannot be told).
bool nameTaken(const std::string& path);
// Removes what writes of `path` cut short left beside it: the temporary names those two give,
// regular files only (never a link, nor what it points to), of no process still running.
// Returns how many were removed.
int removeWriteLeftovers(const std::string& path);
bool fileExists(const std::string& path);

// Non-throwing, bounded JSON decoding: nullopt for invalid, oversized or too deeply nested text.
std::optional<nlohmann::json> parseJson(const std::string& text, std::size_t maxBytes = 1 << 20,
                                        int maxDepth = 64);

}  // namespace engine
