// Code page 437 tables: glyph to Unicode, its reverse, continuations and ASCII stand-ins.
#include "console/cp437.hpp"

#include <array>
#include <string_view>

#include "console/utf8.hpp"

namespace zk::cp437 {
namespace {

// Glyphs are found by position: paired tables cover 0-31 and 128-255, while 32-126 stand for
// themselves and 127 is answered in code. fromUnicode searches the upper table for the reverse
// direction, and continuation classifies a glyph by its Unicode character, so both depend on the
// order of these strings.
constexpr std::u32string_view kLow = U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
constexpr std::u32string_view kHigh =
    U"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»"
    U"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    U"αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";

// ASCII stand-ins for 0-31 and 128-255, in the same order as the tables above.
constexpr std::string_view kLowAscii = " @@vo+^*o0o><,,*><|!Ps_|^v><L-^v";
constexpr std::string_view kHighAscii =
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPf"
    "aiounNao?--%%!<>###|++++++|+++++"
    "++++-++++++++=+++++++++++++#_||~"
    "aBrpEsmtOOOd8fen=+><()/=o..Vn2# ";

// One character too few or too many would shift the glyphs after it; this catches a wrong length,
// not a wrong order.
static_assert(kLow.size() == 32 && kHigh.size() == 128);
static_assert(kLowAscii.size() == 32 && kHighAscii.size() == 128);

// Sorted by the stroke that leaves to the right, not the vertical one: ╒ belongs here, ╓ in the
// single set.
constexpr std::u32string_view kDoubleRight = U"═╔╚╠╦╩╬╒╘╞╤╧╪";
constexpr std::u32string_view kSingleRight = U"─┌└├┬┴┼╓╙╟╥╨╫";
constexpr std::u32string_view kBlocks = U"█▀▄░▒▓";
constexpr std::uint8_t kDoubleHorizontal = 205;  // ═
constexpr std::uint8_t kSingleHorizontal = 196;  // ─
constexpr std::uint8_t kFullBlock = 219;         // █
constexpr std::uint8_t kRightHalfBlock = 222;    // ▐

}  // namespace

char32_t toUnicode(std::uint8_t glyph) {
  if (glyph < 32) return kLow[glyph];
  if (glyph < 127) return glyph;
  if (glyph == 127) return U'⌂';
  return kHigh[glyph - 128];
}

void appendUtf8(std::string& out, std::uint8_t glyph) { utf8::append(out, toUnicode(glyph)); }

std::uint8_t fromUnicode(char32_t ch) {
  if (ch >= 32 && ch < 127) return static_cast<std::uint8_t>(ch);
  if (ch < 128) return 0;
  // The byte is the table position plus 128: é at position 2 gives 130. Characters found only in
  // the low table, such as ♥, give 0.
  for (int g = 128; g < 256; ++g) {
    if (kHigh[static_cast<std::size_t>(g - 128)] == ch) return static_cast<std::uint8_t>(g);
  }
  return 0;
}

std::uint8_t continuation(std::uint8_t glyph) {
  const char32_t ch = toUnicode(glyph);
  // For example ╔ (201) continues as ═ (205), while ║ (186) is in no set and ends as a space.
  if (kDoubleRight.find(ch) != std::u32string_view::npos) return kDoubleHorizontal;
  if (kSingleRight.find(ch) != std::u32string_view::npos) return kSingleHorizontal;
  if (kBlocks.find(ch) != std::u32string_view::npos) return glyph;
  // The right half of a doubled cell is its whole second column, so ▐ fills it and ▌ leaves it
  // blank.
  if (glyph == kRightHalfBlock) return kFullBlock;
  return ' ';
}

char asciiFallback(std::uint8_t glyph) {
  if (glyph < 32) return kLowAscii[glyph];
  if (glyph < 127) return static_cast<char>(glyph);
  if (glyph == 127) return '^';
  return kHighAscii[glyph - 128];
}

}  // namespace zk::cp437
