// The encoder at each boundary between byte lengths.
#include "console/utf8.hpp"

#include <gtest/gtest.h>

#include <string>

namespace zk::testing {
namespace {

TEST(Utf8, EachLengthUpToItsLastCharacter) {
  // Most rows pair the last character of one length with the first of the next, such as 7FF in two
  // bytes and 800 in three.
  const struct {
    char32_t ch;
    std::string bytes;
  } cases[] = {
      {U'\0', std::string(1, '\0')},
      {U'\x7F', "\x7F"},
      {U'\x80', "\xC2\x80"},
      {U'\x7FF', "\xDF\xBF"},
      {U'\x800', "\xE0\xA0\x80"},
      {U'⌂', "\xE2\x8C\x82"},
      {U'\xFFFF', "\xEF\xBF\xBF"},
      {U'\x10000', "\xF0\x90\x80\x80"},
      {U'\x10FFFF', "\xF4\x8F\xBF\xBF"},
  };
  for (const auto& c : cases) {
    // Starting from x shows that the bytes are added behind what the string already holds.
    std::string out = "x";
    utf8::append(out, c.ch);
    EXPECT_EQ(out, "x" + c.bytes) << "U+" << std::hex << static_cast<unsigned>(c.ch);
  }
}

}  // namespace
}  // namespace zk::testing
