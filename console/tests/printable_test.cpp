// Outside text printed on the terminal: control bytes shown, never sent.
#include "console/printable.hpp"

#include <gtest/gtest.h>

namespace zk::testing {
namespace {

TEST(Printable, ControlBytesAreShownAndTheRestKept) {
  const struct {
    std::string_view text;
    std::string_view shown;
  } cases[] = {
      {"xterm-256color", "xterm-256color"},
      {"x\x1b[31mred", "x\\x1b[31mred"},
      {std::string_view("a\0b", 3), "a\\x00b"},
      {"tab\there\r\n", "tab\\x09here\\x0d\\x0a"},
      {"del\x7f", "del\\x7f"},
      {"caf\xc3\xa9 \xe2\x95\x90", "caf\xc3\xa9 \xe2\x95\x90"},
  };
  for (const auto& c : cases) EXPECT_EQ(printable(c.text), c.shown) << c.shown;
}

}  // namespace
}  // namespace zk::testing
