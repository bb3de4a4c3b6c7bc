// Reading the terminal: ppoll() tells when standard input has bytes (or the signal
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

// The time left until the deadline to the nanosecond: a wait rounded up to whole
// milliseconds would end up to a millisecond late, a tenth of a frame at speed 15.
timespec timeUntil(TerminalInput::Clock::time_point deadline) {
  const auto left =
      std::max(deadline - TerminalInput::Clock::now(), TerminalInput::Clock::duration::zero());
  const auto seconds = std::chrono::floor<std::chrono::seconds>(left);
  const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(left - seconds);
  return {static_cast<time_t>(seconds.count()), static_cast<long>(nanoseconds.count())};
}

}  // namespace

// A poll that found nothing a moment ago stands for this one: a key that arrived
// since is taken as having come just after the check. So the checks right after a
// frame's wait cost no system call.
void TerminalInput::readPending() {
  constexpr auto kFresh = std::chrono::microseconds(100);
  const auto now = Clock::now();
  if (now - foundNothingAt_ <= kFresh) return decoder_.expire(now);
  const timespec none{};
  pollAndRead(&none);
  decoder_.expire(Clock::now());
}

void TerminalInput::waitUntil(std::optional<Clock::time_point> deadline) {
  if (const auto escDue = decoder_.deadline()) {
    deadline = deadline ? std::min(*deadline, *escDue) : *escDue;
  }
  if (deadline) {
    const timespec left = timeUntil(*deadline);
    pollAndRead(&left);
  } else {
    pollAndRead(nullptr);
  }
  decoder_.expire(Clock::now());
}

void TerminalInput::pollAndRead(const timespec* timeout) {
  if (hungUp_) return;
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {signalWakeFd(), POLLIN, 0}};
  const int ready = ppoll(fds, 2, timeout, nullptr);
  if (ready == 0) foundNothingAt_ = Clock::now();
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
