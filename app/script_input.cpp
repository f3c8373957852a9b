#include "app/script_input.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "app/quit_signals.h"

namespace app {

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
    if (n < 0) return traits_type::eof();
    if (watched[1].revents != 0) return traits_type::eof();
    const ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) return traits_type::eof();
    setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
    return traits_type::to_int_type(*gptr());
  }
}

}  // namespace app
