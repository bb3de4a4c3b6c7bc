// The command line is answered before the terminal is touched: --help and --version on
// standard output with status 0, anything else one line on standard error naming the
// refused argument and --help, and status 2, its control bytes shown rather than sent. The
// terminal's settings stay as they were and no file appears.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game_session.hpp"
#include "terminal_found.hpp"

namespace zk::e2e {
namespace {

struct ArgumentCase {
  const char* name;
  std::vector<std::string> args;
  std::vector<std::string> outputHas;  // on the terminal, through standard output
  int status;
  const char* refused;  // the argument the one line on standard error names; none: no line
  const char* locale = "C.UTF-8";
};

std::string withoutCarriageReturns(std::string text) {
  std::erase(text, '\r');
  return text;
}

class Arguments : public GameTest, public ::testing::WithParamInterface<ArgumentCase> {};

TEST_P(Arguments, AnsweredWithoutTouchingTheTerminal) {
  const ArgumentCase& c = GetParam();
  LaunchOptions launch = options();
  launch.args = c.args;
  launch.captureStderr = true;
  launch.env["LANG"] = launch.env["LC_ALL"] = c.locale;
  session_ = std::make_unique<Session>(launch);
  EXPECT_EQ(session_->waitExit(), ExitStatus::exited(c.status));

  const std::string out = withoutCarriageReturns(session_->transcript());
  EXPECT_EQ(out.find('\x1b'), std::string::npos) << out;
  for (const std::string& text : c.outputHas) {
    EXPECT_NE(out.find(text), std::string::npos) << out;
  }
  if (c.outputHas.empty()) {
    EXPECT_EQ(out, "");
  }

  const std::string& err = session_->process().capturedStderr();
  EXPECT_EQ(err.find('\x1b'), std::string::npos) << "a control byte reached the terminal";
  if (c.refused != nullptr) {
    EXPECT_EQ(err, std::string("zephyrkin: unexpected argument '") + c.refused +
                       "' (zephyrkin --help shows the usage)\n");
  } else {
    EXPECT_EQ(err, "");
  }

  EXPECT_TRUE(settingsAsFound(*session_));
  EXPECT_TRUE(std::filesystem::is_empty(dir_));
}

const ArgumentCase kCases[] = {
    {"Help",
     {"--help"},
     {"Usage: zephyrkin [--help | --version]\n", "Keys:", "high.dat", "man 6 zephyrkin"},
     0,
     nullptr},
    {"Version", {"--version"}, {std::string("zephyrkin ") + ZK_VERSION + "\n"}, 0, nullptr},
    {"UnknownOption", {"-h"}, {}, 2, "-h"},
    {"Word", {"fast"}, {}, 2, "fast"},
    {"WordThenHelp", {"fast", "--help"}, {}, 2, "fast"},
    {"HelpWithMore", {"--help", "--version"}, {}, 2, "--version"},
    {"VersionWithMore", {"--version", "x"}, {}, 2, "x"},
    {"ControlBytes", {"\x1b[31mred"}, {}, 2, "\\x1b[31mred"},
    {"EightBitCsi", {"x\x9bKx"}, {}, 2, "x\\x9bKx", "C"},
    {"EightBitCsiAsACharacter", {"x\xc2\x9bKx"}, {}, 2, "x\\xc2\\x9bKx"},
};

INSTANTIATE_TEST_SUITE_P(CommandLine, Arguments, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zk::e2e
