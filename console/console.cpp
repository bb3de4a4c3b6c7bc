// The console operations over the screen model and a backend: drawing edits the model
// (and, on the ordinary 80-column screen, is also written out as plain text), and
// the model is presented before anything waits.
#include "console/console.hpp"

#include <array>
#include <cstdlib>

#include "console/keys.hpp"

namespace zk {
namespace {

// Output funnels through write, which edits the model piece by piece and in mode 3 forwards the
// same pieces to the backend. Input funnels through getch, on which cscanf and getche build, so a
// reader that blocks has first shown what was drawn. kbhit and now do not present: a loop that
// only polls them shows nothing new until getch, sleepUntil or exit runs.
bool isLiteral(const Piece& piece, std::uint8_t byte) {
  return piece.literal && piece.byte == byte;
}

bool isPrintable(std::uint8_t code) { return (code >= 32 && code < 127) || code >= 128; }

}  // namespace

Console::Console(Backend& backend) : backend_(backend) {}

void Console::textmode(int mode) {
  // Any value but 3 selects mode 1, so mode_ holds only 1 or 3 and the model's width always
  // matches it.
  mode_ = mode == 3 ? 3 : 1;
  screen_.reset(mode_ == 3 ? 80 : 40);
  backend_.setMode(mode_);
}

void Console::clrscr() {
  screen_.clear();
  if (mode_ == 3) backend_.plainClear(screen_.foreground(), screen_.background());
}

void Console::gotoxy(int column, int row) { screen_.moveCursor(column, row); }
void Console::textcolor(int colour) { screen_.setForeground(colour); }
void Console::textbackground(int colour) { screen_.setBackground(colour); }

void Console::write(const std::vector<Piece>& pieces, bool standardOutput) {
  for (const Piece& piece : pieces) {
    if (isLiteral(piece, '\n')) {
      screen_.lineFeed();
      if (standardOutput) screen_.carriageReturn();
    } else if (isLiteral(piece, '\r')) {
      screen_.carriageReturn();
    } else {
      screen_.put(piece.byte);
    }
  }
  if (mode_ == 3) backend_.plainWrite(pieces, screen_.foreground(), screen_.background());
}

void Console::echo(std::uint8_t glyph) { write({Piece{glyph, false}}, false); }

void Console::eraseBack() {
  // At column 1 the erase wraps to the end of the row above: with 40 columns, (1, 5) becomes (40,
  // 4). At (1, 1) there is nothing before the cursor.
  int column = screen_.cursorColumn() - 1;
  int row = screen_.cursorRow();
  if (column < 1) {
    if (row == 1) return;
    column = screen_.columns();
    --row;
  }
  screen_.moveCursor(column, row);
  screen_.put(' ');
  // Back onto the blanked cell, so that the next echoed glyph takes its place.
  screen_.moveCursor(column, row);
  if (mode_ == 3) {
    // The backspaces are literal so that they act, and the space between them is a glyph.
    const std::array<Piece, 3> erase{Piece{kBackspace, true}, Piece{' ', false},
                                     Piece{kBackspace, true}};
    backend_.plainWrite(erase, screen_.foreground(), screen_.background());
  }
}

std::string Console::cscanf(std::size_t maxLength) {
  std::string word;
  // With no room for a glyph the word would stay empty and the loop below could never end.
  if (maxLength == 0) return word;
  const bool wasVisible = screen_.cursorVisible();
  showCursor(true);
  for (;;) {
    const std::uint8_t code = getch();
    if (code == kExtended) {
      // The second code of a special key is read and dropped; left queued, it could pass for a
      // typed character.
      getch();
    } else if (code == kEnter || code == kSpace || code == kTab) {
      // Also true once Backspace has emptied the word: Enter then keeps waiting.
      if (!word.empty()) break;
    } else if (code == kBackspace) {
      if (!word.empty()) {
        word.pop_back();
        eraseBack();
      }
    } else if (isPrintable(code) && word.size() < maxLength) {
      word.push_back(static_cast<char>(code));
      echo(code);
    }
  }
  showCursor(wasVisible);
  return word;
}

std::uint8_t Console::getch() {
  present();
  return backend_.readKey();
}

std::uint8_t Console::getche() {
  const std::uint8_t code = getch();
  echo(code);
  return code;
}

bool Console::kbhit() { return backend_.keyWaiting(); }
void Console::discardKeys() { backend_.discardKeys(); }

Backend::Clock::time_point Console::now() { return backend_.now(); }

void Console::sleepUntil(Backend::Clock::time_point deadline) {
  present();
  backend_.sleepUntil(deadline);
}

std::int64_t Console::time() { return backend_.calendarTime(); }

void Console::srand(std::uint32_t seed) { random_.seed(seed); }

// The shift brings the generator's 32 bits into the signed range: 4294967295 gives 2147483647.
std::int32_t Console::lrand() { return static_cast<std::int32_t>(random_() >> 1); }

void Console::showCursor(bool visible) { screen_.setCursorVisible(visible); }

void Console::exit(int status) {
  present();
  backend_.exitProcess(status);
  std::abort();  // g++ does not carry [[noreturn]] through a virtual call
}

void Console::present() {
  // In mode 3 write has already sent the text out.
  if (mode_ == 1) backend_.present(screen_);
}

}  // namespace zk
