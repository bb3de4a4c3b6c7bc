// Reading the terminal: ppoll() tells when standard input has bytes (or the signal
// pipe has a byte), read() then takes what is there. In the input mode set up by
// TtyModes (VMIN and VTIME 0) a read returns at once, with nothing when another reader
// took the bytes first; so the poll is the one wait.
#include "console/terminal/terminal_input.hpp"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "console/terminal/terminal_clock.hpp"
#include "console/terminal/terminal_signals.hpp"

namespace zk::term {
namespace {

// The time left until the deadline to the nanosecond: a wait rounded up to whole
// milliseconds would end up to a millisecond late, a tenth of a frame at speed 15.
timespec timeUntil(TerminalInput::Clock::time_point deadline) {
  const auto left = std::max(deadline - steadyNow(), TerminalInput::Clock::duration::zero());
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
  const auto now = steadyNow();
  if (now - foundNothingAt_ <= kFresh) return decoder_.expire(now);
  const timespec none{};
  pollAndRead(&none, Intake::Queue);
  decoder_.expire(steadyNow());
}

void TerminalInput::waitUntil(std::optional<Clock::time_point> deadline, Intake intake) {
  if (const auto escDue = decoder_.deadline()) {
    deadline = deadline ? std::min(*deadline, *escDue) : *escDue;
  }
  if (deadline) {
    const timespec left = timeUntil(*deadline);
    pollAndRead(&left, intake);
  } else {
    pollAndRead(nullptr, intake);
  }
  decoder_.expire(steadyNow());
}

// As much as was queued when it began, so that a terminal that never stops sending
// cannot hold it for ever.
void TerminalInput::drain() {
  int queued = 0;
  if (ioctl(STDIN_FILENO, FIONREAD, &queued) != 0) queued = 0;
  const timespec now{};
  for (long taken = 0; taken < queued;) {
    const long got = pollAndRead(&now, Intake::Queue);
    if (got == 0) break;
    taken += got;
  }
  decoder_.expire(steadyNow());
}

long TerminalInput::pollAndRead(const timespec* timeout, Intake intake) {
  if (hungUp_) return 0;
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {signalWakeFd(), POLLIN, 0}};
  const int ready = ppoll(fds, 2, timeout, nullptr);
  if (ready == 0) foundNothingAt_ = steadyNow();
  if (ready <= 0) return 0;  // timeout, or a signal (its byte wakes the next poll)
  const bool hangUp = (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
  if (fds[0].revents & POLLIN) return readAvailable(intake, hangUp);
  if (hangUp) hungUp_ = true;
  return 0;
}

// Nothing read is the end of input only where the poll saw the terminal hang up.
long TerminalInput::readAvailable(Intake intake, bool hangUp) {
  char buffer[256];
  const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
  if (got > 0) {
    decoder_.feed({buffer, static_cast<std::size_t>(got)}, steadyNow(), intake);
    return got;
  }
  if ((got == 0 && hangUp) || (got < 0 && errno != EINTR && errno != EAGAIN)) hungUp_ = true;
  return 0;
}

}  // namespace zk::term
