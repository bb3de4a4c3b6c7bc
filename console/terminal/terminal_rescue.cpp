// The rescue's state lives in static storage written before any handler can use it;
// the strings go out on a descriptor of their own that never blocks, so a terminal
// that takes no output cannot hold a dying process.
#include "console/terminal/terminal_rescue.hpp"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>

#include "console/terminal/terminal_terminfo.hpp"

namespace zk::term {
namespace {

struct Bytes {
  char text[256];
  std::size_t size = 0;

  void append(const char* bytes, std::size_t count) {
    if (size + count > sizeof text) return;
    std::memcpy(text + size, bytes, count);
    size += count;
  }
  void append(const Bytes& bytes) { append(bytes.text, bytes.size); }
};

Bytes prepared(const char* capability) {
  std::string text;
  appendCapability(text, capability);
  Bytes bytes;
  bytes.append(text.data(), text.size());
  return bytes;
}

termios settings{};
bool haveSettings = false;
Bytes leaveLineDrawing;
Bytes reset;
Bytes leaveAltScreen;
Bytes showCursor;
TerminalState* shown = nullptr;
int output = -1;

int openOwnOutput() {
  char name[PATH_MAX];
  if (ttyname_r(STDOUT_FILENO, name, sizeof name) != 0) return -1;
  return open(name, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

}  // namespace

void prepareRescue(const termios* original, TerminalState& state) {
  if (original != nullptr) {
    settings = *original;
    haveSettings = true;
  }
  const Capabilities& caps = capabilities();
  leaveLineDrawing = prepared(caps.exitLineDrawing);
  reset = prepared(caps.resetAttributes);
  leaveAltScreen = prepared(caps.exitAltScreen);
  showCursor = prepared(caps.showCursor);
  output = openOwnOutput();
  shown = &state;
}

void rescueTerminal() {
  if (shown == nullptr) return;
  const Shows was = shown->screen.exchange(Shows::Shell);
  if (was == Shows::Shell) return;
  Bytes bytes;
  if (shown->lineDrawing != LineDrawing::Off) bytes.append(leaveLineDrawing);
  bytes.append(reset);
  if (was == Shows::Area) bytes.append(leaveAltScreen);
  bytes.append(showCursor);
  if (output >= 0) {
    [[maybe_unused]] const ssize_t written = write(output, bytes.text, bytes.size);
  }
  if (haveSettings) tcsetattr(STDIN_FILENO, TCSANOW, &settings);
  tcflush(STDIN_FILENO, TCIFLUSH);
}

}  // namespace zk::term
