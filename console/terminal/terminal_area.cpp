// Cells to curses: placement, glyphs (Unicode, or the line-drawing set and ASCII
// stand-ins where the locale is not UTF-8), colours at the terminal's depth.
#include "console/terminal/terminal_area.hpp"

#include <curses.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "console/cp437.hpp"

namespace zk::term {
namespace {

constexpr int kAreaRows = Screen::kRows;
constexpr int kNarrowColumns = 40;

// Box-drawing glyphs and the line-drawing character that stands for each.
struct LineDrawing {
  std::u32string_view glyphs;
  char acs;
};
constexpr LineDrawing kLineDrawing[] = {
    {U"─═", 'q'},   {U"│║", 'x'},   {U"┌╔╒╓", 'l'}, {U"┐╗╕╖", 'k'}, {U"└╚╘╙", 'm'}, {U"┘╝╛╜", 'j'},
    {U"├╠╞╟", 't'}, {U"┤╣╡╢", 'u'}, {U"┬╦╤╥", 'w'}, {U"┴╩╧╨", 'v'}, {U"┼╬╪╫", 'n'},
};

chtype lineDrawing(std::uint8_t glyph) {
  const char32_t ch = cp437::toUnicode(glyph);
  for (const LineDrawing& entry : kLineDrawing) {
    if (entry.glyphs.find(ch) != std::u32string_view::npos) return NCURSES_ACS(entry.acs);
  }
  return 0;
}

// The field's yellow on blue, the colours of nearly every update, are curses' pair
// 0: curses returns to pair 0 after every update, so a frame on the field then sets
// no colours and resets none.
constexpr std::uint8_t kRestingFg = 14;
constexpr std::uint8_t kRestingBg = 1;

struct Style {
  attr_t attrs;
  int pair;
};

int pairFor(int fg, int bg) {
  const int pair = alloc_pair(fg, bg);
  return pair < 0 ? 0 : pair;
}

Style styleFor(ColourDepth depth, std::uint8_t fg, std::uint8_t bg) {
  const int f = terminalColour(fg);
  const int b = terminalColour(bg);
  const bool resting = fg == kRestingFg && bg == kRestingBg;
  switch (depth) {
    case ColourDepth::Sixteen:
      return {A_NORMAL, resting ? 0 : pairFor(f, b)};
    case ColourDepth::Eight:
      return {f >= 8 ? A_BOLD : A_NORMAL, resting ? 0 : pairFor(f & 7, b & 7)};
    case ColourDepth::None:
      break;
  }
  return {bg == 4 ? A_REVERSE : A_NORMAL, 0};  // the selected menu line stays visible
}

cchar_t character(bool utf8, std::uint8_t glyph, Style style) {
  wchar_t text[2] = {L' ', L'\0'};
  attr_t attrs = style.attrs;
  if (utf8) {
    text[0] = static_cast<wchar_t>(cp437::toUnicode(glyph));
  } else if (const chtype acs = lineDrawing(glyph)) {
    text[0] = static_cast<wchar_t>(acs & A_CHARTEXT);
    attrs |= acs & A_ATTRIBUTES;
  } else {
    text[0] = static_cast<wchar_t>(cp437::asciiFallback(glyph));
  }
  cchar_t result{};
  int pair = style.pair;
  setcchar(&result, text, attrs, 0, &pair);
  return result;
}

}  // namespace

int terminalColour(std::uint8_t palette) {
  static constexpr int kTerminal[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  return kTerminal[palette & 15];
}

void TerminalArea::start() {
  if (has_colors() && start_color() == OK) {
    depth_ = COLORS >= 16 ? ColourDepth::Sixteen : ColourDepth::Eight;
    const int mask = depth_ == ColourDepth::Sixteen ? 15 : 7;
    assume_default_colors(terminalColour(kRestingFg) & mask, terminalColour(kRestingBg) & mask);
  }
  leaveok(stdscr, TRUE);
  curs_set(0);
  // Until curses has once been left and resumed it flushes after every cursor move,
  // three writes a frame; the first repaint resumes it.
  endwin();
  repaint();
}

void TerminalArea::present(const Screen& screen) {
  cursorColumn_ = screen.cursorColumn();
  cursorRow_ = screen.cursorRow();
  if (screen.columns() != columns_) {
    columns_ = screen.columns();
    cells_.assign(static_cast<std::size_t>(columns_) * kAreaRows, Cell{});
    copy(screen);
    return repaint();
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
      if (!tooSmall()) drawCell(column, row);
    }
  }
  placeCursor();
  wrefresh(stdscr);
}

void TerminalArea::setCursorVisible(bool visible) {
  cursorVisible_ = visible;
  placeCursor();
  wrefresh(stdscr);
}

void TerminalArea::repaint() {
  fitWindow();
  // No colour in the window's background, or curses would lay it over pair 0.
  const cchar_t background = character(true, ' ', Style{A_NORMAL, 0});
  wbkgrndset(stdscr, &background);
  werase(stdscr);
  clearok(curscr, TRUE);
  drawBlack();
  if (tooSmall()) {
    drawTooSmallNotice();
  } else {
    drawAll();
  }
  placeCursor();
  wrefresh(stdscr);
}

void TerminalArea::fitWindow() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0 &&
      (size.ws_row != LINES || size.ws_col != COLS)) {
    resizeterm(size.ws_row, size.ws_col);
  }
  const int modelColumns = columns_ > 0 ? columns_ : kNarrowColumns;
  width_ = 0;
  if (LINES >= kAreaRows && COLS >= 2 * modelColumns) {
    width_ = 2;
  } else if (LINES >= kAreaRows && COLS >= modelColumns) {
    width_ = 1;
  }
  left_ = (COLS - width_ * modelColumns) / 2;
  top_ = (LINES - kAreaRows) / 2;
}

