// Colours as the terminal shows them: the palette mapped to the terminal's colour
// numbers at the depth it has (16, 8 with bold for the bright ones, or none, where a
// background that is not black is shown in reverse video).
#pragma once

#include <cstdint>
#include <string>

#include "console/terminal/terminal_terminfo.hpp"

namespace zk::term {

enum class ColourDepth { None, Eight, Sixteen };

ColourDepth depthOf(const Capabilities& caps);

// Palette number (0-15) to the terminal's colour number.
int terminalColour(std::uint8_t palette);

// The attributes text is written with. A colour of -1 is the terminal's default.
struct Pen {
  std::int8_t fg = -1;
  std::int8_t bg = -1;
  bool bold = false;
  bool reverse = false;
  friend bool operator==(const Pen&, const Pen&) = default;
};

// A blank shows no bold, so it gets none: it then matches an erased cell.
Pen penFor(ColourDepth depth, std::uint8_t fg, std::uint8_t bg, bool blank = false);

// Appends what turns the pen from `from` into `to`, resetting attributes first when
// one has to be taken away. Returns true when it reset them.
bool appendPenChange(std::string& out, const Pen& from, const Pen& to);

}  // namespace zk::term
