// Cells to terminal columns: placement, glyphs and pens, drawn through the canvas,
// which sends only what the terminal does not show already.
#include "console/terminal/terminal_area.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstring>
#include <type_traits>

#include "console/cp437.hpp"
#include "console/size_notice.hpp"

namespace zk::term {
namespace {

constexpr int kAreaRows = Screen::kRows;
constexpr int kNarrowColumns = 40;
// With exactly this many rows the status line is not shown.
constexpr int kLeastRows = kAreaRows - 1;
// Between the field and the panel's text: blank in a game and the menus.
constexpr int kGapColumn = 31;

// Around the area white on black, the too-small notice light grey on black.
constexpr std::uint8_t kMarginFg = 15;
constexpr std::uint8_t kNoticeFg = 7;
constexpr std::uint8_t kBlack = 0;

WindowSize windowSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    return {size.ws_col, size.ws_row};
  }
  const Capabilities& caps = capabilities();
  return {caps.defaultColumns > 0 ? caps.defaultColumns : 80,
          caps.defaultRows > 0 ? caps.defaultRows : 24};
}

}  // namespace

TerminalArea::TerminalArea(bool utf8, TerminalState& state)
    : state_(state), canvas_(utf8, out_.bytes(), state) {
  for (std::size_t glyph = 0; glyph < continuation_.size(); ++glyph) {
    continuation_[glyph] = cp437::continuation(static_cast<std::uint8_t>(glyph));
  }
}

void TerminalArea::start() {
  depth_ = depthOf(capabilities(), noColourAsked());
  canvas_.enter();
}

void TerminalArea::present(const Screen& screen) {
  cursorColumn_ = screen.cursorColumn();
  cursorRow_ = screen.cursorRow();
  cursorVisible_ = screen.cursorVisible();
  if (screen.columns() != columns_) {
    columns_ = screen.columns();
    cells_.assign(static_cast<std::size_t>(columns_) * kAreaRows, Cell{});
    copy(screen);
    return repaint(windowSize());
  }
  // A frame changes a cell or two: whole rows are compared first, as bytes.
  static_assert(std::has_unique_object_representations_v<Cell>);
  for (int row = 1; row <= kAreaRows; ++row) {
    const std::span<const Cell> shown = screen.row(row);
    Cell* kept = &cells_[index(1, row)];
    if (std::memcmp(shown.data(), kept, shown.size_bytes()) == 0) continue;
    for (int column = 1; column <= columns_; ++column) {
      if (kept[column - 1] == shown[column - 1]) continue;
      kept[column - 1] = shown[column - 1];
      if (!tooSmall() && row <= rowsShown_) drawCell(column, row);
    }
  }
  placeCursor();
  out_.send();
}

void TerminalArea::resized() {
  const WindowSize size = windowSize();
  if (size.columns != canvas_.columns() || size.rows != canvas_.rows()) repaint(size);
}

void TerminalArea::repaint(const WindowSize& size) {
  fitWindow(size);
  if (tooSmall()) {
    drawTooSmallNotice();
  } else {
    drawWindow();
  }
  placeCursor();
  out_.send();
}

void TerminalArea::leave() {
  if (state_.screen != Shows::Area) return;
  canvas_.leave();
  out_.send();
}

void TerminalArea::resume() {
  start();
  repaint(windowSize());
}

void TerminalArea::fitWindow(const WindowSize& size) {
  if (size.columns != canvas_.columns() || size.rows != canvas_.rows()) {
    canvas_.reset(size.columns, size.rows);
    row_.assign(static_cast<std::size_t>(size.columns), Shown{});
  }
  const int modelColumns = columns_ > 0 ? columns_ : kNarrowColumns;
  rowsShown_ = size.rows >= kAreaRows ? kAreaRows : size.rows == kLeastRows ? kLeastRows : 0;
  width_ = 0;
  if (rowsShown_ > 0 && size.columns >= 2 * modelColumns) {
    width_ = 2;
  } else if (rowsShown_ > 0 && size.columns >= modelColumns) {
    width_ = 1;
  }
  left_ = (size.columns - width_ * modelColumns) / 2;
  top_ = size.rows >= kAreaRows ? (size.rows - kAreaRows) / 2 : 0;
}

// Cleared first in the blank most of the window shows, then row by row only what
// differs from that.
void TerminalArea::drawWindow() {
  canvas_.clear(commonestBlank());
  for (int row = 0; row < canvas_.rows(); ++row) {
    wantedRow(row, row_);
    canvas_.draw(0, row, row_);
  }
}

