// Holding back signals for one scope; they arrive when the hold goes.
#pragma once

#include <signal.h>

namespace zk {

class SignalHold {
 public:
  // Every signal that could end or stop the program, so a file write that has begun
  // finishes first. The faults of an instruction are not held: they cannot wait.
  SignalHold();
  // That signal alone.
  explicit SignalHold(int only);
  ~SignalHold();
  SignalHold(const SignalHold&) = delete;
  SignalHold& operator=(const SignalHold&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace zk
