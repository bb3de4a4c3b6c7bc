// Plain output through stdio. Only a format's own line feed, carriage return and
// backspace (word-reading erases with one) reach the terminal as such; every other
// byte is shown as its glyph.
#include "console/terminal/terminal_plain.hpp"

#include <cstdio>
#include <string>

#include "console/cp437.hpp"
#include "console/terminal/terminal_terminfo.hpp"

namespace zk::term {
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
    std::string bytes;
    cp437::appendUtf8(bytes, glyph);
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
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
