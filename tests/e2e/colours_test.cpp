// The colours as the terminal gets them, at every depth a description can have: the
// menu's first frame sends the field's blue, the panel's black and the banner's
// yellow in exactly the terminal's form for them, and in no other form; NO_COLOR and
// a terminal without colour get no colour at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_session.hpp"
#include "sgr.hpp"

namespace zk::e2e {
namespace {

using Form = ColourSet::Form;

struct Depth {
  const char* name;
  const char* term;
  const char* noColour;  // NO_COLOR's value; nullptr: not set
  // The exact sequences for the field's blue background, the panel's black one and
  // the banner's yellow; empty where none is sent.
  std::vector<std::string> sent;
  bool coloured;
  Form form;  // of every colour set, where any is
};

const Depth kDepths[] = {
    {"Table256",
     "xterm-256color",
     nullptr,
     {"\x1b[48;5;19m", "\x1b[48;5;16m", "\x1b[38;5;227m"},
     true,
     Form::Table256},
    {"Direct",
     "xterm-direct",
     nullptr,
     {"\x1b[48:2::0:0:170m", "\x1b[48:2::0:0:0m", "\x1b[38:2::255:255:85m"},
     true,
     Form::Rgb},
    // Indexed colours up to 255: the PC's blue (170) among them.
    {"DirectIndexingTo255",
     "xterm-direct256",
     nullptr,
     {"\x1b[48:2::0:0:170m", "\x1b[48:2::0:0:0m", "\x1b[38:2::255:255:85m"},
     true,
     Form::Rgb},
    {"DirectWithSemicolons",
     "konsole-direct",
     nullptr,
     {"\x1b[48;2;0;0;170m", "\x1b[48;2;0;0;0m", "\x1b[38;2;255;255;85m"},
     true,
     Form::Rgb},
    {"Sixteen",
     "xterm-16color",
     nullptr,
     {"\x1b[44m", "\x1b[40m", "\x1b[93m"},
     true,
     Form::Sixteen},
    // Yellow is brown in bold (set with the white text before it).
    {"Eight",
     "xterm",
     nullptr,
     {"\x1b[44m", "\x1b[40m", "\x1b[33m", "\x1b[1m"},
     true,
     Form::Sixteen},
    {"None", "vt100", nullptr, {"\x1b[7m"}, false, Form::Sixteen},
    {"NoColorSet", "xterm-256color", "1", {"\x1b[7m"}, false, Form::Sixteen},
    {"NoColorEmpty", "xterm-256color", "", {"\x1b[48;5;19m"}, true, Form::Table256},
};

class Colours : public GameTest, public ::testing::WithParamInterface<Depth> {};

TEST_P(Colours, MenuFirstFrame) {
  const Depth& depth = GetParam();
  LaunchOptions launch = options();
  launch.env["TERM"] = depth.term;
  if (depth.noColour != nullptr) launch.env["NO_COLOR"] = depth.noColour;
  Session& s = start(launch);
  ASSERT_TRUE(menuShown()) << dump();
  const std::string& out = s.transcript();
  for (const std::string& sequence : depth.sent) {
    EXPECT_NE(out.find(sequence), std::string::npos) << sequence.substr(1);
  }
  const std::vector<ColourSet> sets = coloursSet(out);
  EXPECT_EQ(!sets.empty(), depth.coloured);
  for (const ColourSet& set : sets) {
    EXPECT_EQ(set.form, depth.form)
        << (set.background ? "background " : "foreground ") << set.value;
  }
}

INSTANTIATE_TEST_SUITE_P(Terminals, Colours, ::testing::ValuesIn(kDepths),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zk::e2e
