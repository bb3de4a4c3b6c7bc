// Key input from the terminal: raw bytes read from standard input into the key
// decoder, and the one place the backend sleeps (poll on standard input and on the
// signal self-pipe, so a signal or a key ends a sleep at once).
#pragma once

#include <time.h>

#include <chrono>
#include <optional>

#include "console/key_decoder.hpp"

namespace zk::term {

class TerminalInput {
 public:
  using Clock = std::chrono::steady_clock;

  explicit TerminalInput(bool utf8) : decoder_(utf8) {}

  KeyDecoder& decoder() { return decoder_; }

  using Intake = KeyDecoder::Intake;

  // Takes in what has arrived, without blocking.
  void readPending();
  // Sleeps until a byte or a signal arrives or the deadline passes (no deadline:
  // as long as it takes), then takes in what has arrived. The decoder's own
  // deadline (a lone Esc) also ends the sleep.
  void waitUntil(std::optional<Clock::time_point> deadline, Intake intake = Intake::Queue);
  // Takes in everything the terminal has queued, however much, without blocking.
  void drain();

  // The terminal went away: end of input, or a read error.
  bool hungUp() const { return hungUp_; }

 private:
  // Polls for up to the timeout (none: no limit) and reads if there is input;
  // returns how many bytes were read.
  long pollAndRead(const timespec* timeout, Intake intake);
  long readAvailable(Intake intake, bool hangUp);

  KeyDecoder decoder_;
  bool hungUp_ = false;
  Clock::time_point foundNothingAt_;  // when a poll last timed out
};

}  // namespace zk::term
