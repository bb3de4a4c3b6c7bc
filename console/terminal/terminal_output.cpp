// Sending gathered output. Standard output is normally in blocking mode; should
// another program have made the terminal non-blocking, a full buffer is waited out.
#include "console/terminal/terminal_output.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace zk::term {

void TerminalOutput::send() {
  std::size_t sent = 0;
  while (sent < bytes_.size() && !failed_) {
    const ssize_t wrote = write(STDOUT_FILENO, bytes_.data() + sent, bytes_.size() - sent);
    if (wrote > 0) {
      sent += static_cast<std::size_t>(wrote);
    } else if (wrote < 0 && errno == EAGAIN) {
      pollfd out{STDOUT_FILENO, POLLOUT, 0};
      poll(&out, 1, -1);
    } else if (wrote < 0 && errno != EINTR) {
      failed_ = true;
    }
  }
  bytes_.clear();
}

}  // namespace zk::term
