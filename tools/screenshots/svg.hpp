// A terminal emulator's screen as an SVG picture: a grid of cells, each a rectangle in
// its background colour (equal neighbours merged) and its character in its foreground
// colour at the cell's exact position, in the xterm 16-colour palette.
#pragma once

#include <string>

#include "emulator.hpp"

namespace zk::shots {

// Pixels of one terminal cell: two side by side make a square.
inline constexpr int kCellWidth = 12;
inline constexpr int kCellHeight = 24;

// Throws std::runtime_error for a colour outside the 16 a picture knows, which would
// otherwise be shown wrongly without a word.
std::string renderSvg(const e2e::Emulator& screen);

}  // namespace zk::shots
