// The 40x25 area on the alternate screen: where it sits in the window, how a cell
// becomes one or two terminal columns, and a copy of every cell so that a resize or
// a return from the shell repaints it all at once.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "console/screen.hpp"
#include "console/terminal/terminal_canvas.hpp"
#include "console/terminal/terminal_output.hpp"
#include "console/terminal/terminal_pen.hpp"
#include "console/terminal/terminal_state.hpp"

namespace zk::term {

struct WindowSize {
  int columns;
  int rows;
};

class TerminalArea {
 public:
  TerminalArea(bool utf8, TerminalState& state);

  // The alternate screen and the cursor hidden; the picture follows with the first
  // present, in the same write.
  void start();

  // Draws the cells and the cursor as they changed since the last call, then sends
  // it all.
  void present(const Screen& screen);

  // The window may have been resized: repaints only when its size changed.
  void resized();

  // Back to the ordinary screen with the attributes reset and the cursor shown;
  // nothing when already there.
  void leave();
  // The alternate screen again, repainted from the copy.
  void resume();

  // Below 40x24 the area is replaced by a notice naming the sizes.
  bool tooSmall() const { return width_ == 0; }
  ColourDepth depth() const { return depth_; }
  // A write failed: the terminal has gone.
  bool failed() const { return out_.failed(); }

 private:
  // Everything, from the copy, in a window of this size.
  void repaint(const WindowSize& size);
  void fitWindow(const WindowSize& size);
  void drawWindow();
  void drawTooSmallNotice();
  // The window row as it should show, margins included.
  void wantedRow(int row, std::vector<Shown>& cells) const;
  Shown wanted(const Cell& cell, bool continuation) const;
  Pen commonestBlank() const;
  void drawCell(int column, int row);
  void placeCursor();
  void copy(const Screen& screen);
  std::size_t index(int column, int row) const;

  TerminalState& state_;
  std::array<std::uint8_t, 256> continuation_{};  // of every glyph, worked out once
  ColourDepth depth_ = ColourDepth::None;
  TerminalOutput out_;
  TerminalCanvas canvas_;
  int columns_ = 0;  // of the model; 0 until the first present
  std::vector<Cell> cells_;
  std::vector<Shown> row_;  // scratch for a window row
  int cursorColumn_ = 1;
  int cursorRow_ = 1;
  bool cursorVisible_ = false;
  int width_ = 0;      // terminal columns per cell: 2, 1, or 0 when the window is too small
  int rowsShown_ = 0;  // 25, or 24 without the status line
  int left_ = 0;
  int top_ = 0;
};

}  // namespace zk::term
