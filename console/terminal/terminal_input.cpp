// Reading the terminal: poll() tells when standard input has bytes (or the signal
// pipe has a byte), read() then takes what is there. In the input mode set up by
// TtyModes a read returns what is available, so nothing here blocks unexpectedly.
#include "console/terminal/terminal_input.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "console/terminal/terminal_signals.hpp"

namespace zk::term {
namespace {

// Milliseconds until the deadline, rounded up so a wake never comes early.
int millisecondsUntil(TerminalInput::Clock::time_point deadline) {
  const auto left = deadline - TerminalInput::Clock::now();
  if (left <= TerminalInput::Clock::duration::zero()) return 0;
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
  return static_cast<int>(std::min<long long>(ms, 60'000));
}

}  // namespace

void TerminalInput::readPending() {
  pollAndRead(0);
  decoder_.expire(Clock::now());
}

void TerminalInput::waitUntil(std::optional<Clock::time_point> deadline) {
  if (const auto escDue = decoder_.deadline()) {
    deadline = deadline ? std::min(*deadline, *escDue) : *escDue;
  }
  pollAndRead(deadline ? millisecondsUntil(*deadline) : -1);
  decoder_.expire(Clock::now());
}

void TerminalInput::pollAndRead(int timeoutMs) {
  if (hungUp_) return;
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {signalWakeFd(), POLLIN, 0}};
  const int ready = poll(fds, 2, timeoutMs);
  if (ready <= 0) return;  // timeout, or a signal (its byte wakes the next poll)
  if (fds[0].revents & POLLIN) return readAvailable();
  if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) hungUp_ = true;
}

void TerminalInput::readAvailable() {
  char buffer[256];
  const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
  if (got > 0) {
    decoder_.feed({buffer, static_cast<std::size_t>(got)}, Clock::now());
  } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
    hungUp_ = true;
  }
}

}  // namespace zk::term
