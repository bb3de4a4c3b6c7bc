// The 40x25 area on the alternate screen: where it sits in the window, how a cell
// becomes one or two terminal columns, and a copy of every cell so that a resize or
// a return from the shell repaints it all at once.
#pragma once

#include <cstdint>
#include <vector>

#include "console/screen.hpp"

namespace zk::term {

enum class ColourDepth { None, Eight, Sixteen };

// Palette number (0-15) to the terminal's colour number.
int terminalColour(std::uint8_t palette);

class TerminalArea {
 public:
  explicit TerminalArea(bool utf8) : utf8_(utf8) {}

  // Once curses is up: colours, cursor, and the window's size.
  void start();

  // Draws the cells that changed since the last call, then sends it all.
  void present(const Screen& screen);
  void setCursorVisible(bool visible);

  // The window size may have changed, or what the terminal showed was lost: takes
  // the size afresh and repaints everything from the copy.
  void repaint();

  // Below 40x25 the area is replaced by a line naming the sizes.
  bool tooSmall() const { return width_ == 0; }
  ColourDepth depth() const { return depth_; }

 private:
  void fitWindow();
  void drawBlack();
  void drawAll();
  void drawCell(int column, int row);
  void drawTooSmallNotice();
  void placeCursor();
  void copy(const Screen& screen);
  std::size_t index(int column, int row) const;

  bool utf8_;
  ColourDepth depth_ = ColourDepth::None;
  int columns_ = 0;  // of the model; 0 until the first present
  std::vector<Cell> cells_;
  int cursorColumn_ = 1;
  int cursorRow_ = 1;
  bool cursorVisible_ = false;
  int width_ = 0;  // terminal columns per cell: 2, 1, or 0 when the window is too small
  int left_ = 0;
  int top_ = 0;
};

}  // namespace zk::term
