#include "app/script_input.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/quit_signals.h"
#include "engine/base/format.h"

namespace app {

std::string cannotRead(const std::string& name, int error) {
  return "cannot read " + engine::shownName(name) + ": " + std::strerror(error);
}

ScriptInput::~ScriptInput() {
  if (owned_) ::close(fd_);
}

ScriptInput::int_type ScriptInput::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  for (;;) {
    if (quitSignal() != 0) return traits_type::eof();
    // Without the signal's descriptor (-1, which poll passes over) the wait is the read's own,
    // and the signal's thread ends the program.
    struct pollfd watched[2] = {{fd_, POLLIN, 0}, {quitSignalFd(), POLLIN, 0}};
    const int n = ::poll(watched, 2, -1);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw Unreadable(cannotRead(name_, errno));
    if (watched[1].revents != 0) return traits_type::eof();
    const ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    // A folder, an I/O error, a terminal gone: never the end of the script.
    if (got < 0) throw Unreadable(cannotRead(name_, errno));
    if (got == 0) return traits_type::eof();
    setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
    return traits_type::to_int_type(*gptr());
  }
}

LineRead readLine(std::istream& script, std::string& line) {
  line.clear();
  const std::istream::sentry ready(script, true);
  if (!ready) return LineRead::End;
  std::streambuf& in = *script.rdbuf();
  for (;;) {
    const auto c = in.sbumpc();
    if (std::istream::traits_type::eq_int_type(c, std::istream::traits_type::eof())) {
      script.setstate(std::ios::eofbit);
      return line.empty() ? LineRead::End : LineRead::Line;
    }
    if (c == '\n') return LineRead::Line;
    if (line.size() == kLongestLine) return LineRead::TooLong;
    line.push_back(static_cast<char>(c));
  }
}

}  // namespace app
