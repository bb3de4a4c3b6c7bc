// The placement of the console area in the window, and reading cells back through it.
#include "console_view.hpp"

#include <algorithm>
#include <array>

namespace zk::e2e {

Layout Layout::of(int cols, int rows) {
  Layout layout;
  // Row 25 may be cut off, so 40x24 still fits while 39x25 does not. Callers read this flag; the
  // placement below is worked out either way.
  layout.fits = cols >= kConsoleCols && rows >= kConsoleRows - 1;
  layout.wide = cols >= 2 * kConsoleCols;
  // A 100x31 window is wide, with left = (100 - 80) / 2 = 10 and top = (31 - 25) / 2 = 3. An odd
  // spare column or row ends up right of or below the area.
  layout.left = (cols - (layout.wide ? 2 * kConsoleCols : kConsoleCols)) / 2;
  layout.top = rows >= kConsoleRows ? (rows - kConsoleRows) / 2 : 0;
  return layout;
}

Position Layout::glyph(int col, int row) const {
  // Console positions count from 1 and terminal ones from 0: with left at 10, wide cell 1 starts
  // at column 10 and cell 40 at 88.
  return Position{wide ? left + 2 * col - 2 : left + col - 1, top + row - 1};
}

Position Layout::continuation(int col, int row) const {
  const Position at = glyph(col, row);
  return Position{at.col + 1, at.row};
}

// The placement is fixed here while the cells are read live, so after a resize a new view is
// needed. The emulator must outlive the view.
ConsoleView::ConsoleView(const Emulator& screen)
    : screen_(screen), layout_(Layout::of(screen.cols(), screen.rows())) {}

ConsoleCell ConsoleView::at(int col, int row) const {
  const Position g = layout_.glyph(col, row);
  ConsoleCell cell{screen_.cell(g.col, g.row), {}};
  if (layout_.wide) {
    const Position c = layout_.continuation(col, row);
    cell.continuation = screen_.cell(c.col, c.row);
  }
  return cell;
}

std::string ConsoleView::text(int col, int row, int length) const {
  std::string out;
  // Stops at column 40, so the result can cover fewer cells than asked for.
  for (int c = col; c < col + length && c <= kConsoleCols; ++c) {
    out += glyph(c, row).text;
  }
  return out;
}

bool ConsoleView::shows(std::string_view wanted) const {
  for (int r = 1; r <= kConsoleRows; ++r) {
    if (row(r).find(wanted) != std::string::npos) return true;
  }
  return false;
}

std::vector<ConsoleCell> ConsoleView::picture() const {
  std::vector<ConsoleCell> cells;
  cells.reserve(static_cast<std::size_t>(kConsoleCols) * kConsoleRows);
  for (int row = 1; row <= kConsoleRows; ++row) {
    for (int col = 1; col <= kConsoleCols; ++col) {
      cells.push_back(at(col, row));
    }
  }
  return cells;
}

bool isSnakeGlyph(const std::string& text) {
  static const std::array<std::string, 6> glyphs = {"═", "║", "╔", "╗", "╚", "╝"};
  return std::ranges::find(glyphs, text) != glyphs.end();
}

// The limits leave out the panel beside the field, where the same line glyphs would count as
// snake. The order is row by row, not from head to tail.
std::vector<std::pair<int, int>> snakeCells(const ConsoleView& view) {
  std::vector<std::pair<int, int>> cells;
  for (int row = 1; row <= 24; ++row) {
    for (int col = 1; col <= 30; ++col) {
      if (isSnakeGlyph(view.glyph(col, row).text)) cells.emplace_back(col, row);
    }
  }
  return cells;
}

}  // namespace zk::e2e
