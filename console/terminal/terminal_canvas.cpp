// Drawing on the terminal through its own control strings.
#include "console/terminal/terminal_canvas.hpp"

#include <algorithm>
#include <string_view>

#include "console/cp437.hpp"

namespace zk::term {
namespace {

// Never equal to a pen a cell is drawn in: the cell is drawn whatever it shows.
constexpr Pen kUnknown{-2, -2, false, false};

// About what a short cursor move or an erase costs in bytes: writing fewer known
// cells again is cheaper than a move.
constexpr int kMoveCost = 4;

// Box-drawing glyphs and the line-drawing character that stands for each.
struct LineDrawingEntry {
  std::u32string_view glyphs;
  char acs;
};
constexpr LineDrawingEntry kLineDrawing[] = {
    {U"─═", 'q'},   {U"│║", 'x'},   {U"┌╔╒╓", 'l'}, {U"┐╗╕╖", 'k'}, {U"└╚╘╙", 'm'}, {U"┘╝╛╜", 'j'},
    {U"├╠╞╟", 't'}, {U"┤╣╡╢", 'u'}, {U"┬╦╤╥", 'w'}, {U"┴╩╧╨", 'v'}, {U"┼╬╪╫", 'n'},
};

// What the terminal shows in its line-drawing set for the glyph; 0 when it cannot.
char lineDrawingFor(std::uint8_t glyph) {
  if (glyph < 128) return 0;
  const char32_t ch = cp437::toUnicode(glyph);
  for (const LineDrawingEntry& entry : kLineDrawing) {
    if (entry.glyphs.find(ch) != std::u32string_view::npos) {
      return capabilities().lineDrawing[static_cast<unsigned char>(entry.acs)];
    }
  }
  return 0;
}

}  // namespace

void TerminalCanvas::enter() {
  const Capabilities& caps = capabilities();
  appendCapability(out_, caps.enterAltScreen);
  if (!utf8_) appendCapability(out_, caps.enableLineDrawing);
  state_.appendCursorShown(out_, false);
  state_.screen = Shows::Area;
}

// The line-drawing set is left before the reset: not every reset leaves it.
void TerminalCanvas::leave() {
  const Capabilities& caps = capabilities();
  state_.appendLeaveLineDrawing(out_);
  state_.appendReset(out_);
  if (caps.exitAltScreen != nullptr) {
    appendCapability(out_, caps.exitAltScreen);
  } else if (rows_ > 0) {
    // The picture stays: the shell goes on from the bottom row, cleared for it.
    appendCapability(out_, caps.cursorAddress, rows_ - 1, 0);
    appendCapability(out_, caps.clearToLineEnd);
  }
  state_.appendCursorShown(out_, true);
  state_.screen = Shows::Plain;
  forget();
}

void TerminalCanvas::reset(int columns, int rows) {
  columns_ = columns;
  rows_ = rows;
  shown_.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows),
                Shown{' ', kUnknown});
  shown_.shrink_to_fit();
  state_.cursor.known = false;
}

void TerminalCanvas::forget() {
  std::fill(shown_.begin(), shown_.end(), Shown{' ', kUnknown});
  state_.forget();
}

Pen TerminalCanvas::erased(const Pen& pen) const {
  if (capabilities().erasesInColour) return Pen{pen.fg, pen.bg, false, false};
  return Pen{};
}

void TerminalCanvas::clear(const Pen& pen) {
  const Capabilities& caps = capabilities();
  setPen(pen);
  if (caps.clearScreen == nullptr) {
    forget();
    return;
  }
  appendCapability(out_, caps.clearScreen);
  std::fill(shown_.begin(), shown_.end(), Shown{' ', erased(pen)});
  state_.cursor = {0, 0, true};
}

void TerminalCanvas::draw(int column, int row, std::span<const Shown> cells) {
  const auto count = static_cast<int>(cells.size());
  bool erasable = column + count == columns_ && count > 0 && blankGlyph(cells.back().glyph) &&
                  erases(cells.back().pen) && capabilities().clearToLineEnd != nullptr;
  for (int i = 0; i < count; ++i) {
    if (at(column + i, row) == cells[i]) continue;
    // Once, at the first cell that differs: erase the rest of the row when that pays.
    if (erasable) {
      erasable = false;
      eraseRest(column + i, row, cells.subspan(static_cast<std::size_t>(i)));
      if (at(column + i, row) == cells[i]) continue;
    }
    put(column + i, row, cells[i]);
  }
}

