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

// Text files. Reads are bounded: a file larger than maxBytes reads as absent.
std::optional<std::string> readTextFile(const std::string& path, std::size_t maxBytes = 1 << 20);
bool writeTextFile(const std::string& path, const std::string& content);
bool fileExists(const std::string& path);

// Non-throwing, bounded JSON decoding: nullopt for invalid, oversized or too deeply nested text.
std::optional<nlohmann::json> parseJson(const std::string& text, std::size_t maxBytes = 1 << 20,
                                        int maxDepth = 64);

}  // namespace engine
