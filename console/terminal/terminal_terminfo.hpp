// The terminal's own description (terminfo): whether TERM is known and usable, and
// the control strings the output is made of, appended to an output buffer with
// their padding removed (a pseudo-terminal needs none).
#pragma once

#include <array>
#include <string>

namespace zk::term {

enum class TerminalType { Usable, Unknown, CannotPlaceCursor };

// Looks TERM up without touching the terminal and keeps its description.
TerminalType loadTerminalType();

// The strings of the loaded description; nullptr where the terminal has none.
struct Capabilities {
  const char* cursorAddress = nullptr;  // cup, two parameters
  const char* cursorRight = nullptr;    // cuf, one parameter
  const char* cursorDown = nullptr;     // cud, one parameter
  const char* enterAltScreen = nullptr;
  const char* exitAltScreen = nullptr;
  const char* hideCursor = nullptr;
  const char* showCursor = nullptr;
  const char* resetAttributes = nullptr;
  const char* bold = nullptr;
  const char* reverse = nullptr;
  const char* foreground = nullptr;  // setaf, or setf (see ansiColours)
  const char* background = nullptr;
  bool ansiColours = true;  // false: setf/setb, whose numbers swap red and blue
  int colours = 0;
  bool directColour = false;  // setaf takes an RGB value (0xRRGGBB)
  const char* enableLineDrawing = nullptr;
  const char* enterLineDrawing = nullptr;
  const char* exitLineDrawing = nullptr;
  // The character the terminal shows a line-drawing character (q, x, l, ...) for in
  // its line-drawing set; 0 where it has none.
  std::array<char, 128> lineDrawing{};
  const char* clearScreen = nullptr;
  const char* clearToLineEnd = nullptr;
  const char* insertCharacters = nullptr;  // ich, one parameter
  const char* enterInsert = nullptr;       // smir
  const char* exitInsert = nullptr;
  bool erasesInColour = false;  // bce: erasing fills with the background colour set
  bool autoMargin = false;      // am: writing the last column moves on
  bool wrapDeferred = false;    // xenl: ... only when the next character comes
  int defaultRows = 0;          // the size where the window has none
  int defaultColumns = 0;
};

// Valid once loadTerminalType() has returned Usable.
const Capabilities& capabilities();
// In place of the loaded description from now on: for tests that draw on one of their
// own. Its strings must outlive every use (a string worked out is kept by address).
void useCapabilities(const Capabilities& caps);

// Appends the string without its padding; nothing for nullptr.
void appendCapability(std::string& out, const char* capability);
void appendCapability(std::string& out, const char* capability, int parameter);
void appendCapability(std::string& out, const char* capability, int first, int second);

}  // namespace zk::term
