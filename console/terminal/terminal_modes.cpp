// Terminal line settings through termios on standard input.
#include "console/terminal/terminal_modes.hpp"

#include <unistd.h>

namespace zk::term {

bool TtyModes::capture() {
  captured_ = tcgetattr(STDIN_FILENO, &original_) == 0;
  return captured_;
}

void TtyModes::enterKeyInput() {
  if (!captured_) return;
  termios settings = original_;
  settings.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ECHONL | IEXTEN));
  settings.c_lflag |= ISIG;
  settings.c_iflag &= static_cast<tcflag_t>(~(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP));
  // A read returns at once with what is there, nothing included: it never blocks, even
  // where another reader took the bytes a poll saw.
  settings.c_cc[VMIN] = 0;
  settings.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSADRAIN, &settings);
}

void TtyModes::restore() {
  if (captured_) tcsetattr(STDIN_FILENO, TCSADRAIN, &original_);
}

void TtyModes::flushInput() { tcflush(STDIN_FILENO, TCIFLUSH); }

}  // namespace zk::term
