// The terminal's line settings: those found at the start, kept to be put back on
// every way out, and the raw-ish mode the game reads keys in.
#pragma once

#include <termios.h>

namespace zk::term {

class TtyModes {
 public:
  // Remembers the settings of standard input; false when it is not a terminal.
  bool capture();

  // Keys one byte at a time without echo or line editing, Ctrl-S and Ctrl-Q as
  // ordinary keys, Ctrl-C, Ctrl-\ and Ctrl-Z still signals; in both modes, so the
  // output keeps the settings found at the start (the terminal's own line feed
  // processing for plain output among them).
  void enterKeyInput();

  void restore();
  void flushInput();

  // The settings found at the start; none when they could not be read.
  const termios* original() const { return captured_ ? &original_ : nullptr; }

 private:
  termios original_{};
  bool captured_ = false;
};

}  // namespace zk::term
