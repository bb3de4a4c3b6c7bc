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

// Each row of the table is a script of key codes, queued before the console reads at column 1 of
// row 3; the word returned, the cells echoed and the final cursor column are then compared. A
// script needs a key that ends the word, because a read that runs out of keys throws. The single
// tests after the table cover cursor visibility, wrapping, the ordinary screen and that throw.
struct Case {
  const char* name;
  std::vector<int> keys;
  std::size_t maxLength;
  std::string word;
  std::string echoed;  // columns 1-6 of the row read on
};

// A 0 makes the next code part of a special key, so the Enter after it does not end "xy". With
// room for three, d is dropped after "abc", but one Backspace makes room for d and then e is
// dropped.
const std::vector<Case> kCases = {
    {"plain_word", {'A', 'n', 'n', kEnter}, 20, "Ann", "Ann   "},
    {"leading_blanks_skipped", {kSpace, kTab, kEnter, 'b', kEnter}, 20, "b", "b     "},
    {"space_ends_word", {'a', 'b', kSpace, 'c'}, 20, "ab", "ab    "},
    {"tab_ends_word", {'a', kTab, 'c'}, 20, "a", "a     "},
    {"backspace_erases", {'a', 'b', 'c', kBackspace, kBackspace, 'd', kEnter}, 20, "ad", "ad    "},
    {"backspace_on_empty", {kBackspace, kBackspace, 'z', kEnter}, 20, "z", "z     "},
    {"emptied_then_enter", {'a', kBackspace, kEnter, 'q', kEnter}, 20, "q", "q     "},
    {"special_keys_ignored", {0, 72, 'x', 0, kEnter, 'y', kEnter}, 20, "xy", "xy    "},
    {"controls_ignored", {kEsc, 1, 127, 'k', 26, kEnter}, 20, "k", "k     "},
    {"glyphs_above_ascii", {0x84, 'e', kEnter}, 20, "\204e", "äe    "},
    {"beyond_length_ignored", {'a', 'b', 'c', 'd', kEnter}, 3, "abc", "abc   "},
    {"room_after_backspace", {'a', 'b', 'c', kBackspace, 'd', 'e', kEnter}, 3, "abd", "abd   "},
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
  // The word has one byte for each glyph, so "\204e" leaves the cursor at column 3.
  EXPECT_EQ(con.screen().cursorColumn(), 1 + static_cast<int>(c.word.size()));
}

INSTANTIATE_TEST_SUITE_P(Cases, Cscanf, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CscanfCursor, VisibleWhileReadingThenAsBefore) {
  struct Watcher : MemoryBackend {
    std::vector<bool> seenWhileReading;
    // Samples the cursor at each key read, hence two entries for two keys.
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
  EXPECT_FALSE(con.screen().cursorVisible());
}

TEST(CscanfCursor, BackspaceAfterAWrapErasesOnThePreviousRow) {
  MemoryBackend backend;
  backend.keys({'a', 'b', kBackspace, kBackspace, kEnter, 'c', kEnter});
  Console con(backend);
  con.textmode(1);
  // Column 40 is the last, so a fills it and b wraps to row 3. The two Backspaces erase b, then a,
  // Enter on the emptied word is skipped, and c lands in column 40 again.
  con.gotoxy(40, 2);
  EXPECT_EQ(con.cscanf(5), "c");
  EXPECT_EQ(rowText(con.screen(), 2, 40, 40), "c");
  EXPECT_EQ(rowText(con.screen(), 3, 1, 1), " ");
}

TEST(CscanfCursor, OnTheOrdinaryScreenTheEchoAndErasureAreWrittenOut) {
  MemoryBackend backend;
  backend.keys({'a', 'b', kBackspace, 'c', kEnter});
  Console con(backend);
  con.textmode(3);
  EXPECT_EQ(con.cscanf(5), "ac");
  // Erasing goes out as back, space, back; the final Enter writes nothing.
  EXPECT_EQ(backend.plainOutput(), "ab\b \bc");
  EXPECT_EQ(rowText(con.screen(), 1, 1, 3), "ac ");
}

// Neither the last glyph that fits nor a pause in the typing ends a word: with the
// echo shown and the cursor on, the read waits for Enter, Space or Tab.
TEST(CscanfCursor, AFullWordStillWaitsForItsEnd) {
  MemoryBackend backend;
  backend.keys({'a', 'b', 'c'});
  Console con(backend);
  con.textmode(1);
  // The fourth read finds no key and throws, which shows that the third glyph did not end the
  // word.
  EXPECT_THROW(con.cscanf(3), ScriptExhausted);
  EXPECT_EQ(backend.queuedKeys(), 0u);
  EXPECT_EQ(rowText(backend.presented(), 1, 1, 4), "abc ");
  EXPECT_TRUE(backend.cursorVisible());
}

}  // namespace
}  // namespace zk
