// Line glyphs as strokes: each is two arms from the cell's centre (a straight joins
// opposite edges), drawn once for a single line and twice, a stroke either side of the
// centre, for a double line. Strokes end on the cell's edges so neighbours join.
#include "line_glyphs.hpp"

#include <array>

namespace zk::shots {

namespace {

enum class Shape { Across, Down, Corner };

struct LineGlyph {
  std::string_view text;
  Shape shape;
  int toward = 0;    // corners: -1 the left arm, +1 the right arm
  int upOrDown = 0;  // corners: -1 the upper arm, +1 the lower arm
  bool doubled = false;
};

constexpr std::array<LineGlyph, 12> kGlyphs = {{
    {"─", Shape::Across, 0, 0, false},
    {"│", Shape::Down, 0, 0, false},
    {"┌", Shape::Corner, 1, 1, false},
    {"┐", Shape::Corner, -1, 1, false},
    {"└", Shape::Corner, 1, -1, false},
    {"┘", Shape::Corner, -1, -1, false},
    {"═", Shape::Across, 0, 0, true},
    {"║", Shape::Down, 0, 0, true},
    {"╔", Shape::Corner, 1, 1, true},
    {"╗", Shape::Corner, -1, 1, true},
    {"╚", Shape::Corner, 1, -1, true},
    {"╝", Shape::Corner, -1, -1, true},
}};

// Half the distance between the two strokes of a double line, in pixels.
constexpr int kDoubleGap = 3;

std::string across(const CellBox& box, int y) {
  return "M" + std::to_string(box.x) + " " + std::to_string(y) + "H" +
         std::to_string(box.x + box.width);
}

std::string down(const CellBox& box, int x) {
  return "M" + std::to_string(x) + " " + std::to_string(box.y) + "V" +
         std::to_string(box.y + box.height);
}

// From the horizontal arm's edge along row y to column x, then to the vertical arm's edge.
std::string corner(const CellBox& box, const LineGlyph& g, int x, int y) {
  const int edgeX = g.toward > 0 ? box.x + box.width : box.x;
  const int edgeY = g.upOrDown > 0 ? box.y + box.height : box.y;
  return "M" + std::to_string(edgeX) + " " + std::to_string(y) + "H" + std::to_string(x) + "V" +
         std::to_string(edgeY);
}

std::string strokes(const LineGlyph& g, const CellBox& box, int offset) {
  const int cx = box.x + box.width / 2;
  const int cy = box.y + box.height / 2;
  switch (g.shape) {
    case Shape::Across:
      return across(box, cy + offset);
    case Shape::Down:
      return down(box, cx + offset);
    case Shape::Corner:
      // With a positive offset the stroke turns on the side away from both arms.
      return corner(box, g, cx - g.toward * offset, cy - g.upOrDown * offset);
  }
  return {};
}

}  // namespace

std::optional<std::string> linePath(std::string_view glyph, const CellBox& box) {
  for (const LineGlyph& g : kGlyphs) {
    if (g.text == glyph) {
      return g.doubled ? strokes(g, box, -kDoubleGap) + strokes(g, box, kDoubleGap)
                       : strokes(g, box, 0);
    }
  }
  return std::nullopt;
}

}  // namespace zk::shots
