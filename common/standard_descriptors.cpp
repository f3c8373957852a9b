#include "common/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace command_line {

void keepStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    // The lowest free descriptor, so this one: those below it are open.
    const int null = ::open("/dev/null", O_RDONLY);
    if (null > fd) ::close(null);
  }
}

}  // namespace command_line
