// A terminal emulator in memory (libvterm): bytes a program writes go in, cells with
// their glyphs and colours, the cursor and the terminal's modes come out. Keys are
// turned into the bytes a real terminal would send in the modes the program set.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct VTerm;

namespace zk::e2e {

// A colour as the terminal holds it, by its 16-colour number: an index 0-15, or the
// 256-colour table's entry for one of the PC's colours given as that colour's number;
// the terminal's default; or any other colour, which the game should never produce.
inline constexpr int kDefaultColour = -1;
inline constexpr int kOtherColour = -2;

struct Cell {
  std::string text;  // UTF-8; a blank cell is " "; empty for the right half of a wide glyph
  int width = 1;
  int fg = kDefaultColour;
  int bg = kDefaultColour;
  bool bold = false;
  bool reverse = false;
  bool operator==(const Cell&) const = default;
};

struct Position {
  int col = 0;  // from 0
  int row = 0;  // from 0
  bool operator==(const Position&) const = default;
};

// Keys a terminal sends as sequences; which bytes depends on the modes the program set
// (an arrow is ESC [ A or ESC O A as the cursor-key mode says).
enum class TermKey {
  Up,
  Down,
  Left,
  Right,
  F1,
  F2,
  F5,
  F10,
  Home,
  End,
  PageUp,
  PageDown,
  Insert,
  Delete,
  Enter,
  Escape,
  Tab,
  Backspace
};

class Emulator {
 public:
  Emulator(int cols, int rows, bool utf8);
  ~Emulator();
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;

  void feed(std::string_view bytes);
  void resize(int cols, int rows);

  // The bytes the terminal sends for a key (and any replies to queries it received).
  std::string keyBytes(TermKey key);
  std::string takeReplies();

  int cols() const { return cols_; }
  int rows() const { return rows_; }
  Cell cell(int col, int row) const;   // out of range: a blank default cell
  std::string rowText(int row) const;  // every column, wide glyphs once
  std::string text() const;            // all rows joined by '\n'
  Position cursor() const;
  bool cursorVisible() const { return cursorVisible_; }
  bool altScreen() const { return altScreen_; }
  // No bold, reverse or colour left set for what is written next.
  bool penIsReset() const;

 private:
  struct Callbacks;
  int cols_;
  int rows_;
  bool cursorVisible_ = true;
  bool altScreen_ = false;
  std::string replies_;
  struct VTermDeleter {
    void operator()(VTerm* vt) const;
  };
  std::unique_ptr<VTerm, VTermDeleter> vt_;
};

}  // namespace zk::e2e
