/*
 * Blocks signals with sigprocmask on construction and keeps the former mask in previous_; the
 * destructor restores that mask, so holds nest when released in reverse order.
 */
#include "console/signal_hold.hpp"

#include "console/fault_signals.hpp"

namespace zk {

SignalHold::SignalHold() {
  sigset_t held;
  sigfillset(&held);
  for (const int fault : kInstructionFaults) sigdelset(&held, fault);
  sigprocmask(SIG_BLOCK, &held, &previous_);
}

SignalHold::SignalHold(int only) {
  sigset_t held;
  sigemptyset(&held);
  sigaddset(&held, only);
  sigprocmask(SIG_BLOCK, &held, &previous_);
}

SignalHold::~SignalHold() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace zk
