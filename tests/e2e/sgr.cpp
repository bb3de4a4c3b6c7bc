/*
 * Scans text for escape sequences ending in "m" and collects one entry per colour they set, in
 * output order. coloursSet finds each sequence and hands its parameters to readSgr, which splits
 * them on semicolons, then on colons, and passes each code to basic or extended. Codes that set no
 * colour add nothing.
 */
#include "sgr.hpp"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <string>

namespace zk::e2e {
namespace {

// The end of the text closes the last part, so empty text still gives one empty part and readSgr
// can rely on subs[0].
std::vector<std::string> split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t at = 0; at <= text.size(); ++at) {
    if (at == text.size() || text[at] == separator) {
      parts.emplace_back(text.substr(start, at - start));
      start = at + 1;
    }
  }
  return parts;
}

int number(const std::string& text) { return text.empty() ? 0 : std::stoi(text); }

int rgb(int red, int green, int blue) { return red << 16 | green << 8 | blue; }

// An extended colour after its 38 or 48: 5 and an entry, or 2 and three components
// (in the colon form maybe after an empty colour space).
bool extended(const std::vector<std::string>& rest, bool background, ColourSet& set) {
  set.background = background;
  if (rest.size() >= 2 && rest[0] == "5") {
    set.form = ColourSet::Form::Table256;
    set.value = number(rest[1]);
    return true;
  }
  if (rest.size() >= 4 && rest[0] == "2") {
    // Counting from the end skips an empty colour space: 2::1:2:3 and 2:1:2:3 both give 1, 2, 3.
    const std::size_t n = rest.size();
    set.form = ColourSet::Form::Rgb;
    set.value = rgb(number(rest[n - 3]), number(rest[n - 2]), number(rest[n - 1]));
    return true;
  }
  return false;
}

// 30-37 and 90-97 for the foreground, 40-47 and 100-107 for the background.
bool basic(int code, ColourSet& set) {
  const int base = code % 10;
  const int tens = code / 10;
  if (base > 7 || !(tens == 3 || tens == 4 || tens == 9 || tens == 10)) return false;
  set.background = tens == 4 || tens == 10;
  // Bright colours follow the eight plain ones: 97 gives 7 + 8 = 15, 104 gives 12.
  set.value = base + (tens >= 9 ? 8 : 0);
  return true;
}

void readSgr(std::string_view parameters, std::vector<ColourSet>& sets) {
  const std::vector<std::string> groups = split(parameters, ';');
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const std::vector<std::string> subs = split(groups[i], ':');
    const int code = number(subs[0]);
    ColourSet set;
    if (code == 38 || code == 48) {
      const bool colon = subs.size() > 1;
      std::vector<std::string> rest(colon ? subs.begin() + 1 : groups.begin() + i + 1,
                                    colon ? subs.end() : groups.end());
      const std::size_t wanted = !rest.empty() && rest[0] == "5" ? 2 : 4;
      // In the semicolon form later codes follow in the same list, so only the colour's own groups
      // are kept and then skipped: in 38;5;208;1 i moves to 2 and the loop goes on at the 1.
      if (!colon) rest.resize(std::min(rest.size(), wanted));
      if (extended(rest, code == 48, set)) sets.push_back(set);
      if (!colon) i += rest.size();
      continue;
    }
    if (basic(code, set)) sets.push_back(set);
  }
}

}  // namespace

std::vector<ColourSet> coloursSet(std::string_view output) {
  std::vector<ColourSet> sets;
  for (std::size_t at = output.find("\x1b["); at != std::string_view::npos;
       at = output.find("\x1b[", at + 1)) {
    std::size_t end = at + 2;
    while (end < output.size() && (std::isdigit(static_cast<unsigned char>(output[end])) != 0 ||
                                   output[end] == ';' || output[end] == ':')) {
      ++end;
    }
    // Another final byte, as in a cursor move, or a sequence cut off by the end is passed over.
    if (end < output.size() && output[end] == 'm')
      readSgr(output.substr(at + 2, end - at - 2), sets);
  }
  return sets;
}

}  // namespace zk::e2e
