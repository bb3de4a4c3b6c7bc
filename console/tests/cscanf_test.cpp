// Reading a word at the cursor: which codes are skipped, taken, edited or ignored,
// and what the screen shows afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.hpp"
#include "console/keys.hpp"
#include "console/memory_backend.hpp"

namespace zk {
namespace {

struct Case {
  const char* name;
  std::vector<int> keys;
  std::size_t maxLength;
  std::string word;
  std::string echoed;  // columns 1-6 of the row read on
};

const std::vector<Case> kCases = {
    {"plain word", {'A', 'n', 'n', kEnter}, 20, "Ann", "Ann   "},
    {"leading white space skipped", {kSpace, kTab, kEnter, 'b', kEnter}, 20, "b", "b     "},
    {"space ends a word", {'a', 'b', kSpace, 'c'}, 20, "ab", "ab    "},
    {"tab ends a word", {'a', kTab, 'c'}, 20, "a", "a     "},
    {"backspace edits", {'a', 'b', kBackspace, 'c', kEnter}, 20, "ac", "ac    "},
    {"backspace on empty ignored", {kBackspace, kBackspace, 'z', kEnter}, 20, "z", "z     "},
    {"back to empty then white space skipped",
     {'a', kBackspace, kEnter, 'q', kEnter}, 20, "q", "q     "},
    {"special keys ignored whole", {0, 72, 'x', 0, kEnter, 'y', kEnter}, 20, "xy", "xy    "},
    {"escape and controls ignored", {kEsc, 1, 127, 'k', 26, kEnter}, 20, "k", "k     "},
    {"glyphs above ascii taken", {0x84, 'e', kEnter}, 20, "\x84" "e", "äe    "},
    {"keys beyond the length ignored", {'a', 'b', 'c', 'd', kEnter}, 3, "abc", "abc   "},
    {"room again after backspace", {'a', 'b', 'c', kBackspace, 'd', 'e', kEnter}, 3, "abd",
     "abd   "},
};

class Cscanf : public ::testing::TestWithParam<Case> {};

TEST_P(Cscanf, ReadsOneWord) {
  const Case& c = GetParam();
  MemoryBackend backend;
  for (int key : c.keys) backend.keys({key});
  Console con(backend);
  con.textmode(1);
  con.gotoxy(1, 3);
  EXPECT_EQ(con.cscanf(c.maxLength), c.word);
  EXPECT_EQ(rowText(con.screen(), 3, 1, 6), c.echoed);
  EXPECT_EQ(con.screen().cursorColumn(), 1 + static_cast<int>(c.word.size()));
}

INSTANTIATE_TEST_SUITE_P(Cases, Cscanf, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           for (char& ch : name) {
                             if (ch == ' ') ch = '_';
                           }
                           return name;
                         });

TEST(CscanfCursor, VisibleWhileReadingThenAsBefore) {
  struct Watcher : MemoryBackend {
    std::vector<bool> seenWhileReading;
    std::uint8_t readKey() override {
      seenWhileReading.push_back(cursorVisible());
      return MemoryBackend::readKey();
    }
  } backend;
  backend.keys({'a', kEnter});
  Console con(backend);
  con.textmode(1);
  con.cscanf(5);
  EXPECT_EQ(backend.seenWhileReading, (std::vector<bool>{true, true}));
  EXPECT_FALSE(backend.cursorVisible());
}

TEST(CscanfCursor, BackspaceAfterAWrapErasesOnThePreviousRow) {
  MemoryBackend backend;
  backend.keys({'a', 'b', kBackspace, kBackspace, kEnter, 'c', kEnter});
  Console con(backend);
  con.textmode(1);
  con.gotoxy(40, 2);
  EXPECT_EQ(con.cscanf(5), "c");
  EXPECT_EQ(rowText(con.screen(), 2, 40, 40), "c");
  EXPECT_EQ(rowText(con.screen(), 3, 1, 1), " ");
}

TEST(CscanfCursor, EmptyScriptEndsTheRead) {
  MemoryBackend backend;
  backend.keys({'a'});
  Console con(backend);
  EXPECT_THROW(con.cscanf(5), ScriptExhausted);
}

}  // namespace
}  // namespace zk
