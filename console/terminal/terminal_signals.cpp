// Signal handlers and the self-pipe. A handler does only async-signal-safe work.
#include "console/terminal/terminal_signals.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <initializer_list>

#include "console/fault_signals.hpp"
#include "console/terminal/terminal_rescue.hpp"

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

// Whose default action ends the process, sent by someone else: ended in order.
// The real-time signals are added at run time. SIGXFSZ is not among them: it is
// ignored, so that a write the file size limit cuts short fails with EFBIG, which the
// table's notes report, instead of ending the game.
constexpr std::initializer_list<int> kEnding = {SIGINT,    SIGQUIT, SIGTERM,   SIGHUP,  SIGPIPE,
                                                SIGUSR1,   SIGUSR2, SIGALRM,   SIGPOLL, SIGPROF,
                                                SIGVTALRM, SIGXCPU, SIGSTKFLT, SIGPWR};

void wake() {
  const char byte = 0;
  [[maybe_unused]] const ssize_t written = write(wakePipe[1], &byte, 1);
  pipeFilled = true;
}

void setDefaultAndRaise(int signal) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(signal);
}

void onEnding(int signal) {
  const int savedErrno = errno;
  int none = 0;
  if (!terminateSignal.compare_exchange_strong(none, signal)) {
    rescueTerminal();
    setDefaultAndRaise(signal);
  }
  wake();
  errno = savedErrno;
}

void onJobControl(int signal) {
  const int savedErrno = errno;
  if (signal == SIGTSTP) {
    resumeSeen = false;
    suspendSeen = true;
  } else if (signal == SIGCONT) {
    resumeSeen = true;
  } else {
    resizeSeen = true;
  }
  wake();
  errno = savedErrno;
}

// The handler is reset to the default on entry; the signal raised here arrives once
// the handler returns (a real fault also recurs), so the process still dumps core.
void onFault(int signal) {
  rescueTerminal();
  raise(signal);
}

void setHandler(int signal, void (*handler)(int), int flags = SA_RESTART) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigfillset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(signal, &action, nullptr);
}

bool ignoredAtStart(int signal) {
  struct sigaction now {};
  return sigaction(signal, nullptr, &now) == 0 && now.sa_handler == SIG_IGN;
}

void handleUnlessIgnored(int signal, void (*handler)(int), int flags = SA_RESTART) {
  if (!ignoredAtStart(signal)) setHandler(signal, handler, flags);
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
  for (const int signal : kEnding) handleUnlessIgnored(signal, onEnding);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) handleUnlessIgnored(signal, onEnding);
  for (const int signal : kFaultSignals) handleUnlessIgnored(signal, onFault, SA_RESETHAND);
  setHandler(SIGXFSZ, SIG_IGN);
  handleUnlessIgnored(SIGTSTP, onJobControl);
  // These end nothing; they only bring the picture back, so they are always taken.
  setHandler(SIGCONT, onJobControl);
  setHandler(SIGWINCH, onJobControl);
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

// The stop is raised while SIGTSTP is held, so that a SIGCONT arriving at any
// moment from here on cancels it instead of coming before it.
void stopProcess(bool resumedAlready) {
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigset_t previous;
  sigprocmask(SIG_BLOCK, &tstp, &previous);
  setHandler(SIGTSTP, SIG_DFL);
  raise(SIGTSTP);
  if (resumedAlready || resumeSeen) setHandler(SIGTSTP, SIG_IGN);  // drops the pending stop
  sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  setHandler(SIGTSTP, onJobControl);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

bool inForeground() {
  const pid_t owner = tcgetpgrp(STDIN_FILENO);
  return owner < 0 || owner == getpgrp();
}

void awaitSignal(std::chrono::milliseconds most) {
  pollfd wake{wakePipe[0], POLLIN, 0};
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(most);
  const timespec timeout{static_cast<time_t>(seconds.count()),
                         static_cast<long>(std::chrono::nanoseconds(most - seconds).count())};
  ppoll(&wake, 1, &timeout, nullptr);
}

void dieBySignal(int signal) {
  setDefaultAndRaise(signal);
  std::_Exit(128 + signal);  // only if the default action did not end the process
}

}  // namespace zk::term
