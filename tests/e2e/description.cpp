// <term.h> kept to this file: it defines a macro for every capability name. The
// descriptions are loaded once each and kept for the life of the process.
#include "description.hpp"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace zk::e2e {
namespace {

TERMINAL* loaded(const std::string& term) {
  static std::mutex guard;
  static std::map<std::string, TERMINAL*> terminals;
  const std::lock_guard lock(guard);
  if (auto found = terminals.find(term); found != terminals.end()) {
    set_curterm(found->second);
    return found->second;
  }
  int status = 0;
  if (setupterm(term.c_str(), STDERR_FILENO, &status) != OK) {
    throw std::runtime_error("no terminal description for " + term);
  }
  return terminals[term] = cur_term;
}

// $<5>, $<5*> or $<5/>: a delay, which a pseudo-terminal does not need.
std::string withoutPadding(const char* text) {
  std::string out;
  for (const char* p = text; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      if (const char* end = std::strchr(p, '>')) {
        p = end;
        continue;
      }
    }
    out.push_back(*p);
  }
  return out;
}

const char* stringOf(const std::string& term, const char* name) {
  loaded(term);
  const char* value = tigetstr(name);
  // NOLINTNEXTLINE(performance-no-int-to-ptr): terminfo's mark for "not a string"
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return nullptr;
  return value;
}

}  // namespace

Description::Description(std::string term) : term_(std::move(term)) { loaded(term_); }

std::string Description::operator()(const char* name) const {
  const char* value = stringOf(term_, name);
  return value != nullptr ? withoutPadding(value) : "";
}

std::string Description::operator()(const char* name, int first) const {
  const char* value = stringOf(term_, name);
  return value != nullptr ? withoutPadding(tiparm(value, first)) : "";
}

std::string Description::operator()(const char* name, int first, int second) const {
  const char* value = stringOf(term_, name);
  return value != nullptr ? withoutPadding(tiparm(value, first, second)) : "";
}

std::string Description::rgb(const char* name, int value) const {
  // Components no description's own text holds, each read where it stands.
  constexpr int kSample[3] = {123, 124, 125};
  std::string sample = (*this)(name, kSample[0] << 16 | kSample[1] << 8 | kSample[2]);
  std::string out;
  std::string_view rest = sample;
  for (int i = 0; i < 3; ++i) {
    const std::size_t at = rest.find(std::to_string(kSample[i]));
    if (at == std::string_view::npos) {
      throw std::runtime_error(term_ + ": " + name + " does not take an RGB value");
    }
    out += rest.substr(0, at);
    out += std::to_string((value >> (16 - 8 * i)) & 255);
    rest.remove_prefix(at + 3);
  }
  return out += rest;
}

}  // namespace zk::e2e
