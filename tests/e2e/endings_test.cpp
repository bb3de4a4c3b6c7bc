// Every way the program ends leaves the terminal as it found it: the same termios
// settings, the ordinary screen, the cursor visible, no attribute left set, output
// ended by a newline; and the status says how it ended (a signal ends it by that
// signal). A vanished terminal must end the program rather than leave it spinning.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "game_session.hpp"
#include "sgr.hpp"
#include "terminal_found.hpp"

namespace zk::e2e {
namespace {

using namespace std::chrono_literals;

// NOLINTNEXTLINE(clang-analyzer-optin.performance.Padding): fields in the order rows read
struct Ending {
  const char* name;
  bool inGame;
  std::function<void(Session&)> act;
  ExitStatus status;
  const char* shown;  // on the ordinary screen afterwards; empty: nothing required
  // A fault's rescue, in a handler, cannot know where the line stands: what the
  // imitation prompt wrote is left as it is, the shell going on after it.
  bool lineEnded = true;
};

const Ending kEndings[] = {
    {"EscInTheMenu", false, [](Session& s) { s.send(bytes::kEsc); }, ExitStatus::exited(0),
     "Thank you for playing Zephyrkin\nLast Score:   0 Pts."},
    {"ExitLine", false, [](Session& s) { chooseMenuLine(s, 7); }, ExitStatus::exited(0),
     "Thank you for playing Zephyrkin\nLast Score:   0 Pts."},
    {"TabInAGame", true,
     [](Session& s) {
       s.send(bytes::kTab);
       s.waitForText("I:\\>");
       s.send("q");
     },
     ExitStatus::exited(77), "I:\\>q"},
    {"CtrlCInTheMenu", false, [](Session& s) { s.send(bytes::kCtrlC); },
     ExitStatus::killedBy(SIGINT), ""},
    {"CtrlCInAGame", true, [](Session& s) { s.send(bytes::kCtrlC); }, ExitStatus::killedBy(SIGINT),
     ""},
    {"CtrlCWhileTheWindowIsTooSmall", true,
     [](Session& s) {
       s.resize(30, 12);
       EXPECT_TRUE(s.waitFor([&] {
         const std::string text = s.screen().text();
         return text.find("30x12") != std::string::npos && text.find("Ctrl-C") != std::string::npos;
       }));
       s.send(bytes::kCtrlC);
     },
     ExitStatus::killedBy(SIGINT), ""},
    {"CtrlBackslashInAGame", true, [](Session& s) { s.send(bytes::kCtrlBackslash); },
     ExitStatus::killedBy(SIGQUIT), ""},
    {"SigtermInAGame", true, [](Session& s) { s.signal(SIGTERM); }, ExitStatus::killedBy(SIGTERM),
     ""},
    {"SigtermInTheHelp", false,
     [](Session& s) {
       s.press(TermKey::F1);
       EXPECT_TRUE(s.waitFor([&] { return s.console().text(1, 25, 20) == "Help - Press any key"; }))
           << "the help never showed";
       s.signal(SIGTERM);
     },
     ExitStatus::killedBy(SIGTERM), ""},
    {"SighupInTheMenu", false, [](Session& s) { s.signal(SIGHUP); }, ExitStatus::killedBy(SIGHUP),
     ""},
    // Any other signal that ends a program, the faults among them, which are dealt
    // with in the handler itself.
    {"Sigusr1InAGame", true, [](Session& s) { s.signal(SIGUSR1); }, ExitStatus::killedBy(SIGUSR1),
     ""},
    {"SigpipeInTheMenu", false, [](Session& s) { s.signal(SIGPIPE); },
     ExitStatus::killedBy(SIGPIPE), ""},
    {"SigalrmInTheMenu", false, [](Session& s) { s.signal(SIGALRM); },
     ExitStatus::killedBy(SIGALRM), ""},
    {"SigsegvInAGame", true, [](Session& s) { s.signal(SIGSEGV); }, ExitStatus::killedBy(SIGSEGV),
     ""},
    {"SigabrtInTheMenu", false, [](Session& s) { s.signal(SIGABRT); },
     ExitStatus::killedBy(SIGABRT), ""},
    // On the ordinary screen the rescue leaves the screen and the cursor where they
    // are: no leaving the alternate screen, which would put the cursor at the top.
    {"SigsegvAtTheImitationPrompt", true,
     [](Session& s) {
       s.send(bytes::kTab);
       s.waitForText("I:\\>");
       s.signal(SIGSEGV);
     },
     ExitStatus::killedBy(SIGSEGV), "I:\\>", false},
    {"SigtermAtTheImitationPrompt", true,
     [](Session& s) {
       s.send(bytes::kTab);
       s.waitForText("I:\\>");
       s.signal(SIGTERM);
     },
     ExitStatus::killedBy(SIGTERM), "I:\\>"},
    {"HighscoreWithoutATable", false,
     [](Session& s) {
       chooseMenuLine(s, 5);
       EXPECT_TRUE(s.waitFor([&] {
         return s.console().text(1, 1, 23) == "Schwerer Ausnahmefehler";
       })) << "the fresh table's screen never showed";
       s.send("q");
     },
     ExitStatus::exited(1), ""},
};

// What the ordinary screen shows (the farewell, the imitation prompt) is in the
// terminal's own colours: no background is set there, and no cell is left painted.
void expectShellColours(const Session& s) {
  const std::string& out = s.transcript();
  const std::size_t left = out.find("\x1b[?1049l");
  ASSERT_NE(left, std::string::npos);
  for (const ColourSet& set : coloursSet(std::string_view(out).substr(left))) {
    EXPECT_FALSE(set.background) << "background " << set.value;
  }
  for (int row = 0; row < s.screen().rows(); ++row) {
    for (int col = 0; col < s.screen().cols(); ++col) {
      ASSERT_EQ(s.screen().cell(col, row).bg, kDefaultColour) << col << "," << row;
    }
  }
}

class Endings : public GameTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(Endings, RestoreTheTerminal) {
  const Ending& ending = GetParam();
  Session& s = start();
  ASSERT_TRUE(menuShown()) << dump();
  if (ending.inGame) {
    playFromMenu();
    ASSERT_TRUE(gameShown()) << dump();
  }
  ending.act(s);
  const auto status = s.waitExit();
  ASSERT_TRUE(status.has_value()) << dump();
  EXPECT_EQ(*status, ending.status);

