// terminfo through <term.h>, kept in this one file: the header defines a macro for
// every capability name, which would clash with ordinary names elsewhere.
#include "console/terminal/terminal_terminfo.hpp"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdio>

namespace zk::term {
namespace {

int toStdout(int ch) { return std::putchar(ch); }

std::string* collected = nullptr;

int collect(int ch) {
  collected->push_back(static_cast<char>(ch));
  return ch;
}

const char* capability(const char* name) {
  const char* value = tigetstr(name);
  // NOLINTNEXTLINE(performance-no-int-to-ptr): tigetstr's own mark for "not a string"
  return value == nullptr || value == reinterpret_cast<const char*>(-1) ? nullptr : value;
}

}  // namespace

bool terminalTypeKnown() {
  int status = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &status) != OK) return false;
  del_curterm(cur_term);
  return true;
}

bool putCapability(const char* name) {
  const char* value = capability(name);
  if (value == nullptr) return false;
  tputs(value, 1, toStdout);
  return true;
}

bool putCapability(const char* name, int parameter) {
  const char* value = capability(name);
  if (value == nullptr) return false;
  tputs(tiparm(value, parameter), 1, toStdout);
  return true;
}

std::string capabilityBytes(const char* name) {
  std::string bytes;
  if (const char* value = capability(name)) {
    collected = &bytes;
    tputs(value, 1, collect);
    collected = nullptr;
  }
  return bytes;
}

}  // namespace zk::term
