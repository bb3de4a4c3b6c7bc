// Keys as a real terminal sends them, decoded into the game's codes: cursor keys in
// both cursor-key modes, F1, and sequences the game has no use for, which must not
// leak their bytes (a leaked ESC would end the menu) nor hold back the keys after
// them; a paste at the name prompt gives a name and nothing more.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "game_session.hpp"

namespace zk::e2e {
namespace {

using Keys = GameTest;

TEST_F(Keys, CursorKeysMoveTheSelectionAndChangeTheValues) {
  Session& s = start();
  ASSERT_TRUE(menuShown()) << dump();
  s.press(TermKey::Down);
  EXPECT_TRUE(s.waitFor([&] { return selectedLine() == 2; })) << dump();
  s.press(TermKey::Right);
  EXPECT_TRUE(s.waitFor([&] { return consoleText(38, 5, 3) == " 11"; })) << dump();
  s.press(TermKey::Down);
  s.press(TermKey::Left);
  EXPECT_TRUE(s.waitFor([&] { return selectedLine() == 3 && consoleText(38, 6, 3) == "100"; }))
      << dump();
  s.press(TermKey::Up);
  s.press(TermKey::Up);
  EXPECT_TRUE(s.waitFor([&] { return selectedLine() == 1; })) << dump();
  EXPECT_EQ(consoleText(38, 5, 3), " 11");
}

// Whichever cursor-key mode the terminal is in, an arrow is an arrow.
TEST_F(Keys, ArrowsInNormalAndApplicationModeAreTheSame) {
  Session& s = start();
  ASSERT_TRUE(menuShown()) << dump();
  const std::pair<std::string_view, int> steps[] = {
      {bytes::kDown, 2}, {bytes::kDownApp, 3}, {bytes::kUpApp, 2}, {bytes::kUp, 1}};
  for (const auto& step : steps) {
    s.send(step.first);
    EXPECT_TRUE(s.waitFor([&] { return selectedLine() == step.second; })) << step.second << "\n"
                                                                          << dump();
  }
}

TEST_F(Keys, F1OpensTheHelpAndAnyKeyReturnsToTheMenu) {
  Session& s = start();
  ASSERT_TRUE(menuShown()) << dump();
  s.send(bytes::kF1);
  ASSERT_TRUE(s.waitFor([&] { return consoleText(1, 8, 30) == "Your objective is to lead the "; }))
      << dump();
  s.send(bytes::kSpace);
  EXPECT_TRUE(s.waitFor([&] {
    return menuShown() && consoleText(1, 8, 30) == std::string(30, ' ');
  })) << dump();
  EXPECT_EQ(console().glyph(1, 8).bg, kBlue);
}

// With output flow control on, Ctrl-S would freeze the screen until Ctrl-Q.
TEST_F(Keys, CtrlSDoesNotStopTheOutput) {
  Session& s = start();
  ASSERT_TRUE(menuShown()) << dump();
  s.send("\x13");
  s.press(TermKey::Down);
  EXPECT_TRUE(s.waitFor([&] { return selectedLine() == 2; })) << dump();
}

// Another program reading the same terminal takes some keys first: the game's read
// then finds nothing and returns, and the game goes on instead of waiting for a key.
TEST_F(Keys, KeysTakenByAnotherReaderNeverHoldTheGame) {
  using namespace std::chrono_literals;
  LaunchOptions launch = options();
  launch.program = "/bin/sh";
  launch.args = {"-c",
                 "(while [ ! -e go ]; do sleep 0.05; done; exec cat </dev/tty >/dev/null) & exec " +
                     std::string(ZK_PROGRAM)};
  Session& s = start(launch);
  ASSERT_TRUE(menuShown()) << dump();
  turnWallsOff();
  playFromMenu();
  ASSERT_TRUE(gameShown()) << dump();
  std::ofstream(dir_ / "go").put('\n');
  std::this_thread::sleep_for(300ms);  // for the other reader to wait in its read
  for (int key = 1; key <= 10; ++key) {
    const auto head = headColumn();
    s.send("x");
    ASSERT_TRUE(s.waitFor([&] { return headColumn() && headColumn() != head; }))
        << "the game stood still after key " << key << "\n"
        << dump();
  }
}

TEST_F(Keys, SequencesWithoutAMeaningLeaveNoStrayCodes) {
  Session& s = start();
  ASSERT_TRUE(menuShown()) << dump();
  for (TermKey key : {TermKey::F5, TermKey::F10, TermKey::Home, TermKey::End, TermKey::PageUp,
                      TermKey::PageDown, TermKey::Insert, TermKey::Delete}) {
    s.press(key);
  }
  s.send("\x1b[1;5C\x1b[1;2A");
  // Keys are handled in order: once Down has acted, everything before it has too.
  s.press(TermKey::Down);
  EXPECT_TRUE(s.waitFor([&] { return selectedLine() == 2; })) << dump();
  EXPECT_FALSE(s.process().exitStatus().has_value());
  EXPECT_EQ(consoleText(38, 5, 3), " 10");
  EXPECT_EQ(consoleText(38, 6, 3), " no");
  EXPECT_EQ(consoleText(38, 7, 3), " on");
}

// ESC P opens nothing: the arrow right after Alt+Shift+P turns the snake in the next
// frame or the one after, while the head has moved a cell or two at most.
TEST_F(Keys, AltShiftPHoldsBackNoArrow) {
  Session& s = start();
  ASSERT_TRUE(menuShown()) << dump();
  turnWallsOff();
  playFromMenu();
  ASSERT_TRUE(s.waitFor([&] { return headColumn().has_value(); })) << dump();
  const int head = headColumn().value_or(0);
  s.send("\x1bP");
  s.send(bytes::kUp);
  int turnedAt = 0;
  ASSERT_TRUE(s.waitFor([&] {
    for (int col = 1; col <= 30 && turnedAt == 0; ++col) {
      if (console().glyph(col, 11).text == "║") {
        turnedAt = col;
      }
    }
    return turnedAt > 0;
  })) << dump();
  EXPECT_LE(head - turnedAt, 2) << dump();
}

// The name is the paste's first word cut to 19; the rest of it (P is the second code
// of Down) is dropped, so the menu comes back as the game left it.
TEST_F(Keys, APasteAtTheNamePromptGivesItsFirstWordAndNothingMore) {
  writeTable({});
  Session& s = start();
  ASSERT_TRUE(menuShown()) << dump();
  playToNamePrompt();
  std::string paste = std::string(30, 'Z') + " ";
  paste += std::string(2000 - paste.size() - 1, 'P') + "\r";
  s.send(paste);
  ASSERT_TRUE(s.waitFor([&] { return menuShown(); })) << dump();
  const std::string name(19, 'Z');
  EXPECT_EQ(consoleText(1, 2, 31), "Enter Name:" + name + " ") << dump();
  EXPECT_EQ(tableOnDisk(), tableBytes({{1, name}}));
  // Keys act in order: once these two have, so has anything left of the paste.
  s.press(TermKey::Down);
  s.press(TermKey::Right);
  EXPECT_TRUE(s.waitFor([&] { return selectedLine() == 2 && consoleText(38, 5, 3) == "  2"; }))
      << dump();
  EXPECT_EQ(consoleText(38, 7, 3), "off");
  EXPECT_FALSE(s.process().exitStatus().has_value());
}

}  // namespace
}  // namespace zk::e2e
