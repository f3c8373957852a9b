// The driver's script read from a descriptor (standard input, or the file named): a quit signal
// ends it as the end of the script does, however long its next line is in coming (a pipe left
// open, a terminal); a read that fails is not taken for the end.
#pragma once

#include <array>
#include <istream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <utility>

namespace app {

// "cannot read NAME: WHY", for the script that `error` (an errno) kept from being read.
std::string cannotRead(const std::string& name, int error);

class ScriptInput : public std::streambuf {
 public:
  // Thrown out of a read of the stream when the descriptor's read fails, with cannotRead's line.
  struct Unreadable : std::runtime_error {
    using std::runtime_error::runtime_error;
  };

  // Reads `fd`, which stays open, called `name` in messages; when `owned`, closes it at the end.
  ScriptInput(int fd, std::string name, bool owned = false)
      : fd_(fd), owned_(owned), name_(std::move(name)) {}
  ~ScriptInput() override;
  ScriptInput(const ScriptInput&) = delete;
  ScriptInput& operator=(const ScriptInput&) = delete;

 protected:
  int_type underflow() override;

 private:
  int fd_;
  bool owned_;
  std::string name_;
  std::array<char, 1 << 16> buffer_{};
};

// A script line is at most this long: far longer than any command.
inline constexpr std::size_t kLongestLine = 64 * 1024;

enum class LineRead { Line, End, TooLong };

// The next line of `script` into `line`, without its newline, once what the script is tied to
// is flushed. A line longer than kLongestLine is read no further (TooLong), so never held whole;
// a last line without its newline is a Line. Lets ScriptInput::Unreadable through.
LineRead readLine(std::istream& script, std::string& line);

}  // namespace app
