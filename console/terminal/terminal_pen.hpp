// Colours as the terminal shows them: the palette mapped to the terminal's colours at
// the depth it has (the PC's RGB values, the fixed part of the 256-colour table, the
// 16 colours, 8 with bold for the bright ones, or none, where a background that is
// not black is shown in reverse video).
#pragma once

#include <cstdint>
#include <string>

#include "console/terminal/terminal_terminfo.hpp"

namespace zk::term {

enum class ColourDepth { None, Eight, Sixteen, Table256, Direct };

// The description's depth; none at all where the player asked for no colour.
ColourDepth depthOf(const Capabilities& caps, bool noColour);
// NO_COLOR set and not empty.
bool noColourAsked();

// Palette number (0-15) to the number setaf takes at the depth: a 16-colour number
// (also for 8 colours and none), an entry of the 256-colour table, or 0xRRGGBB.
int terminalColour(ColourDepth depth, std::uint8_t palette);

// The attributes text is written with. A colour of -1 is the terminal's default.
struct Pen {
  std::int32_t fg = -1;
  std::int32_t bg = -1;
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
