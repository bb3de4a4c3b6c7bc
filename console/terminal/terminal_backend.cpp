// The terminal backend, and the terminal's whole life in this program:
// - Start: the terminal's description is loaded (openTerminal), the line settings
//   kept, the signal handlers installed (a signal ignored at start stays ignored),
//   the strings for a rescue prepared; mode 1, the 40x25 area on the alternate
//   screen, drawn from terminfo strings by the area.
// - Modes: mode 3 leaves the alternate screen for plain output on the ordinary
//   screen, in the settings found at the start with only key input changed; mode 1
//   takes the alternate screen again and repaints the area from its copy.
// - Waits: every wait polls the keys and the signal self-pipe, and the signals that
//   arrived are acted on before and after it, in ordinary code.
// - Resize (SIGWINCH): where the size changed, the area is placed afresh and
//   repainted from its copy (a signal that leaves the size as it was sends nothing);
//   while the window is too small time stands still and no key is handed out.
// - Suspend (SIGTSTP): the terminal is given back as found, with SIGTTOU held (the
//   shell may have taken it back already), the process stops once, and on SIGCONT
//   in the foreground the screen of the mode in force comes back; continued in the
//   background, it waits for the foreground without touching the terminal.
// - Endings: exitProcess, and the backend's destruction when an exception reaches
//   main, give the terminal back as found. A signal whose default action ends the
//   process does the same at the next check, then ends it by that signal. A second
//   such signal, or a fault, gets what async-signal-safe calls can do (the rescue)
//   and ends the process at once.
#include "console/terminal/terminal_backend.hpp"

#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "console/locale.hpp"
#include "console/printable.hpp"
#include "console/signal_hold.hpp"
#include "console/terminal/terminal_area.hpp"
#include "console/terminal/terminal_clock.hpp"
#include "console/terminal/terminal_input.hpp"
#include "console/terminal/terminal_modes.hpp"
#include "console/terminal/terminal_plain.hpp"
#include "console/terminal/terminal_replay.hpp"
#include "console/terminal/terminal_rescue.hpp"
#include "console/terminal/terminal_signals.hpp"
#include "console/terminal/terminal_state.hpp"
#include "console/terminal/terminal_terminfo.hpp"

namespace zk {
namespace {

[[noreturn]] void refuse(const std::string& why) {
  std::fprintf(stderr, "zephyrkin: %s\n", printable(why).c_str());
  std::exit(2);
}

// In static storage: the rescue reads it from a signal handler at any time, even once
// the backend has gone.
term::TerminalState& shownState() {
  static term::TerminalState state;
  return state;
}

class TerminalBackend final : public Backend {
 public:
  explicit TerminalBackend(bool utf8);
  ~TerminalBackend() override { giveBack(true); }
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  void setMode(int mode) override;
  void present(const Screen& screen) override;
  void plainClear(std::uint8_t fg, std::uint8_t bg) override;
  void plainWrite(std::span<const Piece> text, std::uint8_t fg, std::uint8_t bg) override;
  bool keyWaiting() override;
  std::uint8_t readKey() override;
  void discardKeys() override;
  Clock::time_point now() override { return term::steadyNow(); }
  void sleepUntil(Clock::time_point deadline) override;
  std::int64_t calendarTime() override { return std::time(nullptr); }
  [[noreturn]] void exitProcess(int status) override;

 private:
  // Acts on the signals that arrived; returns how long the process was stopped.
  Clock::duration serviceSignals();
  [[noreturn]] void terminate(int signal);
  // The terminal back as found, for the shell, once until it comes back: for a stop,
  // or for good (the last line then ended and the keys typed ahead dropped).
  void giveBack(bool forGood);
  void comeBack();
  // The window is too small for the area: time stands still, no key is handed out.
  bool standingStill() const { return mode_ == 1 && area_.tooSmall(); }

