// The palette at each colour depth: which depth a description gets, and the
// 256-colour entries chosen as the nearest of the fixed table to the PC's colours.
#include <gtest/gtest.h>

#include <array>

#include "console/terminal/terminal_pen.hpp"

namespace zk::term {
namespace {

// An entry of the 256-colour table (16-255) as 0xRRGGBB: the 6x6x6 cube, then the
// grey ramp.
int tableRgb(int entry) {
  if (entry >= 232) {
    const int grey = 8 + 10 * (entry - 232);
    return grey * 0x010101;
  }
  constexpr std::array<int, 6> kLevels = {0, 95, 135, 175, 215, 255};
  const int cube = entry - 16;
  return kLevels[static_cast<std::size_t>(cube / 36)] << 16 |
         kLevels[static_cast<std::size_t>(cube / 6 % 6)] << 8 |
         kLevels[static_cast<std::size_t>(cube % 6)];
}

int distance(int a, int b) {
  int sum = 0;
  for (int shift : {16, 8, 0}) {
    const int d = ((a >> shift) & 255) - ((b >> shift) & 255);
    sum += d * d;
  }
  return sum;
}

TEST(Palette, TableEntriesAreTheFixedTablesNearestToThePcColours) {
  for (std::uint8_t palette = 0; palette < 16; ++palette) {
    const int pc = terminalColour(ColourDepth::Direct, palette);
    const int chosen = terminalColour(ColourDepth::Table256, palette);
    ASSERT_GE(chosen, 16) << int{palette} << ": a themed colour";
    ASSERT_LE(chosen, 255) << int{palette};
    for (int entry = 16; entry < 256; ++entry) {
      EXPECT_LE(distance(tableRgb(chosen), pc), distance(tableRgb(entry), pc))
          << "palette " << int{palette} << ": entry " << entry << " is nearer than " << chosen;
    }
  }
}

TEST(Palette, DepthOfADescription) {
  struct Case {
    int colours;
    bool direct;
    bool noColour;
    ColourDepth depth;
  };
  const Case cases[] = {
      {1 << 24, true, false, ColourDepth::Direct}, {256, true, false, ColourDepth::Direct},
      {256, false, false, ColourDepth::Table256},  {88, false, false, ColourDepth::Sixteen},
      {16, false, false, ColourDepth::Sixteen},    {8, false, false, ColourDepth::Eight},
      {0, false, false, ColourDepth::None},        {1 << 24, true, true, ColourDepth::None},
      {256, false, true, ColourDepth::None},       {8, false, true, ColourDepth::None},
  };
  for (const Case& c : cases) {
    Capabilities caps;
    caps.colours = c.colours;
    caps.directColour = c.direct;
    EXPECT_EQ(depthOf(caps, c.noColour), c.depth)
        << c.colours << " colours, direct " << c.direct << ", NO_COLOR " << c.noColour;
  }
}

}  // namespace
}  // namespace zk::term
