// The colours as the terminal gets them, at every depth a description can have: the
// menu's first frame sends the field's blue, the panel's black and the banner's
// yellow in exactly the terminal's form for them (worked out from its description),
// and in no other form; NO_COLOR and a terminal without colour get no colour at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "description.hpp"
#include "game_session.hpp"
#include "sgr.hpp"

namespace zk::e2e {
namespace {

using Form = ColourSet::Form;

// A string of the description, with its parameter where it takes one.
struct Sent {
  const char* capability;
  int value = -1;
};

struct Depth {
  const char* name;
  const char* term;
  const char* noColour;  // NO_COLOR's value; nullptr: not set
  // The strings that set the field's blue background, the panel's black one and the
  // banner's yellow, with the terminal's numbers for them (RGB values where the form
  // is Rgb); empty where none is sent.
  std::vector<Sent> sent;
  bool coloured;
  Form form;  // of every colour set, where any is
};

const Depth kDepths[] = {
    {"Table256",
     "xterm-256color",
     nullptr,
     {{"setab", 19}, {"setab", 16}, {"setaf", 227}},
     true,
     Form::Table256},
    {"Direct",
     "xterm-direct",
     nullptr,
     {{"setab", 0x0000AA}, {"setab", 0x000000}, {"setaf", 0xFFFF55}},
     true,
     Form::Rgb},
    // Indexed colours up to 255: the PC's blue (170) among them.
    {"DirectIndexingTo255",
     "xterm-direct256",
     nullptr,
     {{"setab", 0x0000AA}, {"setab", 0x000000}, {"setaf", 0xFFFF55}},
     true,
     Form::Rgb},
    // Its strings another form of RGB than xterm's in some releases (semicolons).
    {"DirectKonsole",
     "konsole-direct",
     nullptr,
     {{"setab", 0x0000AA}, {"setab", 0x000000}, {"setaf", 0xFFFF55}},
     true,
     Form::Rgb},
    {"Sixteen",
     "xterm-16color",
     nullptr,
     {{"setab", 4}, {"setab", 0}, {"setaf", 11}},
     true,
     Form::Sixteen},
    // Yellow is brown in bold (set with the white text before it).
    {"Eight",
     "xterm",
     nullptr,
     {{"setab", 4}, {"setab", 0}, {"setaf", 3}, {"bold"}},
     true,
     Form::Sixteen},
    {"None", "vt100", nullptr, {{"rev"}}, false, Form::Sixteen},
    {"NoColorSet", "xterm-256color", "1", {{"rev"}}, false, Form::Sixteen},
    {"NoColorEmpty", "xterm-256color", "", {{"setab", 19}}, true, Form::Table256},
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
  const Description description(depth.term);
  for (const Sent& sent : depth.sent) {
    const std::string sequence = sent.value < 0 ? description(sent.capability)
                                 : depth.form == Form::Rgb
                                     ? description.rgb(sent.capability, sent.value)
                                     : description(sent.capability, sent.value);
    ASSERT_FALSE(sequence.empty()) << depth.term << " has no " << sent.capability;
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
