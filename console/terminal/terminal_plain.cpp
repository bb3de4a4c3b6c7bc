// Plain output through stdio. Only a format's own line feed, carriage return and
// backspace (word-reading erases with one) reach the terminal as such; every other
// byte is shown as its glyph.
#include "console/terminal/terminal_plain.hpp"

#include <cstdio>

#include "console/cp437.hpp"
#include "console/terminal/terminal_terminfo.hpp"

namespace zk::term {
namespace {

void putUtf8(char32_t ch) {
  char bytes[4];
  int n = 0;
  if (ch < 0x80) {
    bytes[n++] = static_cast<char>(ch);
  } else if (ch < 0x800) {
    bytes[n++] = static_cast<char>(0xc0 | (ch >> 6));
    bytes[n++] = static_cast<char>(0x80 | (ch & 0x3f));
  } else {
    bytes[n++] = static_cast<char>(0xe0 | (ch >> 12));
    bytes[n++] = static_cast<char>(0x80 | ((ch >> 6) & 0x3f));
    bytes[n++] = static_cast<char>(0x80 | (ch & 0x3f));
  }
  std::fwrite(bytes, 1, static_cast<std::size_t>(n), stdout);
}

}  // namespace

void PlainOutput::clear(std::uint8_t fg, std::uint8_t bg) {
  setColours(fg, bg);
  putCapability("clear");
  atLineStart_ = true;
  flush();
}

void PlainOutput::write(std::span<const Piece> text, std::uint8_t fg, std::uint8_t bg) {
  setColours(fg, bg);
  for (const Piece& piece : text) {
    if (piece.literal && (piece.byte == '\n' || piece.byte == '\r' || piece.byte == '\b')) {
      std::putchar(piece.byte);
      atLineStart_ = piece.byte == '\n';
    } else {
      putGlyph(piece.byte);
      atLineStart_ = false;
    }
  }
  flush();
}

void PlainOutput::showCursor() {
  putCapability("cnorm");
  flush();
}

void PlainOutput::resetAttributes() {
  putCapability("sgr0");
  putCapability("cnorm");
  forgetColours();
  flush();
}

void PlainOutput::finish() {
  resetAttributes();  // first, so a scroll does not fill the new line with colour
  if (!atLineStart_) std::putchar('\n');
  atLineStart_ = true;
  flush();
}

void PlainOutput::setColours(std::uint8_t fg, std::uint8_t bg) {
  if (fg == fg_ && bg == bg_) return;
  fg_ = fg;
  bg_ = bg;
  putCapability("sgr0");
  const int f = terminalColour(fg);
  const int b = terminalColour(bg);
  switch (depth_) {
    case ColourDepth::Sixteen:
      putCapability("setaf", f);
      putCapability("setab", b);
      break;
    case ColourDepth::Eight:
      if (f >= 8) putCapability("bold");
      putCapability("setaf", f & 7);
      putCapability("setab", b & 7);
      break;
    case ColourDepth::None:
      if (bg == 4) putCapability("rev");
      break;
  }
}

void PlainOutput::putGlyph(std::uint8_t glyph) {
  if (utf8_) {
    putUtf8(cp437::toUnicode(glyph));
  } else {
    std::putchar(cp437::asciiFallback(glyph));
  }
}

void PlainOutput::flush() {
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    failed_ = true;
    std::clearerr(stdout);
  }
}

}  // namespace zk::term
