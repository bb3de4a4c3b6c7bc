// The box-drawing glyphs a picture draws as strokes instead of font glyphs, so the
// snake's lines meet across cells whatever font the viewer has: single and double
// straights and corners, each as SVG path data for one terminal cell.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zk::shots {

struct CellBox {
  int x = 0;  // left edge in pixels
  int y = 0;  // top edge
  int width = 0;
  int height = 0;
};

// Path data ("M.. H.. V..") for the glyph in the box, or nothing when the glyph is not
// one of the line glyphs and goes to the font instead.
std::optional<std::string> linePath(std::string_view glyph, const CellBox& box);

}  // namespace zk::shots