  expectTerminalAsFound(s, ending.lineEnded);
  const std::string shown = ordinaryScreenText(s.screen());
  EXPECT_NE(shown.find(ending.shown), std::string::npos) << dump();
  if (*ending.shown == '\0') return;
  expectShellColours(s);
  // The shell's prompt comes after what was shown, never over it or above it.
  s.othersWrite("$ ");
  const std::string then = ordinaryScreenText(s.screen());
  const std::size_t at = then.find(ending.shown);
  EXPECT_TRUE(at != std::string::npos && then.find('$', at) != std::string::npos)
      << "the shell's prompt is not after what was shown\n"
      << dump();
}

INSTANTIATE_TEST_SUITE_P(Ways, Endings, ::testing::ValuesIn(kEndings),
                         [](const auto& info) { return std::string(info.param.name); });

// Where the reset does not leave the line-drawing set (pcvt25-color: smacs \E(0, sgr0
// \E[m), every ending of a game leaves it, the rescue's included: what the shell writes
// next reads as itself, not as line-drawing glyphs. The snake turned down is drawn
// after the cell its tail left, so every frame ends in the set.
class EndingsInTheLineDrawingSet : public Endings {};

TEST_P(EndingsInTheLineDrawingSet, LeaveIt) {
  const Ending& ending = GetParam();
  LaunchOptions launch = options();
  launch.env["TERM"] = "pcvt25-color";
  launch.env["LANG"] = "C";
  launch.env.erase("LC_ALL");
  Session& s = start(launch);
  ASSERT_TRUE(menuShown()) << dump();
  turnWallsOff();
  playFromMenu();
  ASSERT_TRUE(gameShown()) << dump();
  s.press(TermKey::Down);
  ASSERT_TRUE(s.waitFor([&] {
    for (int col = 1; col <= 30; ++col) {
      if (console().glyph(col, 14).text == "\u2502") return true;  // ║ in the set
    }
    return false;
  })) << dump();
  ending.act(s);
  ASSERT_TRUE(s.waitExit().has_value()) << dump();
  s.othersWrite("\r\nhello");
  EXPECT_NE(ordinaryScreenText(s.screen()).find("hello"), std::string::npos) << dump();
}

std::vector<Ending> endingsInAGame() {
  std::vector<Ending> inGame;
  for (const Ending& ending : kEndings) {
    if (ending.inGame) inGame.push_back(ending);
  }
  return inGame;
}

INSTANTIATE_TEST_SUITE_P(Ways, EndingsInTheLineDrawingSet, ::testing::ValuesIn(endingsInAGame()),
                         [](const auto& info) { return std::string(info.param.name); });

// Keys still queued when the program ends are dropped, not left for the shell: more
// are typed with the last key than one read takes. The shell's own word says the
// program has ended, so what is typed after it cannot be taken for a queued key.
TEST_F(GameTest, QueuedKeysDoNotReachTheShell) {
  LaunchOptions launch = options();
  launch.program = "/bin/sh";
  launch.args = {
      "-c", std::string(ZK_PROGRAM) + "; echo shell:ended; read line; echo \"shell read:$line.\""};
  Session& s = start(launch);
  ASSERT_TRUE(menuShown()) << dump();
  for (int i = 0; i < 6; ++i) {
    s.press(TermKey::Down);
  }
  s.send("\r" + std::string(1000, 'x') + "\r");
  ASSERT_TRUE(s.waitForText("shell:ended")) << dump();
  s.send("typed later\r");
  EXPECT_TRUE(s.waitForText("shell read:")) << dump();
  EXPECT_NE(s.screen().text().find("shell read:typed later."), std::string::npos) << dump();
}

// The imitation prompt is light grey on black, which the ordinary screen shows in the
// terminal's own colours, with the cursor shown after it while it waits for its key.
TEST_F(GameTest, TabShowsThePromptWithTheCursorAfterIt) {
  Session& s = start();
  ASSERT_TRUE(menuShown()) << dump();
  playFromMenu();
  s.send(bytes::kTab);
  ASSERT_TRUE(s.waitFor([&] {
    return !s.screen().altScreen() && s.screen().cursorVisible() &&
           s.screen().rowText(1).starts_with("I:\\>");
  })) << dump();
  EXPECT_EQ(s.screen().rowText(0), std::string(80, ' '));
  EXPECT_EQ(s.screen().cursor(), (Position{4, 1}));
  EXPECT_EQ(s.screen().cell(0, 1).fg, kDefaultColour);
  EXPECT_EQ(s.screen().cell(0, 1).bg, kDefaultColour);
  EXPECT_FALSE(s.process().exitStatus().has_value());
  s.send("q");
  EXPECT_EQ(s.waitExit(), ExitStatus::exited(77));
}

// The terminal goes away under the program (its window closed) with no shell to pass
// the hangup on: the program sees only the terminal failing, and must still end.
class VanishedTerminal : public GameTest, public ::testing::WithParamInterface<bool> {};

TEST_P(VanishedTerminal, EndsTheProgram) {
  LaunchOptions launch = options();
  launch.forwardHangup = false;
  Session& s = start(launch);
  ASSERT_TRUE(menuShown()) << dump();
  if (GetParam()) {
    playFromMenu();
    ASSERT_TRUE(gameShown()) << dump();
  }
  s.closeTerminal();
  const auto status = s.waitExit();
  ASSERT_TRUE(status.has_value()) << "the program did not end";
  EXPECT_EQ(*status, ExitStatus::killedBy(SIGHUP));
}

// Nothing reads the terminal any more, so the program's output fills it and a write
// blocks: the first SIGTERM cannot be acted on, the second ends the program at once.
TEST_F(GameTest, ASecondSignalEndsAProgramStuckOnOutput) {
  Session& s = start();
  ASSERT_TRUE(menuShown()) << dump();
  for (int i = 0; i < 60; ++i) {
    s.resize(i % 2 == 0 ? 100 : 80, i % 2 == 0 ? 31 : 25);  // each a whole repaint
    std::this_thread::sleep_for(10ms);
  }
  const auto alive = [&] { return ::kill(s.process().pid(), 0) == 0; };
  s.signal(SIGTERM);
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(alive()) << "the output did not fill the terminal";
  s.signal(SIGTERM);
  // Nothing may read the terminal meanwhile (that would free the write), so the end is
  // looked for without the harness's waits, for as long as they would wait.
  for (auto until = std::chrono::steady_clock::now() + kTimeout;
       alive() && std::chrono::steady_clock::now() < until;) {
    std::this_thread::sleep_for(10ms);
  }
  EXPECT_FALSE(alive());
  EXPECT_EQ(s.waitExit(), ExitStatus::killedBy(SIGTERM));
  EXPECT_TRUE(settingsAsFound(s));
}

INSTANTIATE_TEST_SUITE_P(Where, VanishedTerminal, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "InAGame" : "InTheMenu"; });

}  // namespace
}  // namespace zk::e2e
