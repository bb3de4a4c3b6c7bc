// The canvas and the pen as the exact bytes they send, on a description of the test's
// own: each string a short token ({J} clears, {f11} sets foreground 11), the base
// description a 16-colour terminal with bce, am and xenl, and each row of the table
// changing it in one way. A row: the description, what is drawn, the bytes expected.
#include "console/terminal/terminal_canvas.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/terminal/terminal_pen.hpp"
#include "console/terminal/terminal_state.hpp"
#include "console/terminal/terminal_terminfo.hpp"

namespace zk::term {
namespace {

// Palette numbers.
constexpr std::uint8_t kBlue = 1;
constexpr std::uint8_t kRed = 4;
constexpr std::uint8_t kLightGrey = 7;
constexpr std::uint8_t kYellow = 14;
constexpr std::uint8_t kWhite = 15;
// Code page 437's double horizontal line.
constexpr char kDoubleLine = '\xCD';

constexpr int kColumns = 12;
constexpr int kRows = 2;

Capabilities base() {
  Capabilities caps;
  caps.cursorAddress = "{%i%p1%d;%p2%dH}";
  caps.cursorRight = "{%p1%dC}";
  caps.cursorDown = "{%p1%dB}";
  caps.enterAltScreen = "{ti}";
  caps.exitAltScreen = "{te}";
  caps.hideCursor = "{vi}";
  caps.showCursor = "{ve}";
  caps.resetAttributes = "{0}";
  caps.bold = "{1}";
  caps.reverse = "{7}";
  caps.foreground = "{f%p1%d}";
  caps.background = "{b%p1%d}";
  caps.colours = 16;
  caps.enableLineDrawing = "{ea}";
  caps.enterLineDrawing = "{as}";
  caps.exitLineDrawing = "{ae}";
  caps.lineDrawing['q'] = 'q';
  caps.clearScreen = "{J}";
  caps.clearToLineEnd = "{K}";
  caps.erasesInColour = true;
  caps.autoMargin = true;
  caps.wrapDeferred = true;
  return caps;
}

// A canvas over the description installed, drawing into `out`.
struct Drawing {
  explicit Drawing(bool utf8) : canvas(utf8, out, state) {}

  std::vector<Shown> text(std::string_view glyphs, std::uint8_t fg, std::uint8_t bg) const {
    std::vector<Shown> cells;
    for (const char ch : glyphs) {
      const auto glyph = static_cast<std::uint8_t>(ch);
      cells.push_back({glyph, penFor(depth, fg, bg, blankGlyph(glyph))});
    }
    return cells;
  }
  std::vector<Shown> blanks(int count, std::uint8_t fg, std::uint8_t bg) const {
    return text(std::string(static_cast<std::size_t>(count), ' '), fg, bg);
  }
  Pen blank(std::uint8_t fg, std::uint8_t bg) const { return penFor(depth, fg, bg, true); }

