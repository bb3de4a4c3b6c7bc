// The signals the terminal backend acts on. The handlers of the signals that end
// the program or stop it only record the signal and write a byte to a self-pipe, so
// a poll() in progress wakes at once; the backend then acts on what was recorded in
// ordinary code. Two cases cannot wait for that: a second ending signal (the first
// one's ending is stuck, most likely on output the terminal does not take) and a
// fault; their handlers put the terminal back with async-signal-safe calls and end
// the process by the signal at once. A signal ignored at start stays ignored, and
// SIGXFSZ is ignored always: a write past the file size limit then only fails.
#pragma once

#include <chrono>

namespace zk::term {

struct PendingSignals {
  int terminate = 0;     // the first signal whose default action ends the program
  bool suspend = false;  // SIGTSTP
  bool resumed = false;  // SIGCONT (after the last SIGTSTP)
  bool resized = false;  // SIGWINCH
};

// Installs the handlers, leaving alone the signals ignored at start. Returns false
// when the self-pipe cannot be made.
bool installSignalHandlers();

// The read end of the self-pipe, readable whenever a signal has been recorded.
int signalWakeFd();

// What arrived since the last call; empties the pipe.
PendingSignals takePendingSignals();

// Stops the process as the default action of SIGTSTP would, returning once it has
// been continued; at once if it was continued after the SIGTSTP already (its
// parent may have been stopped and continued before this process got here).
void stopProcess(bool resumedAlready);

// Whether the process group has the terminal, or nobody can tell (a vanished terminal).
bool inForeground();

// Sleeps until a signal has been recorded (at once if one is waiting to be taken), or
// for at most this long.
void awaitSignal(std::chrono::milliseconds most);

// Ends the process by the signal's default action, so the parent sees that signal.
[[noreturn]] void dieBySignal(int signal);

}  // namespace zk::term
