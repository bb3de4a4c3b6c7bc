// Signal handlers and the self-pipe. A handler does only async-signal-safe work:
// it sets a flag and writes one byte to the pipe.
#include "console/terminal/terminal_signals.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <initializer_list>

namespace zk::term {
namespace {

// Lock-free atomics, so a flag can be taken and cleared in one step.
std::atomic<int> terminateSignal{0};
std::atomic<bool> suspendSeen{false};
std::atomic<bool> resumeSeen{false};
std::atomic<bool> resizeSeen{false};
// A byte went into the pipe: the pipe is read only then, not on every check.
std::atomic<bool> pipeFilled{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);
int wakePipe[2] = {-1, -1};

constexpr std::initializer_list<int> kHandled = {SIGINT,  SIGQUIT, SIGTERM, SIGHUP,
                                                 SIGPIPE, SIGTSTP, SIGCONT, SIGWINCH};

void onSignal(int signal) {
  const int savedErrno = errno;
  switch (signal) {
    case SIGTSTP:
      suspendSeen = true;
      break;
    case SIGCONT:
      resumeSeen = true;
      break;
    case SIGWINCH:
      resizeSeen = true;
      break;
    default: {
      int none = 0;
      terminateSignal.compare_exchange_strong(none, signal == SIGPIPE ? SIGHUP : signal);
    }
  }
  const char byte = 0;
  [[maybe_unused]] const ssize_t written = write(wakePipe[1], &byte, 1);
  pipeFilled = true;
  errno = savedErrno;
}

void setHandler(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal, &action, nullptr);
}

bool makeNonBlocking(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0 &&
         fcntl(fd, F_SETFD, FD_CLOEXEC) == 0;
}

}  // namespace

bool installSignalHandlers() {
  if (pipe(wakePipe) != 0) return false;
  if (!makeNonBlocking(wakePipe[0]) || !makeNonBlocking(wakePipe[1])) return false;
  for (const int signal : kHandled) setHandler(signal, onSignal);
  return true;
}

int signalWakeFd() { return wakePipe[0]; }

PendingSignals takePendingSignals() {
  if (pipeFilled.exchange(false)) {
    char buffer[64];
    while (read(wakePipe[0], buffer, sizeof buffer) > 0) {
    }
  }
  PendingSignals pending;
  pending.terminate = terminateSignal;
  pending.suspend = suspendSeen.exchange(false);
  pending.resumed = resumeSeen.exchange(false);
  pending.resized = resizeSeen.exchange(false);
  return pending;
}

void stopProcess() {
  setHandler(SIGTSTP, SIG_DFL);
  raise(SIGTSTP);
  setHandler(SIGTSTP, onSignal);
}

void dieBySignal(int signal) {
  setHandler(signal, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(signal);
  std::_Exit(128 + signal);  // only if the default action did not end the process
}

}  // namespace zk::term
