// The terminal window as last drawn: what every column of every row shows (the cursor,
// the pen and the line-drawing set are in the terminal's record). Drawing sends only
// what differs from that, with the cheapest cursor moves, erasing whole runs of blanks
// where the terminal can.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "console/terminal/terminal_pen.hpp"
#include "console/terminal/terminal_state.hpp"

namespace zk::term {

// A glyph that shows as a blank (0 and the space): erasing may stand in for it.
inline bool blankGlyph(std::uint8_t glyph) { return glyph == ' ' || glyph == 0; }

// One terminal column: a code page 437 glyph in a pen.
struct Shown {
  std::uint8_t glyph = ' ';
  Pen pen;
  friend bool operator==(const Shown&, const Shown&) = default;
};

class TerminalCanvas {
 public:
  TerminalCanvas(bool utf8, std::string& out, TerminalState& state)
      : utf8_(utf8), out_(out), state_(state) {}

  int columns() const { return columns_; }
  int rows() const { return rows_; }

  // The alternate screen, the line-drawing set enabled where it is used, the cursor
  // hidden.
  void enter();
  // Back to the ordinary screen, the line-drawing set left and the attributes reset,
  // the cursor shown; nothing of the window is known after it.
  void leave();
  // A window of this size whose contents are not known.
  void reset(int columns, int rows);
  // Something else wrote to the terminal: nothing of it is known any more.
  void forget();
  // Clears the window with the pen; its contents are then known where the terminal
  // erases in colour (or the pen is the default).
  void clear(const Pen& pen);
  // Whether erasing in the pen leaves blanks in that very pen.
  bool erases(const Pen& pen) const { return erased(pen) == pen; }

  // Makes row `row` show `cells` from column `column` on (both from 0). Where they
  // reach the end of the row, its blanks may be erased rather than written.
  void draw(int column, int row, std::span<const Shown> cells);
  void moveTo(int column, int row);

 private:
  Pen erased(const Pen& pen) const;
  Shown& at(int column, int row) {
    const int index = row * columns_ + column;
    return shown_[static_cast<std::size_t>(index)];
  }
  // Erases from the column to the end of the row when that saves bytes.
  void eraseRest(int column, int row, std::span<const Shown> cells);
  void put(int column, int row, const Shown& cell);
  void putLastCell(int row, const Shown& cell);
  bool rewriteTo(int column, int row);
  void setPen(const Pen& pen);
  void appendGlyph(std::uint8_t glyph);

  bool utf8_;
  std::string& out_;
  TerminalState& state_;
  int columns_ = 0;
  int rows_ = 0;
  std::vector<Shown> shown_;
};

}  // namespace zk::term
