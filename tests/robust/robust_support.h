// What the hostile-input checks share: a scratch folder, a snapshot of every file under a
// folder (to show that nothing was changed), and the driver run as a child process.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "child_process.h"
#include "engine/base/system.h"

namespace robust {

namespace fs = std::filesystem;

// Generous: only a run that does not end at all is taken for a hang.
constexpr double kHang = 600;

struct Scratch {
  fs::path path;
  Scratch() {
    std::string pattern = (fs::temp_directory_path() / "tunevale-robust-XXXXXX").string();
    path = mkdtemp(pattern.data());
    fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  std::string file(const std::string& name) const { return (path / name).string(); }
};

// Every name under `root` (not following links) with its kind, mode and link target or bytes.
inline std::map<std::string, std::string> snapshot(const fs::path& root) {
  std::map<std::string, std::string> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) != 0) continue;
    std::string what = std::to_string(st.st_mode) + " " + std::to_string(st.st_uid) + " ";
    if (S_ISLNK(st.st_mode))
      what += "-> " + fs::read_symlink(it->path(), ec).string();
    else if (S_ISREG(st.st_mode))
      what += engine::readFile(it->path().string(), std::size_t{1} << 30).value_or("<unread>");
    out[it->path().lexically_relative(root).string()] = what;
  }
  return out;
}

// The driver on the build's assets, keeping its documents and caches in `docs`.
inline ChildCommand driverWithDocuments(const std::string& docs) {
  ChildCommand command;
  command.argv = {TUNEVALE_DRIVER, "--resources", TUNEVALE_ASSETS, "--documents", docs,
                  "--caches",      docs};
  return command;
}

struct ChildRun {
  bool ended = false;
  int exitCode = -1;
  int signal = 0;
  long peakKb = 0;
  double seconds = 0;  // from start to end
  std::string output;
};

// `hang`: seconds after which a child still running is taken for hung (and killed).
inline ChildRun runChild(ChildCommand command, const Scratch& scratch,
                         const std::string& script = "", double hang = kHang) {
  command.output = scratch.file("run.log");
  if (!script.empty()) {
    command.input = scratch.file("script.txt");
    engine::writeFile(command.input, script);
  }
  const auto start = std::chrono::steady_clock::now();
  ChildProcess child(command);
  ChildRun r;
  r.ended = child.waitEnd(hang);
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  r.peakKb = child.peakKb();
  r.exitCode = child.exitCode();
  r.signal = child.termSignal();
  r.output = child.output();
  return r;
}

}  // namespace robust
