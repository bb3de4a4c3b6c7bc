// Laying out the too-small notice: the long wording on one row where it fits, else the
// short one, else the short one's words wrapped onto rows.
#include "console/size_notice.hpp"

#include <algorithm>

namespace zk {
namespace {

std::string size(int columns, int rows) {
  return std::to_string(columns) + "x" + std::to_string(rows);
}

// A word too wide for a row of its own loses its trailing punctuation, or else is
// left out, and a sentence without its first words is left out whole.
std::string fitted(std::string word, std::size_t width) {
  if (word.size() > width && (word.back() == ',' || word.back() == '.')) word.pop_back();
  return word.size() > width ? std::string() : word;
}

// Greedy wrapping of the sentences' words.
std::vector<std::string> wrap(const std::vector<std::string>& sentences, std::size_t width) {
  std::vector<std::string> lines;
  for (const std::string& sentence : sentences) {
    for (std::size_t start = 0; start < sentence.size();) {
      const std::size_t end = std::min(sentence.find(' ', start), sentence.size());
      const std::string word = fitted(sentence.substr(start, end - start), width);
      start = end + 1;
      if (word.empty()) break;
      if (!lines.empty() && lines.back().size() + 1 + word.size() <= width) {
        lines.back() += " " + word;
      } else {
        lines.push_back(word);
      }
    }
  }
  return lines;
}

}  // namespace

std::vector<std::string> tooSmallNotice(int needColumns, int needRows, int columns, int rows) {
  const std::string need = size(needColumns, needRows);
  const std::string now = size(columns, rows);
  const auto width = static_cast<std::size_t>(columns > 0 ? columns : 0);
  const std::string longForm = "Zephyrkin needs " + need + "; this window is " + now + ".";
  const std::string shortForm = "Needs " + need + ", now " + now + ".";
  std::vector<std::string> lines;
  for (const std::string& form : {longForm + " Ctrl-C quits.", shortForm + " Ctrl-C quits."}) {
    if (form.size() <= width) {
      lines = {form};
      break;
    }
  }
  if (lines.empty())
    lines = wrap({"Needs " + need + ",", "now " + now + ".", "Ctrl-C quits."}, width);
  if (static_cast<int>(lines.size()) > rows)
    lines.resize(static_cast<std::size_t>(rows > 0 ? rows : 0));
  return lines;
}

}  // namespace zk
