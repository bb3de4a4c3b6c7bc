// Where the game's 40x25 console lies in a terminal window, and the console's cells
// read back through it: two terminal columns per cell from 80 columns on, one from 40
// to 79, the area centred. Console positions are (column, row) from (1,1).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "emulator.hpp"

namespace zk::e2e {

inline constexpr int kConsoleCols = 40;
inline constexpr int kConsoleRows = 25;

struct Layout {
  bool fits = false;  // at least 40x24: the console is shown (at 24 rows without row 25)
  bool wide = false;  // two terminal columns per cell
  int left = 0;       // terminal columns left of the area
  int top = 0;        // terminal rows above it

  static Layout of(int cols, int rows);
  Position glyph(int col, int row) const;         // 0-based terminal position of a cell
  Position continuation(int col, int row) const;  // its right half (wide cells only)
};

// A console cell as shown: the glyph's terminal cell and, in wide cells, its right half.
struct ConsoleCell {
  Cell glyph;
  Cell continuation;
  bool operator==(const ConsoleCell&) const = default;
};

class ConsoleView {
 public:
  explicit ConsoleView(const Emulator& screen);

  const Layout& layout() const { return layout_; }
  ConsoleCell at(int col, int row) const;
  Cell glyph(int col, int row) const { return at(col, row).glyph; }
  // The glyphs of `length` cells from (col,row), one character per cell.
  std::string text(int col, int row, int length) const;
  std::string row(int row) const { return text(1, row, kConsoleCols); }
  // The text stands within one of the rows.
  bool shows(std::string_view wanted) const;
  // All 40x25 cells, for comparing two pictures.
  std::vector<ConsoleCell> picture() const;

 private:
  const Emulator& screen_;
  Layout layout_;
};

// The snake's glyphs: ═ ║ and the four double-line corners.
bool isSnakeGlyph(const std::string& text);
// The cells of the game's 30x24 field that show the snake, as (column, row).
std::vector<std::pair<int, int>> snakeCells(const ConsoleView& view);

}  // namespace zk::e2e