// Erasing pays for the blanks it gives that would otherwise be written: those at the
// end of the row, and those in runs long enough that a cursor move skips them.
void TerminalCanvas::eraseRest(int column, int row, std::span<const Shown> cells) {
  const Pen& pen = cells.back().pen;
  int saved = 0;
  int run = 0;
  for (std::size_t i = 0; i <= cells.size(); ++i) {
    const bool gained = i < cells.size() && blankGlyph(cells[i].glyph) && cells[i].pen == pen &&
                        at(column + static_cast<int>(i), row) != cells[i];
    if (gained) {
      ++run;
      continue;
    }
    if (i == cells.size()) {
      saved += run;
    } else if (run > kMoveCost) {
      saved += run - kMoveCost;
    }
    run = 0;
  }
  if (saved <= kMoveCost) return;
  moveTo(column, row);
  setPen(pen);
  appendCapability(out_, capabilities().clearToLineEnd);
  for (int c = column; c < columns_; ++c) at(c, row) = Shown{' ', erased(pen)};
}

void TerminalCanvas::put(int column, int row, const Shown& cell) {
  const Capabilities& caps = capabilities();
  if (column == columns_ - 1 && row == rows_ - 1 && caps.autoMargin && !caps.wrapDeferred) {
    return putLastCell(row, cell);
  }
  moveTo(column, row);
  setPen(cell.pen);
  appendGlyph(cell.glyph);
  at(column, row) = cell;
  // In the last column the cursor waits to wrap, differently on each terminal.
  state_.cursor = {column + 1, row, column + 1 < columns_};
}

// Without a deferred wrap, writing the last cell of the window would scroll it. So the
// cell goes in one column to its left and is pushed into place by inserting there the
// cell shown there; a terminal that cannot insert keeps what it shows.
void TerminalCanvas::putLastCell(int row, const Shown& cell) {
  const Capabilities& caps = capabilities();
  const bool insertMode = caps.enterInsert != nullptr && caps.exitInsert != nullptr;
  const int before = columns_ - 2;
  if (before < 0 || (caps.insertCharacters == nullptr && !insertMode)) return;
  const Shown pushed = at(before, row);
  if (pushed.pen == kUnknown) return;
  put(before, row, cell);
  moveTo(before, row);
  if (caps.insertCharacters != nullptr) {
    appendCapability(out_, caps.insertCharacters, 1);
  } else {
    appendCapability(out_, caps.enterInsert);
  }
  setPen(pushed.pen);
  appendGlyph(pushed.glyph);
  if (caps.insertCharacters == nullptr) appendCapability(out_, caps.exitInsert);
  at(before, row) = pushed;
  at(columns_ - 1, row) = cell;
  state_.cursor = {before + 1, row, true};
}

void TerminalCanvas::moveTo(int column, int row) {
  const Capabilities& caps = capabilities();
  TerminalState::Cursor& cursor = state_.cursor;
  if (cursor.known && cursor.row == row) {
    if (cursor.column == column) return;
    if (column > cursor.column && rewriteTo(column, row)) return;
    if (column > cursor.column && caps.cursorRight != nullptr) {
      appendCapability(out_, caps.cursorRight, column - cursor.column);
      cursor.column = column;
      return;
    }
  }
  if (cursor.known && cursor.column == column && row > cursor.row && caps.cursorDown != nullptr) {
    appendCapability(out_, caps.cursorDown, row - cursor.row);
  } else {
    appendCapability(out_, caps.cursorAddress, row, column);
  }
  cursor = {column, row, true};
}

// Writes the few cells before the column again, as they are shown, where that is
// cheaper than a move: plain ASCII in the pen already set.
bool TerminalCanvas::rewriteTo(int column, int row) {
  const int from = state_.cursor.column;
  if (column - from > (kMoveCost - 1) || !state_.penKnown) return false;
  if (!utf8_ && state_.lineDrawing != LineDrawing::Off) return false;
  for (int c = from; c < column; ++c) {
    const Shown& cell = at(c, row);
    if (cell.pen != state_.pen || cell.glyph < 32 || cell.glyph >= 127) return false;
  }
  for (int c = from; c < column; ++c) out_.push_back(static_cast<char>(at(c, row).glyph));
  state_.cursor.column = column;
  return true;
}

void TerminalCanvas::setPen(const Pen& pen) {
  if (state_.penKnown && state_.pen == pen) return;
  if (!state_.penKnown) state_.appendReset(out_);
  if (appendPenChange(out_, state_.pen, pen)) state_.noteReset();
  state_.pen = pen;
}

void TerminalCanvas::appendGlyph(std::uint8_t glyph) {
  if (utf8_) return cp437::appendUtf8(out_, glyph);
  if (const char shown = lineDrawingFor(glyph)) {
    state_.appendLineDrawing(out_, true);
    out_.push_back(shown);
    return;
  }
  state_.appendLineDrawing(out_, false);
  out_.push_back(cp437::asciiFallback(glyph));
}

}  // namespace zk::term
