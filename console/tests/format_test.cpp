// Formatting: the specifiers and widths the game prints with, argument text kept
// apart from the format's own text, and mismatched arguments printing nothing.
#include "console/format.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace zk {
namespace {

template <class... Args>
std::string text(std::string_view fmt, const Args&... args) {
  const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
  std::string out;
  for (const Piece& piece : zk::format(fmt, list)) out.push_back(static_cast<char>(piece.byte));
  return out;
}

TEST(Format, IntegersAsPrintfWritesThem) {
  EXPECT_EQ(text("%d", 0), "0");
  EXPECT_EQ(text("%4d", 42), "  42");
  EXPECT_EQ(text("%3d", 1234), "1234");
  EXPECT_EQ(text(" %2d", 7), "  7");
  EXPECT_EQ(text("%5d", -42), "  -42");
  EXPECT_EQ(text("%-5d|", -42), "-42  |");
  EXPECT_EQ(text("%05d", -42), "-0042");
  EXPECT_EQ(text("%-05d|", 42), "42   |");
  EXPECT_EQ(text("%d", -9223372036854775807LL - 1), "-9223372036854775808");
  EXPECT_EQ(text("%d", static_cast<unsigned char>(200)), "200");
}

TEST(Format, TextCharactersAndPercent) {
  EXPECT_EQ(text("%-20s|", "Nobody"), "Nobody              |");
  EXPECT_EQ(text("%8s", "abc"), "     abc");
  EXPECT_EQ(text("%2s", "abcdef"), "abcdef");
  EXPECT_EQ(text("%s", std::string("str")), "str");
  EXPECT_EQ(text("%c%c", 'o', 2), "o\x02");
  EXPECT_EQ(text("100%%"), "100%");
}

TEST(Format, MissingOrMismatchedArgumentsPrintNothing) {
  EXPECT_EQ(text("a%db"), "ab");
  EXPECT_EQ(text("[%s]", 5), "[]");
  EXPECT_EQ(text("[%d]", "five"), "[]");
  EXPECT_EQ(text("[%c]", "x"), "[]");
  // A mismatch still uses up its argument, so the next specifier gets the next one.
  EXPECT_EQ(text("%d-%s", "x", "y"), "-y");
  EXPECT_EQ(text("%q%d", 3), "3");
  EXPECT_EQ(text("end%"), "end");
}

TEST(Format, OnlyTheFormatsOwnBytesAreLiteral) {
  const std::array<FormatArg, 1> args{FormatArg("\n\r")};
  const auto pieces = zk::format("\n%3s\r", args);
  ASSERT_EQ(pieces.size(), 5u);
  EXPECT_TRUE(pieces[0].literal);
  for (std::size_t i = 1; i < 4; ++i) EXPECT_FALSE(pieces[i].literal) << i;
  EXPECT_TRUE(pieces[4].literal);
  EXPECT_EQ(pieces[2].byte, '\n');
}

}  // namespace
}  // namespace zk
