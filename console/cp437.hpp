// Code page 437: the console's glyph set, and how each glyph is shown on a terminal.
#pragma once

#include <cstdint>
#include <string>

namespace zk::cp437 {

// The Unicode character of a glyph byte; 0 and 32 are blank (U+0020).
char32_t toUnicode(std::uint8_t glyph);

// Appends the glyph's character in UTF-8.
void appendUtf8(std::string& out, std::uint8_t glyph);

// The glyph byte of a typed character, or 0 when code page 437 has none.
std::uint8_t fromUnicode(char32_t ch);

// The glyph that fills the second terminal column of a wide cell: the horizontal
// stroke of a glyph that reaches to its right, the same block for block glyphs, else
// a space.
std::uint8_t continuation(std::uint8_t glyph);

// A close ASCII character for terminals that cannot show the glyph.
char asciiFallback(std::uint8_t glyph);

}  // namespace zk::cp437
