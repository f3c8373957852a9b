// A fresh folder of the program's own under the system's temporary one, removed when it goes
// and by an end by a quit signal (app/quit_signals.h) wherever the main thread is then.
#pragma once

#include <string>

namespace app {

class TempDir {
 public:
  // "tunevale-TAG-XXXXXX", made only when `wanted`; error() says why a wanted one could not be.
  TempDir(const std::string& tag, bool wanted);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  void remove();
  // Empty when not made.
  const std::string& path() const { return path_; }
  const std::string& error() const { return error_; }

 private:
  std::string path_, error_;
};

}  // namespace app
