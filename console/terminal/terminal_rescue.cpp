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

  void append(const std::string& bytes) {
    if (size + bytes.size() > sizeof text) return;
    std::memcpy(text + size, bytes.data(), bytes.size());
    size += bytes.size();
  }
};

termios settings{};
bool haveSettings = false;
Bytes leaveArea;
Bytes leavePlain;
int output = -1;
std::atomic<Showing> shown{Showing::Nothing};
static_assert(std::atomic<Showing>::is_always_lock_free);

int openOwnOutput() {
  char name[PATH_MAX];
  if (ttyname_r(STDOUT_FILENO, name, sizeof name) != 0) return -1;
  return open(name, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

}  // namespace

void prepareRescue(const termios* original) {
  if (original != nullptr) {
    settings = *original;
    haveSettings = true;
  }
  const Capabilities& caps = capabilities();
  std::string reset;
  appendCapability(reset, caps.resetAttributes);
  appendCapability(reset, caps.showCursor);
  std::string area = reset;
  appendCapability(area, caps.exitAltScreen);
  leavePlain.append(reset);
  leaveArea.append(area);
  output = openOwnOutput();
}

void setShown(Showing now) { shown = now; }

void rescueTerminal() {
  const Showing was = shown.exchange(Showing::Nothing);
  if (was == Showing::Nothing) return;
  const Bytes& bytes = was == Showing::Area ? leaveArea : leavePlain;
  if (output >= 0) {
    [[maybe_unused]] const ssize_t written = write(output, bytes.text, bytes.size);
  }
  if (haveSettings) tcsetattr(STDIN_FILENO, TCSANOW, &settings);
  tcflush(STDIN_FILENO, TCIFLUSH);
}

}  // namespace zk::term
