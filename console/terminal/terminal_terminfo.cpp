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

const char* string(const char* name) {
  char* value = tigetstr(name);
  // NOLINTNEXTLINE(performance-no-int-to-ptr): tigetstr's own mark for "not a string"
  return value == nullptr || value == reinterpret_cast<char*>(-1) ? nullptr : value;
}

bool flag(const char* name) { return tigetflag(name) > 0; }

int number(const char* name) { return std::max(tigetnum(name), 0); }

// acsc lists pairs: a line-drawing character, then what the terminal shows it for.
void readLineDrawing(Capabilities& caps) {
  const char* pairs = string("acsc");
  if (pairs == nullptr) return;
  for (const char* p = pairs; p[0] != '\0' && p[1] != '\0'; p += 2) {
    const auto from = static_cast<unsigned char>(p[0]);
    if (from < caps.lineDrawing.size()) caps.lineDrawing[from] = p[1];
  }
}

void readColours(Capabilities& caps) {
  caps.colours = number("colors");
  caps.foreground = string("setaf");
  caps.background = string("setab");
  if (caps.foreground == nullptr || caps.background == nullptr) {
    caps.foreground = string("setf");
    caps.background = string("setb");
    caps.ansiColours = false;
  }
  if (caps.foreground == nullptr || caps.background == nullptr) caps.colours = 0;
}

void read(Capabilities& caps) {
  caps.cursorAddress = string("cup");
  caps.cursorRight = string("cuf");
  caps.cursorDown = string("cud");
  caps.enterAltScreen = string("smcup");
  caps.exitAltScreen = string("rmcup");
  caps.hideCursor = string("civis");
  caps.showCursor = string("cnorm");
  caps.resetAttributes = string("sgr0");
  caps.bold = string("bold");
  caps.reverse = string("rev");
  readColours(caps);
  caps.enableLineDrawing = string("enacs");
  caps.enterLineDrawing = string("smacs");
  caps.exitLineDrawing = string("rmacs");
  if (caps.enterLineDrawing != nullptr && caps.exitLineDrawing != nullptr) readLineDrawing(caps);
  caps.clearScreen = string("clear");
  caps.clearToLineEnd = string("el");
  caps.erasesInColour = flag("bce");
  caps.autoMargin = flag("am");
  caps.wrapDeferred = flag("xenl");
  caps.defaultRows = number("lines");
  caps.defaultColumns = number("cols");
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
