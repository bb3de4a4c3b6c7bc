// terminfo through <term.h>, kept in this one file: the header defines a macro for
// every capability name, which would clash with ordinary names elsewhere.
#include "console/terminal/terminal_terminfo.hpp"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace zk::term {
namespace {

Capabilities loaded;

// The description's own arrays, through the variables <term.h> names them by: asking
// by name (tigetstr and the like) would first build ncurses' table of every name.
const char* string(const char* value) {
  // NOLINTNEXTLINE(performance-no-int-to-ptr): terminfo's mark for a cancelled string
  return value == reinterpret_cast<const char*>(-1) ? nullptr : value;
}

bool flag(int value) { return value > 0; }

int number(int value) { return std::max(value, 0); }

// acsc lists pairs: a line-drawing character, then what the terminal shows it for.
void readLineDrawing(Capabilities& caps) {
  const char* pairs = string(acs_chars);
  if (pairs == nullptr) return;
  for (const char* p = pairs; p[0] != '\0' && p[1] != '\0'; p += 2) {
    const auto from = static_cast<unsigned char>(p[0]);
    if (from < caps.lineDrawing.size()) caps.lineDrawing[from] = p[1];
  }
}

// <term.h>'s number is the description's in 16 bits, and stops at 32767: only past that
// is the number asked for by name (2^24 in a direct-colour description), at the cost
// of ncurses' table of every name.
int colourCount() {
  constexpr int kLegacyMost = 32767;
  const int legacy = number(max_colors);
  return legacy < kLegacyMost ? legacy : number(tigetnum("colors"));
}

void readColours(Capabilities& caps) {
  caps.colours = colourCount();
  caps.foreground = string(set_a_foreground);
  caps.background = string(set_a_background);
  if (caps.foreground == nullptr || caps.background == nullptr) {
    caps.foreground = string(set_foreground);
    caps.background = string(set_background);
    caps.ansiColours = false;
  }
  if (caps.foreground == nullptr || caps.background == nullptr) caps.colours = 0;
  // RGB is an extended boolean, reached only by name; the booleans' name table costs
  // no heap, unlike the strings'.
  caps.directColour =
      caps.ansiColours && caps.colours > 0 && (caps.colours >= 1 << 24 || tigetflag("RGB") > 0);
}

void read(Capabilities& caps) {
  caps.cursorAddress = string(cursor_address);
  caps.cursorRight = string(parm_right_cursor);
  caps.cursorDown = string(parm_down_cursor);
  caps.enterAltScreen = string(enter_ca_mode);
  caps.exitAltScreen = string(exit_ca_mode);
  caps.hideCursor = string(cursor_invisible);
  caps.showCursor = string(cursor_normal);
  caps.resetAttributes = string(exit_attribute_mode);
  caps.bold = string(enter_bold_mode);
  caps.reverse = string(enter_reverse_mode);
  readColours(caps);
  caps.enableLineDrawing = string(ena_acs);
  caps.enterLineDrawing = string(enter_alt_charset_mode);
  caps.exitLineDrawing = string(exit_alt_charset_mode);
  if (caps.enterLineDrawing != nullptr && caps.exitLineDrawing != nullptr) readLineDrawing(caps);
  caps.clearScreen = string(clear_screen);
  caps.clearToLineEnd = string(clr_eol);
  caps.insertCharacters = string(parm_ich);
  caps.enterInsert = string(enter_insert_mode);
  caps.exitInsert = string(exit_insert_mode);
  caps.erasesInColour = flag(back_color_erase);
  caps.autoMargin = flag(auto_right_margin);
  caps.wrapDeferred = flag(eat_newline_glitch);
  caps.defaultRows = number(lines);
  caps.defaultColumns = number(columns);
}

}  // namespace

TerminalType loadTerminalType() {
  int status = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &status) != OK) return TerminalType::Unknown;
  read(loaded);
  if (loaded.cursorAddress == nullptr) return TerminalType::CannotPlaceCursor;
  return TerminalType::Usable;
}

const Capabilities& capabilities() { return loaded; }

void useCapabilities(const Capabilities& caps) { loaded = caps; }

// A delay is written $<5>, $<5*> or $<5/>.
void appendCapability(std::string& out, const char* capability) {
  if (capability == nullptr) return;
  for (const char* p = capability; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      if (const char* end = std::strchr(p, '>')) {
        p = end;
        continue;
      }
    }
    out.push_back(*p);
  }
}

namespace {

// Cursor moves recur (a snake passes the same cells again and again), and working a
// string out with its parameters costs more than the rest of a frame: the results are
// kept, each in a slot chosen by its parameters.
template <class... Parameters>
void appendWorkedOut(std::string& out, const char* capability, int first, int second,
                     Parameters... parameters) {
  if (capability == nullptr) return;
  struct Kept {
    const char* capability = nullptr;
    int first = 0;
    int second = 0;
    std::string text;
  };
  static std::array<Kept, 64> kept;
  Kept& slot = kept[static_cast<unsigned>(first * 97 + second) % kept.size()];
  if (slot.capability != capability || slot.first != first || slot.second != second) {
    slot.text.clear();
    appendCapability(slot.text, tiparm(capability, parameters...));
    slot = {capability, first, second, std::move(slot.text)};
  }
  out += slot.text;
}

}  // namespace

void appendCapability(std::string& out, const char* capability, int parameter) {
  appendWorkedOut(out, capability, parameter, -1, parameter);
}

void appendCapability(std::string& out, const char* capability, int first, int second) {
  appendWorkedOut(out, capability, first, second, first, second);
}

}  // namespace zk::term
