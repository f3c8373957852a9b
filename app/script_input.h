// The driver's script read from a descriptor (standard input, or the file named): a quit signal
// ends it as the end of the script does, however long its next line is in coming (a pipe left
// open, a terminal).
#pragma once

#include <array>
#include <streambuf>

namespace app {

class ScriptInput : public std::streambuf {
 public:
  // Reads `fd`, which stays open; when `owned`, closes it at the end.
  explicit ScriptInput(int fd, bool owned = false) : fd_(fd), owned_(owned) {}
  ~ScriptInput() override;
  ScriptInput(const ScriptInput&) = delete;
  ScriptInput& operator=(const ScriptInput&) = delete;

 protected:
  int_type underflow() override;

 private:
  int fd_;
  bool owned_;
  std::array<char, 1 << 16> buffer_{};
};

}  // namespace app
