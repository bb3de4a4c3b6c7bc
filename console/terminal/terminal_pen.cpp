// Pens from the palette and the strings that set them.
#include "console/terminal/terminal_pen.hpp"

namespace zk::term {
namespace {

// setf/setb number the colours with red and blue swapped.
int colourNumber(const Capabilities& caps, int colour) {
  if (caps.ansiColours) return colour;
  return (colour & 10) | ((colour & 1) << 2) | ((colour & 4) >> 2);
}

}  // namespace

ColourDepth depthOf(const Capabilities& caps) {
  if (caps.colours >= 16) return ColourDepth::Sixteen;
  if (caps.colours >= 8) return ColourDepth::Eight;
  return ColourDepth::None;
}

int terminalColour(std::uint8_t palette) {
  static constexpr int kTerminal[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  return kTerminal[palette & 15];
}

Pen penFor(ColourDepth depth, std::uint8_t fg, std::uint8_t bg, bool blank) {
  const int f = terminalColour(fg);
  const int b = terminalColour(bg);
  switch (depth) {
    case ColourDepth::Sixteen:
      return {static_cast<std::int8_t>(f), static_cast<std::int8_t>(b), false, false};
    case ColourDepth::Eight:
      return {static_cast<std::int8_t>(f & 7), static_cast<std::int8_t>(b & 7),
              f >= 8 && !blank && capabilities().bold != nullptr, false};
    case ColourDepth::None:
      break;
  }
  return {-1, -1, false, (bg & 15) != 0 && capabilities().reverse != nullptr};
}

bool appendPenChange(std::string& out, const Pen& from, const Pen& to) {
  const Capabilities& caps = capabilities();
  Pen now = from;
  const bool reset = (now.bold && !to.bold) || (now.reverse && !to.reverse) ||
                     (to.fg < 0 && now.fg >= 0) || (to.bg < 0 && now.bg >= 0);
  if (reset) {
    appendCapability(out, caps.resetAttributes);
    now = Pen{};
  }
  if (to.bold && !now.bold) appendCapability(out, caps.bold);
  if (to.reverse && !now.reverse) appendCapability(out, caps.reverse);
  if (to.fg != now.fg) appendCapability(out, caps.foreground, colourNumber(caps, to.fg));
  if (to.bg != now.bg) appendCapability(out, caps.background, colourNumber(caps, to.bg));
  return reset;
}

}  // namespace zk::term
