// Started where it cannot draw (no terminal, output redirected, a terminal type the
// database does not know or that cannot place the cursor) the program says so in one line and ends
// with status 2, touching nothing. In a locale that is not UTF-8, or on terminals with 8 colours or
// none, it falls back and stays playable.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "description.hpp"
#include "game_session.hpp"
#include "terminal_found.hpp"

namespace zk::e2e {
namespace {

bool oneLine(const std::string& text) {
  return !text.empty() && text.back() == '\n' && std::count(text.begin(), text.end(), '\n') == 1;
}

bool dirEmpty(const std::filesystem::path& dir) { return std::filesystem::is_empty(dir); }

class Environment : public GameTest {
 protected:
  // Started so, the program ends with status 2 and one line on standard error, having
  // written nothing to the terminal and made no file.
  void expectRefused(const LaunchOptions& launch) {
    LaunchOptions capturing = launch;
    capturing.captureStderr = true;
    session_ = std::make_unique<Session>(capturing);
    EXPECT_EQ(session_->waitExit(), ExitStatus::exited(2));
    const std::string& err = session_->process().capturedStderr();
    EXPECT_TRUE(oneLine(err)) << err;
    EXPECT_EQ(session_->bytesReceived(), 0u) << session_->transcript();
    EXPECT_TRUE(dirEmpty(dir_));
  }
};

bool boxDrawing(const std::string& text) { return text >= "\u2500" && text <= "\u257f"; }

TEST_F(Environment, NoTerminalAtAll) {
  const DetachedResult result = runDetached(options());
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.status, ExitStatus::exited(2));
  EXPECT_TRUE(oneLine(result.err)) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_TRUE(dirEmpty(dir_));
}

// One of the two standard streams redirected, the other on the terminal.
class Redirected : public Environment, public ::testing::WithParamInterface<bool> {};

TEST_P(Redirected, StreamIsNotATerminal) {
  LaunchOptions launch = options();
  launch.stdinFromNull = GetParam();
  launch.captureStdout = !GetParam();
  expectRefused(launch);
  EXPECT_EQ(session_->process().capturedStdout(), "");
}

INSTANTIATE_TEST_SUITE_P(Streams, Redirected, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Input" : "Output"; });

// A terminal type the database does not know, and one that cannot place the cursor.
class UnusableTerminal : public Environment, public ::testing::WithParamInterface<const char*> {};

TEST_P(UnusableTerminal, SaysSoAndTouchesNothing) {
  LaunchOptions launch = options();
  launch.env["TERM"] = GetParam();
  expectRefused(launch);
  EXPECT_TRUE(settingsAsFound(*session_));
}

INSTANTIATE_TEST_SUITE_P(Types, UnusableTerminal,
                         ::testing::Values("zephyrkin-no-such-terminal", "dumb"),
                         [](const auto& info) {
                           return std::string(info.param).starts_with("dumb") ? "Dumb" : "Unknown";
                         });

// Box drawing comes from the terminal's line-drawing set and other glyphs as plain
// ASCII: not one byte beyond ASCII reaches a terminal that would show it as garbage.
TEST_F(Environment, NonUtf8LocaleDrawsInAsciiAndTheLineDrawingSet) {
  LaunchOptions launch = options();
  launch.env["LANG"] = "C";
  launch.env.erase("LC_ALL");
  Session& s = start(launch);
  ASSERT_TRUE(menuShown()) << dump();
  playFromMenu();
  ASSERT_TRUE(gameShown()) << dump();
  ASSERT_TRUE(s.waitFor([&] { return boxDrawing(console().glyph(13, 12).text); })) << dump();

  int food = 0;
  for (int row = 1; row <= 24; ++row) {
    for (int col = 1; col <= 30; ++col) {
      const std::string glyph = console().glyph(col, row).text;
      food += glyph.size() == 1 && glyph != " ";
    }
  }
  EXPECT_EQ(food, 1) << "the food is not shown as one ASCII character\n" << dump();

  s.press(TermKey::Up);
  EXPECT_TRUE(s.waitFor([&] {
    for (int row = 1; row < 12; ++row) {
      for (int col = 1; col <= 30; ++col) {
        if (boxDrawing(console().glyph(col, row).text)) {
          return true;
        }
      }
    }
    return false;
  })) << dump();
  s.press(TermKey::Escape);
  EXPECT_TRUE(s.waitFor([&] { return menuShown(); })) << dump();
  const std::string& out = s.transcript();
  EXPECT_TRUE(std::all_of(out.begin(), out.end(),
                          [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
}

// With 8 colours a bright foreground is its base colour in bold: yellow food is
// brown (terminal colour 3) in bold, white text light grey in bold.
TEST_F(Environment, EightColoursShowBrightAsBold) {
  LaunchOptions launch = options();
  launch.env["TERM"] = "xterm";
  start(launch);
  ASSERT_TRUE(menuShown()) << dump();
  const Cell title = console().glyph(32, 1);
  EXPECT_EQ(title.fg, kLightGrey);
  EXPECT_TRUE(title.bold);
  EXPECT_EQ(console().glyph(1, 1).bg, kBlue);
  EXPECT_EQ(console().glyph(32, 4).bg, kRed);
  playFromMenu();
  ASSERT_TRUE(gameShown()) << dump();
  ASSERT_TRUE(session_->waitFor([&] { return console().glyph(14, 12).text == "═"; })) << dump();
  EXPECT_EQ(console().glyph(14, 12).fg, 3);
  EXPECT_TRUE(console().glyph(14, 12).bold);
}

// A terminal that erases to its default colours rather than the colour set (screen,
// tmux, no bce): every blank is written, the black around the area included. The
// first frame is read once it is all there: the bottom margin's last cell is its last.
TEST_F(Environment, WithoutColourEraseEveryBlankIsWritten) {
  LaunchOptions launch = options(100, 31);
  launch.env["TERM"] = "screen-256color";
  Session& s = start(launch);
  ASSERT_TRUE(menuShown()) << dump();
  const auto painted = [&] {
    for (auto [col, row] : {std::pair{1, 1}, {30, 24}, {15, 12}}) {
      if (console().glyph(col, row).bg != kBlue) return false;
    }
    for (auto [col, row] : {std::pair{31, 1}, {36, 20}, {40, 25}}) {
      if (console().glyph(col, row).bg != kBlack) return false;
    }
    return s.screen().cell(0, 0).bg == kBlack && s.screen().cell(5, 15).bg == kBlack &&
           s.screen().cell(99, 30).bg == kBlack;
  };
  EXPECT_TRUE(s.waitFor(painted)) << dump();
  // The emulator erases in colour whatever the description says, so the bytes tell: the
  // clear in the default colours, then the first row's margin written out, and no
  // erase to the end of a line anywhere.
  const Description screen("screen-256color");
  const std::string clear = screen("smcup") + screen("civis") + screen("sgr0") + screen("clear");
  const std::string firstRow =
      screen("setaf", 231) + screen("setab", 16) + std::string(100, ' ') + screen("cup", 1, 0);
  EXPECT_EQ(s.transcript().substr(0, clear.size() + firstRow.size()), clear + firstRow);
  EXPECT_EQ(s.transcript().find(screen("el")), std::string::npos);
}

// With am and no xenl (ansi) writing the window's last cell would scroll it: the cell is
// written one column to its left and pushed into place by inserting the cell there, so
// it shows its own colours, not the terminal's default.
TEST_F(Environment, WithoutDeferredWrapTheLastCellIsPushedIntoPlace) {
  LaunchOptions launch = options();
  launch.env["TERM"] = "ansi";
  Session& s = start(launch);
  ASSERT_TRUE(menuShown()) << dump();
  // The frame's last cell, so awaited: the status line's text shows before it.
  EXPECT_TRUE(s.waitFor([&] {
    const Cell last = s.screen().cell(79, 24);
    return last.bg != kDefaultColour && last.bg == s.screen().cell(78, 24).bg;
  })) << dump();
  EXPECT_EQ(s.screen().rowText(0).substr(62, 17), "M A I N   M E N U") << dump();
}

// Without colour every cell on a background that is not black is in reverse video:
// the field shows its edges and the selected line stands out.
class Monochrome : public GameTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(Monochrome, ShowsTheFieldAndTheSelectionInReverse) {
  LaunchOptions launch = options();
  launch.env["TERM"] = GetParam();
  Session& s = start(launch);
  ASSERT_TRUE(s.waitFor([&] { return consoleText(32, 4, 9) == "Rock&Roll"; })) << dump();
  for (auto [col, row] : {std::pair{1, 1}, {30, 1}, {1, 24}, {30, 24}}) {
    EXPECT_TRUE(console().at(col, row).glyph.reverse) << col << "," << row;
    EXPECT_TRUE(console().at(col, row).continuation.reverse) << col << "," << row;
  }
  EXPECT_FALSE(console().glyph(31, 1).reverse);
  EXPECT_FALSE(console().glyph(1, 25).reverse);
  EXPECT_TRUE(console().glyph(32, 4).reverse);
  EXPECT_FALSE(console().glyph(32, 5).reverse);
  s.press(TermKey::Down);
  EXPECT_TRUE(s.waitFor([&] {
    return console().glyph(32, 5).reverse && !console().glyph(32, 4).reverse;
  })) << dump();
  // vt100 has no alternate screen: the farewell follows on the screen as it is.
  s.send(bytes::kEsc);
  EXPECT_EQ(s.waitExit(), ExitStatus::exited(0));
  EXPECT_TRUE(s.screen().penIsReset());
  EXPECT_EQ(s.screen().cursor().col, 0) << dump();
  EXPECT_NE(ordinaryScreenText(s.screen()).find("Last Score:   0 Pts."), std::string::npos)
      << dump();
}

INSTANTIATE_TEST_SUITE_P(Types, Monochrome, ::testing::Values("vt100", "xterm-mono"),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::erase(name, '-');
                           return name;
                         });

}  // namespace
}  // namespace zk::e2e
