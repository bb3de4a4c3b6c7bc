// Holding back, for one scope, every signal that could end or stop the program, so a
// file write that has begun finishes first; they arrive when the hold goes. The
// faults of an instruction are not held: they cannot wait.
#pragma once

#include <signal.h>

namespace zk {

class SignalHold {
 public:
  SignalHold();
  ~SignalHold();
  SignalHold(const SignalHold&) = delete;
  SignalHold& operator=(const SignalHold&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace zk
