// Pens from the palette and the strings that set them.
#include "console/terminal/terminal_pen.hpp"

#include <array>
#include <cstdlib>
#include <string_view>

namespace zk::term {
namespace {

constexpr int kSixteen[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
// The colour cube's and the grey ramp's nearest to the PC's colours: themes redefine
// only the first 16 entries.
constexpr int kTable256[16] = {16,  19, 34, 37, 124, 127, 130, 248,
                               240, 63, 83, 87, 203, 207, 227, 231};
constexpr int kRgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                          0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                          0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// setf/setb number the colours with red and blue swapped.
int colourNumber(const Capabilities& caps, int colour) {
  if (caps.ansiColours) return colour;
  return (colour & 10) | ((colour & 1) << 2) | ((colour & 4) >> 2);
}

// A direct-colour setaf sends its lowest values (below 8, 16 or 256) as indexed
// colours, and black and the PC's blue are among them. So the description's RGB form
// is taken from its string for white, whose three components read 255, and filled
// with the wanted ones.
struct RgbForm {
  const char* capability = nullptr;
  std::array<std::string, 4> pieces;
  bool found = false;
};

RgbForm readRgbForm(const char* capability) {
  RgbForm form{capability, {}, false};
  std::string white;
  appendCapability(white, capability, 0xFFFFFF);
  std::string_view rest = white;
  for (std::size_t piece = 0; piece < 3; ++piece) {
    const std::size_t at = rest.find("255");
    if (at == std::string_view::npos) return form;
    form.pieces[piece] = rest.substr(0, at);
    rest.remove_prefix(at + 3);
  }
  if (rest.find("255") != std::string_view::npos) return form;
  form.pieces[3] = rest;
  form.found = true;
  return form;
}

// Worked out once for each of the two strings, the foreground's and the background's.
const RgbForm& rgbFormOf(const char* capability) {
  static std::array<RgbForm, 2> forms;
  for (const RgbForm& form : forms) {
    if (form.capability == capability) return form;
  }
  RgbForm& free = forms[0].capability == nullptr ? forms[0] : forms[1];
  free = readRgbForm(capability);
  return free;
}

void appendRgb(std::string& out, const char* capability, int rgb) {
  const RgbForm& form = rgbFormOf(capability);
  if (!form.found) return appendCapability(out, capability, rgb);
  const int components[3] = {(rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255};
  for (std::size_t i = 0; i < 3; ++i) {
    out += form.pieces[i];
    out += std::to_string(components[i]);
  }
  out += form.pieces[3];
}

void appendColour(std::string& out, const char* capability, int colour) {
  const Capabilities& caps = capabilities();
  if (caps.directColour) return appendRgb(out, capability, colour);
  appendCapability(out, capability, colourNumber(caps, colour));
}

}  // namespace

ColourDepth depthOf(const Capabilities& caps, bool noColour) {
  if (noColour) return ColourDepth::None;
  if (caps.directColour) return ColourDepth::Direct;
  if (caps.colours >= 256) return ColourDepth::Table256;
  if (caps.colours >= 16) return ColourDepth::Sixteen;
  if (caps.colours >= 8) return ColourDepth::Eight;
  return ColourDepth::None;
}

bool noColourAsked() {
  const char* value = std::getenv("NO_COLOR");
  return value != nullptr && *value != '\0';
}

int terminalColour(ColourDepth depth, std::uint8_t palette) {
  const std::size_t index = palette & 15U;
  if (depth == ColourDepth::Direct) return kRgb[index];
  if (depth == ColourDepth::Table256) return kTable256[index];
  return kSixteen[index];
}

Pen penFor(ColourDepth depth, std::uint8_t fg, std::uint8_t bg, bool blank) {
  const int f = terminalColour(depth, fg);
  const int b = terminalColour(depth, bg);
  switch (depth) {
    case ColourDepth::Direct:
    case ColourDepth::Table256:
    case ColourDepth::Sixteen:
      return {f, b, false, false};
    case ColourDepth::Eight:
      return {f & 7, b & 7, f >= 8 && !blank && capabilities().bold != nullptr, false};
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
  if (to.fg != now.fg) appendColour(out, caps.foreground, to.fg);
  if (to.bg != now.bg) appendColour(out, caps.background, to.bg);
  return reset;
}

}  // namespace zk::term