void TerminalArea::drawTooSmallNotice() {
  const Pen pen = penFor(depth_, kNoticeFg, kBlack);
  canvas_.clear(pen);
  const std::vector<std::string> lines =
      tooSmallNotice(kNarrowColumns, kLeastRows, canvas_.columns(), canvas_.rows());
  for (std::size_t line = 0; line < lines.size(); ++line) {
    std::vector<Shown> cells;
    for (char ch : lines[line]) {
      const auto glyph = static_cast<std::uint8_t>(ch);
      cells.push_back({glyph, penFor(depth_, kNoticeFg, kBlack, blankGlyph(glyph))});
    }
    canvas_.draw(0, static_cast<int>(line), cells);
  }
}

void TerminalArea::wantedRow(int row, std::vector<Shown>& cells) const {
  const Shown margin{' ', penFor(depth_, kMarginFg, kBlack, true)};
  std::fill(cells.begin(), cells.end(), margin);
  const int areaRow = row - top_ + 1;
  if (areaRow < 1 || areaRow > rowsShown_) return;
  for (int column = 1; column <= columns_; ++column) {
    const Cell& cell = cells_[index(column, areaRow)];
    const int left = left_ + (column - 1) * width_;
    const auto x = static_cast<std::size_t>(left);
    cells[x] = wanted(cell, false);
    if (width_ == 2) cells[x + 1] = wanted(cell, true);
  }
}

Shown TerminalArea::wanted(const Cell& cell, bool continuation) const {
  const std::uint8_t glyph = continuation ? continuation_[cell.glyph] : cell.glyph;
  return Shown{glyph, penFor(depth_, cell.fg, cell.bg, blankGlyph(glyph))};
}

// The pen of the blank that most of the window shows, among those the terminal can
// erase to; the terminal's default where it can erase to none.
Pen TerminalArea::commonestBlank() const {
  struct Count {
    Pen pen;
    int cells;
  };
  std::vector<Count> counts;
  const auto add = [&](const Pen& pen, int cells) {
    if (!canvas_.erases(pen)) return;
    for (Count& count : counts) {
      if (count.pen == pen) {
        count.cells += cells;
        return;
      }
    }
    counts.push_back({pen, cells});
  };
  const int areaColumns = columns_ * width_;
  add(penFor(depth_, kMarginFg, kBlack, true),
      canvas_.columns() * canvas_.rows() - areaColumns * rowsShown_);
  for (int row = 1; row <= rowsShown_; ++row) {
    for (int column = 1; column <= columns_; ++column) {
      const Cell& cell = cells_[index(column, row)];
      if (blankGlyph(cell.glyph)) add(penFor(depth_, cell.fg, cell.bg, true), width_);
    }
  }
  Pen best;
  int most = 0;
  for (const Count& count : counts) {
    if (count.cells > most) {
      best = count.pen;
      most = count.cells;
    }
  }
  return best;
}

void TerminalArea::drawCell(int column, int row) {
  const Cell& cell = cells_[index(column, row)];
  const int y = top_ + row - 1;
  const int x = left_ + (column - 1) * width_;
  const Shown cells[2] = {wanted(cell, false), wanted(cell, true)};
  canvas_.draw(x, y, std::span<const Shown>(cells, static_cast<std::size_t>(width_)));
}

void TerminalArea::placeCursor() {
  const bool show = cursorVisible_ && !tooSmall() && cursorRow_ <= rowsShown_;
  if (show) {
    canvas_.moveTo(left_ + (cursorColumn_ - 1) * width_, top_ + cursorRow_ - 1);
  } else if (capabilities().hideCursor == nullptr && !tooSmall()) {
    // A cursor that cannot be hidden waits where nothing moves: the status line's
    // first cell, or without that line the foot of the gap before the panel.
    const bool status = rowsShown_ == kAreaRows;
    canvas_.moveTo(left_ + (status ? 0 : (kGapColumn - 1) * width_), top_ + rowsShown_ - 1);
  }
  if (show != state_.cursorShown) state_.appendCursorShown(out_.bytes(), show);
}

void TerminalArea::copy(const Screen& screen) {
  for (int row = 1; row <= kAreaRows; ++row) {
    for (int column = 1; column <= columns_; ++column) {
      cells_[index(column, row)] = screen.at(column, row);
    }
  }
}

std::size_t TerminalArea::index(int column, int row) const {
  return static_cast<std::size_t>((row - 1) * columns_ + column - 1);
}

}  // namespace zk::term
