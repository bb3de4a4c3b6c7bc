// Outside text printed on the terminal: control bytes shown, never sent.
#include "console/printable.hpp"

#include <gtest/gtest.h>

#include "locale_variables.hpp"

namespace zk::testing {
namespace {

TEST(Printable, ControlsAreShownAndTheRestKept) {
  const struct {
    std::string_view text;
    std::string_view utf8;   // shown where the locale is UTF-8
    std::string_view other;  // and where it is not
  } cases[] = {
      {"xterm-256color", "xterm-256color", "xterm-256color"},
      {"x\x1b[31mred", "x\\x1b[31mred", "x\\x1b[31mred"},
      {std::string_view("a\0b", 3), "a\\x00b", "a\\x00b"},
      {"tab\there\r\n", "tab\\x09here\\x0d\\x0a", "tab\\x09here\\x0d\\x0a"},
      {"del\x7f", "del\\x7f", "del\\x7f"},
      // The 8-bit CSI alone, and as U+009B.
      {"x\x9bKx", "x\\x9bKx", "x\\x9bKx"},
      {"x\xc2\x9bKx", "x\\xc2\\x9bKx", "x\xc2\\x9bKx"},
      // The ends of C1, and the first character after it.
      {"\xc2\x80|\xc2\x9f|\xc2\xa0", "\\xc2\\x80|\\xc2\\x9f|\xc2\xa0",
       "\xc2\\x80|\xc2\\x9f|\xc2\xa0"},
      // Characters whose later bytes are C1 bytes on their own.
      {"caf\xc3\xa9 \xe2\x95\x90 \xf0\x9f\x90\x8d", "caf\xc3\xa9 \xe2\x95\x90 \xf0\x9f\x90\x8d",
       "caf\xc3\xa9 \xe2\\x95\\x90 \xf0\\x9f\\x90\\x8d"},
      // Two-byte characters whose second byte is one (only C2 leads a C1 control).
      {"\xd0\x9f\xd1\x83\xd1\x81\xd0\xba \xc3\x80", "\xd0\x9f\xd1\x83\xd1\x81\xd0\xba \xc3\x80",
       "\xd0\\x9f\xd1\\x83\xd1\\x81\xd0\xba \xc3\\x80"},
      // Not UTF-8: overlong forms of CSI, a surrogate, a sequence cut short.
      {"\xc0\x9b|\xe0\x82\x9b", "\\xc0\\x9b|\\xe0\\x82\\x9b", "\xc0\\x9b|\xe0\\x82\\x9b"},
      {"\xed\xa0\x80|\xe2\x95", "\\xed\\xa0\\x80|\\xe2\\x95", "\xed\xa0\\x80|\xe2\\x95"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(printable(c.text, true), c.utf8) << c.utf8;
    EXPECT_EQ(printable(c.text, false), c.other) << c.other;
  }
}

// Without a choice, the environment's: M\xfcnchen is Latin-1's "München" and no UTF-8.
TEST(Printable, ByTheLocaleTheEnvironmentChooses) {
  const struct {
    const char* locale;
    std::string_view shown;
  } cases[] = {
      {"de_DE.ISO-8859-1", "M\xfcnchen"},
      {"de_DE.UTF-8", "M\\xfcnchen"},
  };
  for (const auto& c : cases) {
    const LocaleVariables env(nullptr, c.locale, "C");
    EXPECT_EQ(printable("M\xfcnchen"), c.shown) << c.locale;
  }
}

}  // namespace
}  // namespace zk::testing
