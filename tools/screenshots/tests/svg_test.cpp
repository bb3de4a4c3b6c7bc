// The SVG renderer on screens written straight into the emulator: merged backgrounds,
// colours and escaping of text, line glyphs as joined strokes, and unknown colours.
#include "svg.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace zk::shots {
namespace {

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++n;
  }
  return n;
}

// The piece stands somewhere in the SVG; the whole SVG is shown when it does not.
::testing::AssertionResult holds(const std::string& svg, const std::string& piece) {
  if (svg.find(piece) != std::string::npos) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "no " << piece << " in\n" << svg;
}

TEST(Svg, BackgroundRunsMergeAlongRowsAndDownColumns) {
  e2e::Emulator screen(10, 3, true);
  screen.feed("\x1b[1;3H\x1b[44m    \x1b[2;3H    \x1b[0m");
  const std::string svg = renderSvg(screen);
  EXPECT_EQ(count(svg, "<rect"), 4) << svg;
  for (const char* rect : {
           R"(<rect x="0" y="0" width="24" height="48" fill="#000000"/>)",
           R"(<rect x="24" y="0" width="48" height="48" fill="#0000af"/>)",
           R"(<rect x="72" y="0" width="48" height="48" fill="#000000"/>)",
           R"(<rect x="0" y="48" width="120" height="24" fill="#000000"/>)",
       }) {
    EXPECT_TRUE(holds(svg, rect));
  }
}

TEST(Svg, TextAtEachCellsPositionEscapedAndInItsColours) {
  e2e::Emulator screen(12, 2, true);
  screen.feed("a<b & c>\r\n\x1b[31mR\x1b[0;7mV\x1b[0m");
  const std::string svg = renderSvg(screen);
  EXPECT_TRUE(holds(svg,
                    "<g fill=\"#a8a8a8\">\n"
                    R"(<text x="0" y="18">a</text>)"
                    "\n"
                    R"(<text x="12" y="18">&lt;</text>)"
                    "\n"
                    R"(<text x="24" y="18">b</text>)"
                    "\n"
                    R"(<text x="48" y="18">&amp;</text>)"
                    "\n"
                    R"(<text x="72" y="18">c</text>)"
                    "\n"
                    R"(<text x="84" y="18">&gt;</text>)"
                    "\n</g>"));
  EXPECT_TRUE(holds(svg, "<g fill=\"#af0000\">\n<text x=\"0\" y=\"42\">R</text>\n</g>"));
  // Reverse video: the letter in the background colour on a rectangle of the foreground's.
  EXPECT_TRUE(holds(svg, "<g fill=\"#000000\">\n<text x=\"12\" y=\"42\">V</text>\n</g>"));
  EXPECT_TRUE(holds(svg, R"(<rect x="12" y="24" width="12" height="24" fill="#a8a8a8"/>)"));
}

TEST(Svg, LineGlyphsAreStrokesThatMeetOnCellEdges) {
  e2e::Emulator screen(2, 2, true);
  screen.feed("\x1b[93m═╗\r\n \x1b[2;2H║");
  const std::string svg = renderSvg(screen);
  EXPECT_EQ(svg.find("<text"), std::string::npos) << svg;
  // Both strokes of ═ reach x=12 at the heights where ╗'s strokes start, and ╗'s run
  // down to y=24 at the columns where ║'s start.
  EXPECT_TRUE(holds(
      svg, R"(<path d="M0 9H12M0 15H12M12 15H15V24M12 9H21V24M15 24V48M21 24V48" fill="none" )"
           R"(stroke="#ffff5f")"));
}

TEST(Svg, ColoursOutsideTheSixteenAreRefused) {
  for (const char* pen : {"\x1b[38;5;100mx", "\x1b[48;5;17m ", "\x1b[38;2;1;2;3mx"}) {
    e2e::Emulator screen(4, 1, true);
    screen.feed(pen);
    EXPECT_THROW(renderSvg(screen), std::runtime_error) << pen + 2;
  }
}

}  // namespace
}  // namespace zk::shots
