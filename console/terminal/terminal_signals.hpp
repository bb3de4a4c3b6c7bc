// The signals the terminal backend acts on. Handlers only record the signal and
// write a byte to a self-pipe, so a poll() in progress wakes at once; the backend
// then acts on what was recorded in ordinary code.
#pragma once

namespace zk::term {

struct PendingSignals {
  int terminate = 0;     // SIGINT, SIGQUIT, SIGTERM or SIGHUP (a SIGPIPE counts as SIGHUP)
  bool suspend = false;  // SIGTSTP
  bool resumed = false;  // SIGCONT
  bool resized = false;  // SIGWINCH
};

// Installs the handlers (before curses starts, so it leaves these signals to us).
// Returns false when the self-pipe cannot be made.
bool installSignalHandlers();

// The read end of the self-pipe, readable whenever a signal has been recorded.
int signalWakeFd();

// What arrived since the last call; empties the pipe.
PendingSignals takePendingSignals();

// Stops the process as the default action of SIGTSTP would, returning once it has
// been continued.
void stopProcess();

// Ends the process by the signal's default action, so the parent sees that signal.
[[noreturn]] void dieBySignal(int signal);

}  // namespace zk::term
