// The too-small notice at every width: the whole wording where it fits, then fewer
// words, then more rows; never a number cut, never a row wider than the window.
#include "console/size_notice.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zk {
namespace {

struct Case {
  int columns;
  int rows;
  std::vector<std::string> lines;
};

class SizeNotice : public ::testing::TestWithParam<Case> {};

TEST_P(SizeNotice, FitsTheWindow) {
  const Case& c = GetParam();
  EXPECT_EQ(tooSmallNotice(40, 24, c.columns, c.rows), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Widths, SizeNotice,
    ::testing::Values(Case{39, 25, {"Needs 40x24, now 39x25. Ctrl-C quits."}},
                      Case{79, 23, {"Zephyrkin needs 40x24; this window is 79x23. Ctrl-C quits."}},
                      Case{21, 10, {"Needs 40x24, now", "21x10. Ctrl-C quits."}},
                      Case{6, 10, {"Needs", "40x24,", "now", "6x10.", "Ctrl-C", "quits."}},
                      Case{5, 10, {"Needs", "40x24", "now", "5x10."}},
                      Case{21, 1, {"Needs 40x24, now"}}),
    [](const auto& info) {
      return std::to_string(info.param.columns) + "x" + std::to_string(info.param.rows);
    });

}  // namespace
}  // namespace zk