  term::TtyModes modes_;
  term::TerminalState& state_;
  term::TerminalInput input_;
  term::TerminalArea area_;
  term::PlainOutput plain_;
  term::PlainReplay replay_;
  // As the console set it: what the waits, a suspend and the endings act on.
  int mode_ = 1;
  bool away_ = false;  // the terminal is the shell's: given back, not yet come back
};

TerminalBackend::TerminalBackend(bool utf8)
    : state_(shownState()),
      input_(utf8),
      area_(utf8, state_),
      plain_(utf8, term::ColourDepth::None, state_) {
  modes_.capture();
  // The kernel may end a sleep up to the timer slack late (50 us by default), half a
  // percent of a frame at speed 15.
  prctl(PR_SET_TIMERSLACK, 1UL);
  if (!term::installSignalHandlers()) refuse("cannot set up signal handling");
  modes_.enterKeyInput();
  term::prepareRescue(modes_.original(), state_);
  area_.start();
  plain_.setDepth(area_.depth());
}

void TerminalBackend::setMode(int mode) {
  serviceSignals();
  if (mode == mode_) return;
  mode_ = mode == 3 ? 3 : 1;
  if (mode_ == 3) {
    area_.leave();  // the cursor shown with it
    replay_.forget();
  } else {
    plain_.resetAttributes();
    area_.resume();
  }
}

void TerminalBackend::present(const Screen& screen) {
  serviceSignals();
  area_.present(screen);
}

void TerminalBackend::plainClear(std::uint8_t fg, std::uint8_t bg) {
  serviceSignals();
  replay_.cleared(fg, bg);
  plain_.clear(fg, bg);
}

void TerminalBackend::plainWrite(std::span<const Piece> text, std::uint8_t fg, std::uint8_t bg) {
  serviceSignals();
  replay_.written(text, fg, bg);
  plain_.write(text, fg, bg);
}

bool TerminalBackend::keyWaiting() {
  serviceSignals();
  input_.readPending();
  serviceSignals();
  return !standingStill() && input_.decoder().hasCode();
}

// What arrives while the reader waits is all its own: a word pasted at a prompt is
// not cut to the queue's length.
std::uint8_t TerminalBackend::readKey() {
  for (;;) {
    serviceSignals();
    if (standingStill()) {
      input_.waitUntil(std::nullopt);
      continue;
    }
    if (input_.decoder().hasCode()) return input_.decoder().nextCode();
    input_.waitUntil(std::nullopt, term::TerminalInput::Intake::Reader);
  }
}

void TerminalBackend::discardKeys() {
  input_.drain();
  input_.decoder().discardCodes();
}

void TerminalBackend::sleepUntil(Clock::time_point deadline) {
  for (;;) {
    deadline += serviceSignals();
    if (standingStill()) {
      const auto still = term::steadyNow();
      input_.waitUntil(std::nullopt);
      deadline += term::steadyNow() - still;
      continue;
    }
    if (term::steadyNow() >= deadline) return;
    input_.waitUntil(deadline);
  }
}

void TerminalBackend::exitProcess(int status) {
  giveBack(true);
  std::exit(status);
}

Backend::Clock::duration TerminalBackend::serviceSignals() {
  term::PendingSignals pending = term::takePendingSignals();
  if (pending.terminate == 0 && (input_.hungUp() || plain_.failed() || area_.failed()))
    pending.terminate = SIGHUP;
  if (pending.terminate != 0) terminate(pending.terminate);
  Clock::duration stopped{};
  // Continued in the background (`bg`), the terminal is the shell's: wait, touching
  // nothing, until a signal ends the game or it is in the foreground again. A shell's
  // fg sends no SIGCONT to a job it counts as running (under make, make runs), so the
  // foreground is looked for a few times a second as well.
  while (pending.suspend || (pending.resumed && !term::inForeground())) {
    const auto before = term::steadyNow();
    if (pending.suspend) {
      giveBack(false);
      term::stopProcess(pending.resumed);
    } else {
      term::awaitSignal(std::chrono::milliseconds(250));
    }
    stopped += term::steadyNow() - before;
    pending = term::takePendingSignals();
    if (pending.terminate != 0) terminate(pending.terminate);
    pending.resumed = true;
  }
  if (pending.resumed) {
    comeBack();
  } else if (pending.resized && mode_ == 1) {
    area_.resized();
  }
  return stopped;
}

void TerminalBackend::terminate(int signal) {
  giveBack(true);
  term::dieBySignal(signal);
}

void TerminalBackend::giveBack(bool forGood) {
  if (away_) return;
  away_ = true;
  // The terminal can then be set and written from the background, after a shell has
  // already taken it back.
  const SignalHold hold(SIGTTOU);
  if (mode_ == 1) {
    area_.leave();
  } else if (forGood) {
    plain_.finish();
  } else {
    plain_.resetAttributes();
  }
  modes_.restore();
  if (forGood) modes_.flushInput();
  state_.screen = term::Shows::Shell;
}

void TerminalBackend::comeBack() {
  away_ = false;
  // First, so that a rescue from here on puts the settings back.
  state_.screen = mode_ == 1 ? term::Shows::Area : term::Shows::Plain;
  modes_.enterKeyInput();
  if (mode_ == 1) {
    area_.resume();
  } else {
    plain_.resume();
    replay_.replay(plain_);
  }
}

}  // namespace

std::unique_ptr<Backend> openTerminal() {
  if (isatty(STDIN_FILENO) == 0) refuse("standard input is not a terminal");
  if (isatty(STDOUT_FILENO) == 0) refuse("standard output is not a terminal");
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0') refuse("TERM is not set");
  switch (term::loadTerminalType()) {
    case term::TerminalType::Unknown:
      refuse(std::string("the terminal type '") + type + "' is not known to terminfo");
    case term::TerminalType::CannotPlaceCursor:
      refuse(std::string("the terminal type '") + type + "' cannot place the cursor");
    case term::TerminalType::Usable:
      break;
  }
  return std::make_unique<TerminalBackend>(localeIsUtf8());
}

}  // namespace zk
