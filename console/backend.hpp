// What a console needs from whatever presents it: show the model, hand over key codes,
// tell and wait for the time, and end the process. Two implementations: the real
// terminal (terminal_backend) and an in-memory one for tests (memory_backend).
#pragma once

#include <chrono>
#include <cstdint>
#include <span>

#include "console/format.hpp"
#include "console/screen.hpp"

namespace zk {

class Backend {
 public:
  using Clock = std::chrono::steady_clock;

  virtual ~Backend() = default;

  // Mode 1: the 40x25 area (on a terminal, the alternate screen). Mode 3: the
  // ordinary 80-column screen, where output is plain text (see plainWrite). The
  // console keeps the mode and calls present and the plain operations only in theirs.
  virtual void setMode(int mode) = 0;

  // Mode 1: make the display show the model, the cursor included, sending only what
  // changed.
  virtual void present(const Screen& screen) = 0;

  // Mode 3: clear the ordinary screen in these colours; write text there.
  virtual void plainClear(std::uint8_t fg, std::uint8_t bg) = 0;
  virtual void plainWrite(std::span<const Piece> text, std::uint8_t fg, std::uint8_t bg) = 0;

  // Keys: codes 0-255 in the order typed. keyWaiting consumes nothing; readKey
  // blocks until a code is there; discardKeys drops every queued code.
  virtual bool keyWaiting() = 0;
  virtual std::uint8_t readKey() = 0;
  virtual void discardKeys() = 0;

  // A monotonic clock, and a wait that sleeps until the deadline (keys typed
  // meanwhile stay queued).
  virtual Clock::time_point now() = 0;
  virtual void sleepUntil(Clock::time_point deadline) = 0;

  // Seconds of the calendar clock, used only as a random seed.
  virtual std::int64_t calendarTime() = 0;

  // Restores the terminal and ends the process with the status.
  [[noreturn]] virtual void exitProcess(int status) = 0;
};

}  // namespace zk
