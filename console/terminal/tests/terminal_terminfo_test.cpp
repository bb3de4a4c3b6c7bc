// The description as read from the terminal database: descriptions of the test's own,
// compiled with tic into a directory of its own, each differing from a base in how it
// tells its colours. Direct colour is told by the RGB flag or by 2^24 colours, which
// only the extended number holds (the 16-bit one stops at 32767).
#include "console/terminal/terminal_terminfo.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "console/terminal/tests/loaded_description.hpp"
#include "scratch_dir.hpp"

namespace zk::term {
namespace {

constexpr const char* kDescriptions = R"(zk-base|the test's base,
	cup=\E[%i%p1%d;%p2%dH, setaf=\E[3%p1%dm, setab=\E[4%p1%dm,
zk-direct-by-number|2^24 colours and no RGB flag,
	colors#0x1000000, use=zk-base,
zk-direct-by-flag|256 colours and the RGB flag,
	RGB, colors#256, use=zk-base,
zk-256|256 colours,
	colors#256, use=zk-base,
zk-16-bit-most|as many colours as 16 bits hold,
	colors#32767, use=zk-base,
zk-direct-without-setaf|2^24 colours through setf and setb, whose numbers are not RGB,
	colors#0x1000000, cup=\E[%i%p1%d;%p2%dH, setf=\E[3%p1%dm, setb=\E[4%p1%dm,
)";

TEST(Terminfo, DirectColourIsToldByTheDescription) {
  const ScratchDir dir("zk-terminfo");
  const std::string source = (dir.path() / "descriptions.src").string();
  std::ofstream(source) << kDescriptions;
  const std::string tic = "tic -x -o '" + dir.path().string() + "' '" + source + "'";
  ASSERT_EQ(std::system(tic.c_str()), 0) << tic;  // NOLINT(cert-env33-c): the test's own command
  ASSERT_EQ(setenv("TERMINFO", dir.path().c_str(), 1), 0);

  struct Case {
    const char* term;
    int colours;
    bool direct;
  };
  const Case cases[] = {
      {"zk-direct-by-number", 1 << 24, true},
      {"zk-direct-by-flag", 256, true},
      {"zk-256", 256, false},
      {"zk-16-bit-most", 32767, false},
      {"zk-direct-without-setaf", 1 << 24, false},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(setenv("TERM", c.term, 1), 0);
    ASSERT_EQ(loadTerminalType(), TerminalType::Usable) << c.term;
    EXPECT_EQ(capabilities().colours, c.colours) << c.term;
    EXPECT_EQ(capabilities().directColour, c.direct) << c.term;
    freeLoadedDescription();
  }
}

}  // namespace
}  // namespace zk::term
