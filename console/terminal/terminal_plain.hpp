// Plain output on the ordinary screen (mode 3): glyphs as UTF-8 or ASCII stand-ins,
// colours as the terminal's attribute strings, line feeds left to the terminal.
#pragma once

#include <cstdint>
#include <span>

#include "console/format.hpp"
#include "console/terminal/terminal_output.hpp"
#include "console/terminal/terminal_pen.hpp"
#include "console/terminal/terminal_state.hpp"

namespace zk::term {

class PlainOutput {
 public:
  PlainOutput(bool utf8, ColourDepth depth, TerminalState& state)
      : utf8_(utf8), depth_(depth), state_(state) {}
  void setDepth(ColourDepth depth) { depth_ = depth; }

  void clear(std::uint8_t fg, std::uint8_t bg);
  void write(std::span<const Piece> text, std::uint8_t fg, std::uint8_t bg);
  // Back from the shell, which has written meanwhile: the cursor shown again.
  void resume();
  // Attributes reset and the cursor shown, as the shell expects to find them.
  void resetAttributes();
  // The same, and the last line ended.
  void finish();

  // A write failed: the terminal has gone.
  bool failed() const { return out_.failed(); }

 private:
  void setColours(std::uint8_t fg, std::uint8_t bg);
  void putGlyph(std::uint8_t glyph);

  bool utf8_;
  ColourDepth depth_;
  TerminalState& state_;
  TerminalOutput out_;
  bool atLineStart_ = true;
};

}  // namespace zk::term
