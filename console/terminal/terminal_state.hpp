// What the terminal shows of this program now, kept in one record: whose screen it is,
// whether the cursor shows, where it is, the pen set and the line-drawing set. The
// strings that change these go out through it, so the record cannot fall out of step;
// the rescue reads its atomic part from a signal handler to undo just what is shown.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "console/terminal/terminal_pen.hpp"

namespace zk::term {

// Whose the screen is. Shell: given back, nothing of the program's shows. Area: the
// alternate screen. Plain: the program's output on the ordinary screen.
enum class Shows : std::uint8_t { Shell, Area, Plain };
enum class LineDrawing : std::uint8_t { Off, On, Unknown };

class TerminalState {
 public:
  // For the description loaded; the terminal as found: the shell's, nothing known.
  TerminalState();

  struct Cursor {
    int column = 0;
    int row = 0;
    bool known = false;
  };

  std::atomic<Shows> screen{Shows::Shell};
  std::atomic<bool> cursorShown{true};
  std::atomic<LineDrawing> lineDrawing{LineDrawing::Unknown};
  Cursor cursor;
  Pen pen;
  bool penKnown = false;

  // Something else may have written to the terminal (the shell, or a screen switch
  // that puts back what it saved): the cursor, the pen and the line-drawing set are
  // no longer known.
  void forget();

  void appendReset(std::string& out);  // the attributes reset
  // A reset went out within other strings (a pen change): the pen is the default.
  void noteReset();
  void appendLineDrawing(std::string& out, bool on);
  // Out of the line-drawing set, unless it is known to be off already.
  void appendLeaveLineDrawing(std::string& out);
  void appendCursorShown(std::string& out, bool shown);

 private:
  // Whether the reset string holds the string that leaves the line-drawing set (as on
  // vt100 and xterm); elsewhere the set is not known after a reset.
  bool resetLeavesLineDrawing_ = false;
};

static_assert(std::atomic<Shows>::is_always_lock_free);
static_assert(std::atomic<LineDrawing>::is_always_lock_free);
static_assert(std::atomic<bool>::is_always_lock_free);

}  // namespace zk::term
