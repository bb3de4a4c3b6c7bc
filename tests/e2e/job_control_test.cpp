// Ctrl-Z and fg with a process between the shell and the game, as `make run` or
// `sh -c` put one there: the parent stops at once and the shell takes the terminal
// back while the game is still giving it back. Every screen comes back, again and
// again, and keys go on working. A signal ignored at the start stays ignored.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <string>
#include <thread>

#include "game_session.hpp"
#include "terminal_found.hpp"

namespace zk::e2e {
namespace {

constexpr int kRounds = 10;

class JobControl : public GameTest {
 protected:
  Session& startUnderAParent(const std::string& script = "") {
    LaunchOptions launch = options();
    launch.program = "/bin/sh";
    launch.args = {"-c", script + std::string(ZK_PROGRAM) + "; exit $?"};
    return start(launch);
  }

  // Ctrl-Z, then fg once the terminal is the shell's again; true when the screen
  // then shows what `back` asks for.
  bool suspendAndResume(
      const std::function<bool()>& back, const std::function<bool()>& away = [] { return true; }) {
    Session& s = *session_;
    s.send(bytes::kCtrlZ);
    if (!s.waitStopped()) {
      ADD_FAILURE() << "the parent did not stop";
      return false;
    }
    if (!s.waitFor([&] { return givenBack(s) && away(); })) {
      ADD_FAILURE() << "the terminal was not given back";
      return false;
    }
    s.resume();
    return s.waitFor(back);
  }
};

TEST_F(JobControl, TheMenuComesBackAndTakesKeysEveryTime) {
  Session& s = startUnderAParent();
  ASSERT_TRUE(menuShown()) << dump();
  const auto before = console().picture();
  for (int round = 1; round <= kRounds; ++round) {
    ASSERT_TRUE(suspendAndResume([&] {
      return s.screen().altScreen() && !s.screen().cursorVisible() && console().picture() == before;
    })) << "round "
        << round << "\n"
        << dump();
    s.press(TermKey::Down);
    ASSERT_TRUE(s.waitFor([&] { return selectedLine() == 2; })) << round << "\n" << dump();
    s.press(TermKey::Up);
    ASSERT_TRUE(s.waitFor([&] { return selectedLine() == 1; })) << round << "\n" << dump();
  }
  s.send(bytes::kEsc);
  EXPECT_EQ(s.waitExit(), ExitStatus::exited(0));
}

TEST_F(JobControl, TheNamePromptComesBackWithWhatWasTyped) {
  writeTable({});
  startUnderAParent();
  ASSERT_TRUE(menuShown()) << dump();
  playToNamePrompt();
  Session& s = *session_;
  std::string shown = "Enter Name:";
  for (int round = 1; round <= kRounds; ++round) {
    const auto promptShown = [&] {
      return s.screen().altScreen() && consoleText(1, 2, static_cast<int>(shown.size())) == shown;
    };
    ASSERT_TRUE(suspendAndResume(promptShown)) << "round " << round << "\n" << dump();
    // A key typed just before Ctrl-Z is dropped by the terminal itself, so each is
    // seen to arrive before the next Ctrl-Z.
    shown.push_back(static_cast<char>('A' + round - 1));
    s.send(shown.substr(shown.size() - 1));
    ASSERT_TRUE(s.waitFor(promptShown)) << "round " << round << "\n" << dump();
  }
  s.send(bytes::kEnter);
  EXPECT_TRUE(s.waitFor([&] { return menuShown() && consoleText(1, 2, 22) == shown + " "; }))
      << dump();
}

TEST_F(JobControl, TheImitationPromptIsWrittenAgain) {
  Session& s = startUnderAParent();
  ASSERT_TRUE(menuShown()) << dump();
  playFromMenu();
  ASSERT_TRUE(gameShown()) << dump();
  s.send(bytes::kTab);
  ASSERT_TRUE(s.waitFor([&] { return s.screen().rowText(1).starts_with("I:\\>"); })) << dump();
  for (int round = 1; round <= kRounds; ++round) {
    ASSERT_TRUE(suspendAndResume(
        [&] {
          return s.screen().rowText(1).starts_with("I:\\>") &&
                 s.screen().text().find("Stopped") == std::string::npos &&
                 s.screen().cursor() == Position{4, 1} && s.screen().cursorVisible();
        },
        [&] { return s.screen().text().find("Stopped") != std::string::npos; }))
        << "round " << round << "\n"
        << dump();
  }
  s.send("q");
  EXPECT_EQ(s.waitExit(), ExitStatus::exited(77));
}

// As after bg: continued without the terminal, the game leaves it to the shell, and a
// signal sent then (kill %1) ends it; fg brings it back.
TEST_F(JobControl, ContinuedInTheBackgroundItWaitsForTheForeground) {
  for (const bool killed : {true, false}) {
    SCOPED_TRACE(killed ? "killed" : "brought back");
    Session& s = start();
    ASSERT_TRUE(menuShown()) << dump();
    s.send(bytes::kCtrlZ);
    ASSERT_TRUE(s.waitStopped()) << dump();
    s.signal(SIGCONT);
    ASSERT_TRUE(s.waitFor([&] { return !s.process().stopped(); })) << dump();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    s.pump();
    EXPECT_FALSE(s.process().stopped()) << "stopped in the background";
    EXPECT_TRUE(givenBack(s)) << dump();
    if (killed) {
      s.signal(SIGTERM);
      EXPECT_EQ(s.waitExit(), ExitStatus::killedBy(SIGTERM)) << dump();
      expectTerminalAsFound(s);
    } else {
      s.resume();
      EXPECT_TRUE(s.waitFor([&] { return s.screen().altScreen() && menuShown(); })) << dump();
      s.send(bytes::kEsc);
      EXPECT_EQ(s.waitExit(), ExitStatus::exited(0));
    }
  }
}

// As under nohup: a hangup ignored when the game starts does not end it.
TEST_F(JobControl, AHangupIgnoredAtTheStartStaysIgnored) {
  LaunchOptions launch = options();
  launch.program = "/bin/sh";
  launch.args = {"-c", std::string("trap '' HUP; exec ") + ZK_PROGRAM};
  Session& s = start(launch);
  ASSERT_TRUE(menuShown()) << dump();
  s.signal(SIGHUP);
  s.press(TermKey::Down);
  EXPECT_TRUE(s.waitFor([&] { return selectedLine() == 2; })) << dump();
  s.send(bytes::kEsc);
  EXPECT_EQ(s.waitExit(), ExitStatus::exited(0));
}

}  // namespace
}  // namespace zk::e2e
