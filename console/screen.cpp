// The screen model: cells, cursor and current colours of one text mode. All drawing
// lands here first; positions outside the area are clamped so no edit is ever out of
// bounds.
#include "console/screen.hpp"

#include <algorithm>
#include <utility>

namespace zk {
namespace {

int clampTo(int value, int high) { return std::clamp(value, 1, high); }

}  // namespace

Screen::Screen(int columns) { reset(columns); }

void Screen::reset(int columns) {
  // Only two widths exist: 80 or more gives 80, anything less gives 40.
  columns_ = columns >= 80 ? 80 : 40;
  fg_ = 7;
  bg_ = 0;
  cells_.assign(static_cast<std::size_t>(columns_) * kRows, Cell{});
  cursorColumn_ = 1;
  cursorRow_ = 1;
}

const Cell& Screen::at(int column, int row) const {
  const int c = clampTo(column, columns_);
  const int r = clampTo(row, kRows);
  // Rows lie end to end: column 3 of row 2 at 40 columns is index 1 * 40 + 2 = 42.
  const int index = (r - 1) * columns_ + (c - 1);
  return cells_[static_cast<std::size_t>(index)];
}

// The span points into cells_, so it must not be used after a reset.
std::span<const Cell> Screen::row(int row) const {
  return {&at(1, row), static_cast<std::size_t>(columns_)};
}

Cell& Screen::cell(int column, int row) {
  // Casting const away is sound here because cells_ belongs to an object this non-const method may
  // change.
  return const_cast<Cell&>(std::as_const(*this).at(column, row));
}

void Screen::moveCursor(int column, int row) {
  cursorColumn_ = clampTo(column, columns_);
  cursorRow_ = clampTo(row, kRows);
}

void Screen::setForeground(int colour) { fg_ = static_cast<std::uint8_t>(colour & 15); }
void Screen::setBackground(int colour) { bg_ = static_cast<std::uint8_t>(colour & 15); }

void Screen::clear() {
  std::fill(cells_.begin(), cells_.end(), Cell{' ', fg_, bg_});
  cursorColumn_ = 1;
  cursorRow_ = 1;
}

void Screen::put(std::uint8_t glyph) {
  cell(cursorColumn_, cursorRow_) = Cell{glyph, fg_, bg_};
  // The wrap happens at once, so a glyph put in the last cell of row 25 scrolls the screen and
  // leaves the cursor at column 1 of that row.
  if (++cursorColumn_ > columns_) {
    cursorColumn_ = 1;
    lineFeed();
  }
}

void Screen::lineFeed() {
  if (cursorRow_ == kRows) {
    scrollUp();
  } else {
    ++cursorRow_;
  }
}

void Screen::carriageReturn() { cursorColumn_ = 1; }

void Screen::scrollUp() {
  const auto width = static_cast<std::ptrdiff_t>(columns_);
  // The destination starts before the source, so this forward move may overlap; the cursor stays
  // put.
  std::move(cells_.begin() + width, cells_.end(), cells_.begin());
  std::fill(cells_.end() - width, cells_.end(), Cell{' ', fg_, bg_});
}

}  // namespace zk
