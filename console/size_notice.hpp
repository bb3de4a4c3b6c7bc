// The notice shown instead of the area when the window is too small: the size needed,
// the size now and that Ctrl-C quits, in as few words and rows as the window takes.
#pragma once

#include <string>
#include <vector>

namespace zk {

// The notice's rows, none wider than `columns` and at most `rows` of them. A number
// is never cut: words are dropped first, then the notice takes more rows.
std::vector<std::string> tooSmallNotice(int needColumns, int needRows, int columns, int rows);

}  // namespace zk