void TerminalArea::drawAll() {
  for (int row = 1; row <= kAreaRows; ++row) {
    for (int column = 1; column <= columns_; ++column) drawCell(column, row);
  }
}

void TerminalArea::drawCell(int column, int row) {
  const Cell& cell = cells_[index(column, row)];
  const Style style = styleFor(depth_, cell.fg, cell.bg);
  const int y = top_ + row - 1;
  const int x = left_ + (column - 1) * width_;
  const cchar_t glyph = character(utf8_, cell.glyph, style);
  mvwadd_wch(stdscr, y, x, &glyph);
  if (width_ == 2) {
    const cchar_t continuation = character(utf8_, cp437::continuation(cell.glyph), style);
    mvwadd_wch(stdscr, y, x + 1, &continuation);
  }
}

// Pair 0 is the field's blue, so the black around the area is drawn, not erased.
void TerminalArea::drawBlack() {
  const cchar_t black = character(true, ' ', styleFor(depth_, 7, 0));
  for (int y = 0; y < LINES; ++y) {
    for (int x = 0; x < COLS; ++x) mvwadd_wch(stdscr, y, x, &black);
  }
}

void TerminalArea::drawTooSmallNotice() {
  const Style black = styleFor(depth_, 7, 0);
  wattr_set(stdscr, black.attrs, static_cast<short>(black.pair), nullptr);
  char text[96];
  std::snprintf(text, sizeof text, "Zephyrkin needs %dx%d; this window is %dx%d", kNarrowColumns,
                kAreaRows, COLS, LINES);
  if (static_cast<int>(std::strlen(text)) > COLS) {
    std::snprintf(text, sizeof text, "needs %dx%d, now %dx%d", kNarrowColumns, kAreaRows, COLS,
                  LINES);
  }
  mvwaddnstr(stdscr, 0, 0, text, COLS);
  wattr_set(stdscr, A_NORMAL, 0, nullptr);
}

void TerminalArea::placeCursor() {
  const bool show = cursorVisible_ && !tooSmall();
  leaveok(stdscr, show ? FALSE : TRUE);
  curs_set(show ? 1 : 0);
  if (show) wmove(stdscr, top_ + cursorRow_ - 1, left_ + (cursorColumn_ - 1) * width_);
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
