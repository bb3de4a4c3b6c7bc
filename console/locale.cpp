// The locale's codeset from its name (language_TERRITORY.codeset@modifier). Loading
// the locale would take a fifth of the program's memory for this one answer; a name
// that names UTF-8 means a terminal that shows it, installed locale or not.
#include "console/locale.hpp"

#include <cctype>
#include <cstdlib>
#include <string>

namespace zk {
namespace {

const char* chosenLocale() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return "";
}

}  // namespace

bool localeIsUtf8() {
  const std::string name = chosenLocale();
  const std::size_t dot = name.find('.');
  if (dot == std::string::npos) return false;
  std::string codeset;
  // std::tolower is defined for the values of unsigned char: as a plain char, a byte
  // above 127 would be negative where char is signed (amd64, i386) and not elsewhere.
  for (const unsigned char ch : name.substr(dot + 1, name.find('@', dot) - dot - 1)) {
    if (ch != '-' && ch != '_') codeset.push_back(static_cast<char>(std::tolower(ch)));
  }
  return codeset == "utf8";
}

}  // namespace zk
