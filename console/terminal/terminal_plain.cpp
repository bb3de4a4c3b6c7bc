// Plain output. Only a format's own line feed, carriage return and backspace
// (word-reading erases with one) reach the terminal as such; every other byte is
// shown as its glyph.
#include "console/terminal/terminal_plain.hpp"

#include "console/cp437.hpp"
#include "console/terminal/terminal_terminfo.hpp"

namespace zk::term {

void PlainOutput::clear(std::uint8_t fg, std::uint8_t bg) {
  setColours(fg, bg);
  appendCapability(out_.bytes(), capabilities().clearScreen);
  atLineStart_ = true;
  out_.send();
}

void PlainOutput::write(std::span<const Piece> text, std::uint8_t fg, std::uint8_t bg) {
  setColours(fg, bg);
  for (const Piece& piece : text) {
    if (piece.literal && (piece.byte == '\n' || piece.byte == '\r' || piece.byte == '\b')) {
      out_.bytes().push_back(static_cast<char>(piece.byte));
      atLineStart_ = piece.byte == '\n';
    } else {
      putGlyph(piece.byte);
      atLineStart_ = false;
    }
  }
  out_.send();
}

void PlainOutput::resume() {
  state_.forget();
  state_.appendCursorShown(out_.bytes(), true);
  out_.send();
}

void PlainOutput::resetAttributes() {
  state_.appendLeaveLineDrawing(out_.bytes());
  state_.appendReset(out_.bytes());
  state_.appendCursorShown(out_.bytes(), true);
  out_.send();
}

void PlainOutput::finish() {
  resetAttributes();  // first, so a scroll does not fill the new line with colour
  if (!atLineStart_) out_.bytes().push_back('\n');
  atLineStart_ = true;
  out_.send();
}

void PlainOutput::setColours(std::uint8_t fg, std::uint8_t bg) {
  // The ordinary screen is the shell's: light grey or white on black stays in the
  // terminal's own colours there, so a light theme is not left painted black.
  const bool shellColours = (bg & 15) == 0 && ((fg & 15) == 7 || (fg & 15) == 15);
  const Pen pen = shellColours ? Pen{} : penFor(depth_, fg, bg);
  if (state_.penKnown && state_.pen == pen) return;
  state_.appendReset(out_.bytes());
  appendPenChange(out_.bytes(), Pen{}, pen);
  state_.pen = pen;
}

void PlainOutput::putGlyph(std::uint8_t glyph) {
  if (utf8_) {
    cp437::appendUtf8(out_.bytes(), glyph);
  } else {
    out_.bytes().push_back(cp437::asciiFallback(glyph));
  }
}

}  // namespace zk::term
