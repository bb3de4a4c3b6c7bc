// Plain output on the ordinary screen (mode 3): glyphs as UTF-8 or ASCII stand-ins,
// colours as the terminal's attribute strings, line feeds left to the terminal.
#pragma once

#include <cstdint>
#include <span>

#include "console/format.hpp"
#include "console/terminal/terminal_output.hpp"
#include "console/terminal/terminal_pen.hpp"

namespace zk::term {

class PlainOutput {
 public:
  PlainOutput(bool utf8, ColourDepth depth) : utf8_(utf8), depth_(depth) {}
  void setDepth(ColourDepth depth) { depth_ = depth; }

  void clear(std::uint8_t fg, std::uint8_t bg);
  void write(std::span<const Piece> text, std::uint8_t fg, std::uint8_t bg);
  void showCursor();
  // Attributes reset and the cursor shown, as the shell expects to find them.
  void resetAttributes();
  // The same, and the last line ended.
  void finish();
  // Forgets the colours last set: something else wrote to the terminal meanwhile.
  void forgetColours() { coloursKnown_ = false; }

  // A write failed: the terminal has gone.
  bool failed() const { return out_.failed(); }

 private:
  void setColours(std::uint8_t fg, std::uint8_t bg);
  void putGlyph(std::uint8_t glyph);

  bool utf8_;
  ColourDepth depth_;
  TerminalOutput out_;
  std::uint8_t fg_ = 0;
  std::uint8_t bg_ = 0;
  bool coloursKnown_ = false;
  bool atLineStart_ = true;
};

}  // namespace zk::term