  TerminalState state;
  std::string out;
  TerminalCanvas canvas;
  ColourDepth depth = depthOf(capabilities(), false);
};

// The window cleared white on blue, then "Hi" in yellow and "!" in light grey, the
// rest blank.
void paint(Drawing& d) {
  d.canvas.clear(d.blank(kWhite, kBlue));
  std::vector<Shown> row = d.text("Hi", kYellow, kBlue);
  for (const Shown& cell : d.text("!", kLightGrey, kBlue)) row.push_back(cell);
  for (const Shown& cell : d.blanks(kColumns - 3, kWhite, kBlue)) row.push_back(cell);
  d.canvas.draw(0, 0, row);
  d.canvas.draw(0, 1, d.blanks(kColumns, kWhite, kBlue));
}

void firstFrame(Drawing& d) {
  d.canvas.enter();
  d.canvas.reset(kColumns, kRows);
  paint(d);
}

// After the first frame, only what the step sends.
std::function<void(Drawing&)> then(std::function<void(Drawing&)> step) {
  return [step = std::move(step)](Drawing& d) {
    firstFrame(d);
    d.out.clear();
    step(d);
  };
}

const auto changedCell = then([](Drawing& d) { d.canvas.draw(1, 0, d.text("o", kYellow, kBlue)); });
const auto bottomRightCell =
    then([](Drawing& d) { d.canvas.draw(kColumns - 1, 1, d.text("z", kYellow, kBlue)); });
// Cleared light grey on red, and the second row drawn so.
const auto clearAgain = then([](Drawing& d) {
  d.canvas.clear(d.blank(kLightGrey, kRed));
  d.canvas.draw(0, 1, d.blanks(kColumns, kLightGrey, kRed));
});
// A row of text made blank again: erased where the erase is trusted.
const auto blankedRow = then([](Drawing& d) {
  d.canvas.draw(0, 0, d.text("Hello, world", kYellow, kBlue));
  d.out.clear();
  d.canvas.draw(0, 0, d.blanks(kColumns, kWhite, kBlue));
});
// Right across blanks in another pen, down, back, and right over "!" in the pen set.
const auto moves = then([](Drawing& d) {
  d.canvas.moveTo(5, 0);
  d.canvas.moveTo(5, 1);
  d.canvas.moveTo(2, 0);
  d.canvas.moveTo(3, 0);
});
// Ctrl-Z and fg: the screen left for the shell, taken again and repainted.
const auto returnAfterStop = then([](Drawing& d) {
  d.canvas.leave();
  d.out += '|';
  d.canvas.enter();
  paint(d);
});
// In the line-drawing set: "══" then back to ASCII; then left with the set on.
const auto lineDrawing = [](Drawing& d) {
  firstFrame(d);
  d.out.clear();
  d.canvas.draw(0, 0, d.text({&kDoubleLine, 1}, kYellow, kBlue));
  d.canvas.draw(1, 0, d.text("=", kYellow, kBlue));
  d.canvas.draw(2, 0, d.text({&kDoubleLine, 1}, kYellow, kBlue));
  d.out += '|';
  d.canvas.leave();
};

struct Row {
  const char* name;
  std::function<void(Capabilities&)> description;
  std::function<void(Drawing&)> drawn;
  std::string expected;
  bool utf8 = true;
};

const auto asBase = [](Capabilities&) {};
const auto noBce = [](Capabilities& caps) { caps.erasesInColour = false; };
const auto noXenl = [](Capabilities& caps) { caps.wrapDeferred = false; };
const auto noXenlInserting = [](Capabilities& caps) {
  caps.wrapDeferred = false;
  caps.insertCharacters = "{%p1%d@}";
};
const auto noXenlInsertMode = [](Capabilities& caps) {
  caps.wrapDeferred = false;
  caps.enterInsert = "{im}";
  caps.exitInsert = "{ei}";
};
const auto noAm = [](Capabilities& caps) {
  caps.autoMargin = false;
  caps.wrapDeferred = false;
};
const auto colours256 = [](Capabilities& caps) { caps.colours = 256; };
// As the direct-colour descriptions: the value's three bytes as decimal components,
// but values below 256 as indexed colours (the PC's blue, 0x0000AA, among them).
const auto directColour = [](Capabilities& caps) {
  caps.colours = 1 << 24;
  caps.directColour = true;
  caps.foreground =
      "%?%p1%{256}%<%t{f%p1%d}%e{f%p1%{65536}%/%d:%p1%{256}%/%{255}%&%d:%p1%{255}%&%d}%;";
  caps.background =
      "%?%p1%{256}%<%t{b%p1%d}%e{b%p1%{65536}%/%d:%p1%{256}%/%{255}%&%d:%p1%{255}%&%d}%;";
};
const auto eightColours = [](Capabilities& caps) { caps.colours = 8; };
const auto noColours = [](Capabilities& caps) { caps.colours = 0; };
const auto noAltScreen = [](Capabilities& caps) {
  caps.enterAltScreen = nullptr;
  caps.exitAltScreen = nullptr;
};
const auto resetLeavesLineDrawing = [](Capabilities& caps) { caps.resetAttributes = "{ae}{0}"; };

const std::string kFirstFrame = "{ti}{vi}{0}{f15}{b4}{J}{f11}Hi{f7}!";

const Row kRowsOfTable[] = {
    {"FirstFrame", asBase, firstFrame, kFirstFrame},
    // Without bce the erase gives default blanks: every blank is written.
    {"FirstFrameNoBce", noBce, firstFrame, kFirstFrame + "{f15}         {2;1H}            "},
    // The PC's colours from the 256-colour table's fixed part, or as RGB values.
    {"FirstFrame256Colours", colours256, firstFrame, "{ti}{vi}{0}{f231}{b19}{J}{f227}Hi{f248}!"},
    {"FirstFrameDirectColour", directColour, firstFrame,
     "{ti}{vi}{0}{f255:255:255}{b0:0:170}{J}{f255:255:85}Hi{f170:170:170}!"},
    {"FirstFrameEightColours", eightColours, firstFrame,
     "{ti}{vi}{0}{f7}{b4}{J}{1}{f3}Hi{0}{f7}{b4}!"},
    {"FirstFrameNoColours", noColours, firstFrame,
     "{ti}{vi}{0}{7}{J}Hi!         {2;1H}            "},
    // After a reset the line-drawing set is not known to be off, unless the reset leaves it.
    {"FirstFrameNotUtf8", asBase, firstFrame, "{ti}{ea}{vi}{0}{f15}{b4}{J}{f11}{ae}Hi{f7}!", false},
    {"FirstFrameNotUtf8ResetLeavesLineDrawing", resetLeavesLineDrawing, firstFrame,
     "{ti}{ea}{vi}{ae}{0}{f15}{b4}{J}{f11}Hi{f7}!", false},
    {"ChangedCell", asBase, changedCell, "{1;2H}{f11}o"},
    {"BottomRightCell", asBase, bottomRightCell, "{2;12H}{f11}z"},
    {"BottomRightCellNoAm", noAm, bottomRightCell, "{2;12H}{f11}z"},
    // Written, the cell would scroll the window: it is written one column to the left
    // and pushed into place by inserting the cell that was there; without a way to
    // insert it is left as it was.
    {"BottomRightCellNoXenl", noXenl, bottomRightCell, ""},
    {"BottomRightCellNoXenlInserting", noXenlInserting, bottomRightCell,
     "{2;11H}{f11}z{2;11H}{1@}{f15} "},
    {"BottomRightCellNoXenlInsertMode", noXenlInsertMode, bottomRightCell,
     "{2;11H}{f11}z{2;11H}{im}{f15} {ei}"},
    {"Clear", asBase, clearAgain, "{b1}{J}"},
    {"ClearNoBce", noBce, clearAgain, "{f7}{b1}{J}{1B}            "},
    {"BlankedRow", asBase, blankedRow, "{1;1H}{f15}{K}"},
    {"BlankedRowNoBce", noBce, blankedRow, "{1;1H}{f15}            "},
    {"Moves", asBase, moves, "{2C}{1B}{1;3H}!"},
    // The pen, the cursor and the line-drawing set are not known after the shell.
    {"ReturnAfterStop", asBase, returnAfterStop, "{ae}{0}{te}{ve}|" + kFirstFrame},
    {"ReturnAfterStopEightColours", eightColours, returnAfterStop,
     "{ae}{0}{te}{ve}|{ti}{vi}{0}{f7}{b4}{J}{1}{f3}Hi{0}{f7}{b4}!"},
    // Without an alternate screen the shell goes on from the bottom row, cleared.
    {"ReturnAfterStopNoAltScreen", noAltScreen, returnAfterStop,
     "{ae}{0}{2;1H}{K}{ve}|{vi}{0}{f15}{b4}{J}{f11}Hi{f7}!"},
    // Left with the set on, before the reset, whatever the reset does.
    {"LineDrawing", asBase, lineDrawing, "{1;1H}{f11}{as}q{ae}={as}q|{ae}{0}{te}{ve}", false},
    {"LineDrawingResetLeavesIt", resetLeavesLineDrawing, lineDrawing,
     "{1;1H}{f11}{as}q{ae}={as}q|{ae}{ae}{0}{te}{ve}", false},
};

std::ostream& operator<<(std::ostream& out, const Row& row) { return out << row.name; }

class CanvasBytes : public ::testing::TestWithParam<Row> {};

TEST_P(CanvasBytes, AreExactly) {
  const Row& row = GetParam();
  Capabilities caps = base();
  row.description(caps);
  useCapabilities(caps);
  Drawing d(row.utf8);
  row.drawn(d);
  EXPECT_EQ(d.out, row.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, CanvasBytes, ::testing::ValuesIn(kRowsOfTable),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zk::term
