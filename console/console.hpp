// The console operations the game draws and reads with, in the manner of a PC text
// console library: text modes, cursor, colours, formatted output at the cursor, key
// reading, clocks, a seedable random generator and ending the process. Every drawing
// operation edits the screen model; the backend presents it before any wait.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "console/backend.hpp"
#include "console/format.hpp"
#include "console/screen.hpp"

namespace zk {

class Console {
 public:
  explicit Console(Backend& backend);

  void textmode(int mode);  // 1: 40x25 colour text; 3: the ordinary 80-column screen
  void clrscr();
  void gotoxy(int column, int row);
  void textcolor(int colour);
  void textbackground(int colour);

  // At the cursor in the current colours. A line feed keeps the column; a carriage
  // return goes to column 1.
  template <class... Args>
  void cprintf(std::string_view fmt, const Args&... args) {
    const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
    write(zk::format(fmt, list), false);
  }
  // Standard output: a line feed also returns to column 1.
  template <class... Args>
  void printf(std::string_view fmt, const Args&... args) {
    const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
    write(zk::format(fmt, list), true);
  }

  // Reads one word with echo at the cursor, at most maxLength glyphs: leading white
  // space is skipped, Enter, Space or Tab end a non-empty word, Backspace edits, only
  // printable glyphs are taken and keys beyond maxLength are ignored.
  std::string cscanf(std::size_t maxLength);

  std::uint8_t getch();
  std::uint8_t getche();  // as getch, echoing the glyph
  bool kbhit();
  void discardKeys();

  Backend::Clock::time_point now();
  void sleepUntil(Backend::Clock::time_point deadline);
  std::int64_t time();

  void srand(std::uint32_t seed);
  std::int32_t lrand();  // non-negative

  void showCursor(bool visible);

  [[noreturn]] void exit(int status);

  const Screen& screen() const { return screen_; }

 private:
  void write(const std::vector<Piece>& pieces, bool standardOutput);
  void echo(std::uint8_t glyph);
  void eraseBack();  // removes the glyph before the cursor, leaving the cursor there
  void present();

  Backend& backend_;
  Screen screen_;
  int mode_ = 1;
  std::mt19937 random_;
};

}  // namespace zk
