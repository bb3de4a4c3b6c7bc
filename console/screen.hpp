// The screen model: the cells of the current text mode, the cursor (where it is and
// whether it shows) and the current colours. Every console operation edits this
// model first; backends only present it. Coordinates are (column, row) from (1,1);
// out-of-range positions are clamped.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace zk {

struct Cell {
  std::uint8_t glyph = ' ';  // code page 437 byte
  std::uint8_t fg = 7;       // palette number 0-15
  std::uint8_t bg = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};

class Screen {
 public:
  static constexpr int kRows = 25;

  explicit Screen(int columns = 40);

  int columns() const { return columns_; }
  int rows() const { return kRows; }

  // Starts afresh with the given width: blank light grey on black, cursor at (1,1),
  // shown or hidden as before.
  void reset(int columns);

  const Cell& at(int column, int row) const;
  // The cells of one row, left to right.
  std::span<const Cell> row(int row) const;

  int cursorColumn() const { return cursorColumn_; }
  int cursorRow() const { return cursorRow_; }
  void moveCursor(int column, int row);
  bool cursorVisible() const { return cursorVisible_; }
  void setCursorVisible(bool visible) { cursorVisible_ = visible; }

  std::uint8_t foreground() const { return fg_; }
  std::uint8_t background() const { return bg_; }
  void setForeground(int colour);  // taken modulo 16
  void setBackground(int colour);

  // Every cell a space in the current colours; cursor to (1,1).
  void clear();
  // The glyph at the cursor in the current colours; the cursor advances, wrapping
  // to the next row after the last column and scrolling below the last row.
  void put(std::uint8_t glyph);
  // One row down in the same column, scrolling below the last row.
  void lineFeed();
  void carriageReturn();

 private:
  Cell& cell(int column, int row);
  void scrollUp();

  int columns_ = 40;
  std::vector<Cell> cells_;
  int cursorColumn_ = 1;
  int cursorRow_ = 1;
  bool cursorVisible_ = false;
  std::uint8_t fg_ = 7;
  std::uint8_t bg_ = 0;
};

}  // namespace zk
