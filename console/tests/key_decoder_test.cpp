// Key decoding: the terminal's byte sequences as PC codes, unknown sequences giving
// nothing, the timeout that tells a lone Esc or an abandoned sequence, on a clock
// passed in, and the bounded queue of keys.
#include "console/key_decoder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zk {
namespace {

using Clock = KeyDecoder::Clock;
using std::chrono::milliseconds;

const Clock::time_point t0{};

std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<int> drain(KeyDecoder& d) {
  std::vector<int> codes;
  while (d.hasCode()) codes.push_back(d.nextCode());
  return codes;
}

// Everything fed at once, then given time to settle, as a terminal would send it.
std::vector<int> decode(std::string_view bytes, bool utf8 = true) {
  KeyDecoder d(utf8);
  d.feed(bytes, t0);
  d.expire(t0 + milliseconds(1000));
  return drain(d);
}

struct Case {
  std::string bytes;
  std::vector<int> codes;
};

class DecodesTo : public testing::TestWithParam<Case> {};

TEST_P(DecodesTo, Codes) {
  EXPECT_EQ(decode(GetParam().bytes), GetParam().codes) << testing::PrintToString(GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DecodesTo,
    testing::Values(
        // Arrows in CSI and SS3 form, and with modifier parameters.
        Case{"\x1b[A\x1b[D\x1b[C\x1b[B", {0, 72, 0, 75, 0, 77, 0, 80}},
        Case{"\x1bOA\x1bOD\x1bOC\x1bOB", {0, 72, 0, 75, 0, 77, 0, 80}},
        Case{"\x1b[1;5A\x1b[1;2D\x1bO5C", {0, 72, 0, 75, 0, 77}},
        // F1 in its three usual forms, F2-F10, the editing keys.
        Case{"\x1bOP\x1b[11~\x1b[[A\x1b[1;2P", {0, 59, 0, 59, 0, 59, 0, 59}},
        Case{"\x1bOQ\x1b[15~\x1b[17~\x1b[21~", {0, 60, 0, 63, 0, 64, 0, 68}},
        Case{"\x1b[H\x1bOF\x1b[1~\x1b[4~\x1b[5~\x1b[6~\x1b[2~\x1b[3~\x1b[3;5~",
             {0, 71, 0, 79, 0, 71, 0, 79, 0, 73, 0, 81, 0, 82, 0, 83, 0, 83}},
        // Enter, Tab, Backspace, Ctrl-letters; Ctrl-Space gives nothing.
        Case{"\r\n\x1bOM\t\x7f\b", {13, 13, 13, 9, 8, 8}},
        Case{std::string("\x01\x1a\0 x", 5), {1, 26, 32, 'x'}},
        // Characters beyond ASCII as their code page 437 byte, or nothing.
        Case{"\xc3\xa9\xc3\x84\xe2\x96\x88\xe2\x82\xac", {130, 142, 219}},
        // Invalid UTF-8 is dropped, and the byte that broke it counts anew.
        Case{"\xc3x\xff\xe2\x96", {'x'}},
        // Unknown sequences give nothing at all: CSI, private CSI, focus,
        // paste markers, X10 and SGR mouse, Alt-letter.
        Case{"\x1b[99~\x1b[?1;2c\x1b[I\x1b[O\x1b[200~hi\x1b[201~", {'h', 'i'}},
        Case{"\x1b[M !!\x1b[<0;10;5M\x1b[<0;10;5m\x1bx", {}},
        // Alt with the letters that open terminal strings is Alt with a letter
        // too: the key after it is not swallowed.
        Case{"\x1bPk\x1bXk\x1b]k\x1b_k\x1b^k", {'k', 'k', 'k', 'k', 'k'}},
        // A control byte breaks a sequence off and acts itself; an ESC that
        // breaks one off starts the next key.
        Case{"\x1b[1\r", {13}}, Case{"\x1b[[\x1b[A\x1b[M \x1b[B\x1bO\x1b[C", {0, 72, 0, 80, 0, 77}},
        Case{"\x1b[[\x1b", {27}},
        // ESC before an arrow's own sequence is Alt with the arrow: the
        // arrow, not an Esc; before anything else the first ESC is Esc.
        Case{"\x1b\x1b[B\x1b\x1bOA", {0, 80, 0, 72}},
        Case{"\x1b\x1b\x1b[A\x1b\x1bx", {27, 0, 72, 27}},
        // However many parameters a sequence has, none of them leaks.
        Case{"\x1b[99" + std::string(200, ';') + "~x\x1b[1;" + std::string(100, '5') + "Ax",
             {'x', 0, 72, 'x'}}));

TEST(KeyDecoder, LoneEscWaitsForTheTimeout) {
  KeyDecoder d;
  d.feed("\x1b", t0);
  ASSERT_EQ(d.deadline(), t0 + KeyDecoder::kEscTimeout);
  d.expire(t0 + milliseconds(24));
  EXPECT_FALSE(d.hasCode());
  d.expire(t0 + milliseconds(25));
  EXPECT_EQ(drain(d), std::vector<int>{27});
  EXPECT_FALSE(d.deadline());
}

TEST(KeyDecoder, SequenceSplitAcrossReadsIsStillOneKey) {
  KeyDecoder d;
  d.feed("\x1b", t0);
  d.feed("[", t0 + milliseconds(10));
  // Late bytes still continue the sequence: only expire() decides it was lone.
  d.feed("A", t0 + milliseconds(40));
  EXPECT_EQ(drain(d), (std::vector<int>{0, 72}));
}

TEST(KeyDecoder, EscThenSequenceAndDoubleEsc) {
  KeyDecoder d;
  d.feed("\x1b", t0);
  d.expire(t0 + milliseconds(30));
  d.feed("\x1b[B", t0 + milliseconds(31));
  EXPECT_EQ(drain(d), (std::vector<int>{27, 0, 80}));

  // Two ESCs wait together: the second could still be Alt's with an arrow.
  d.feed("\x1b\x1b", t0 + milliseconds(100));
  EXPECT_FALSE(d.hasCode());
  d.expire(t0 + milliseconds(125));
  EXPECT_EQ(drain(d), (std::vector<int>{27, 27}));
}

// Whatever is pending (a lone ESC, a CSI or SS3 sequence, the Linux console's
// ESC [ [, a mouse report, a UTF-8 character) waits no longer than the timeout after
// its last byte, and leaves nothing behind that could swallow the next key.
class Pending : public testing::TestWithParam<Case> {};

TEST_P(Pending, EndsOneTimeoutAfterItsLastByte) {
  const auto& [bytes, codes] = GetParam();
  KeyDecoder d;
  d.feed(bytes.substr(0, 1), t0);
  const Clock::time_point last = t0 + milliseconds(20);
  d.feed(bytes.substr(1), last);
  EXPECT_EQ(d.deadline(), last + KeyDecoder::kEscTimeout);
  d.expire(last + KeyDecoder::kEscTimeout - milliseconds(1));
  EXPECT_TRUE(d.deadline());
  d.expire(last + KeyDecoder::kEscTimeout);
  EXPECT_FALSE(d.deadline());
  d.feed("q", last + milliseconds(100));
  EXPECT_EQ(drain(d), codes + std::vector<int>{'q'});
}

INSTANTIATE_TEST_SUITE_P(States, Pending,
                         testing::Values(Case{"\x1b\x1b", {27, 27}}, Case{"\x1b[12", {}},
                                         Case{"\x1bO", {}}, Case{"\x1b[[", {}},
                                         Case{"\x1b[M !", {}}, Case{"\xe2\x96", {}}));

TEST(KeyDecoder, DiscardKeepsASequenceInProgressAndAHalfReadKey) {
  KeyDecoder d;
  d.feed("ab\x1b[", t0);
  d.discardCodes();
  d.feed("C", t0);
  EXPECT_EQ(drain(d), (std::vector<int>{0, 77}));

  d.feed("\x1b[Dxy", t0);
  ASSERT_EQ(d.nextCode(), 0);
  d.discardCodes();
  EXPECT_EQ(drain(d), std::vector<int>{75});
}

// At most 15 keystrokes wait, a special key counting as one, as in a PC keyboard
// buffer; further keys are dropped until one is read. A reader already waiting
// takes all that arrive.
TEST(KeyDecoder, QueueHoldsFifteenKeystrokes) {
  KeyDecoder d;
  std::string arrows;
  for (int i = 0; i < 20; ++i) arrows += "\x1b[A";
  d.feed(arrows, t0);
  EXPECT_EQ(drain(d).size(), 30U);

  d.feed(std::string(15, 'a'), t0);
  d.feed("\x1b[B", t0);
  EXPECT_EQ(d.nextCode(), 'a');
  d.feed("bc", t0);
  const std::vector<int> codes = drain(d);
  EXPECT_EQ(codes.size(), 15U);
  EXPECT_EQ(codes.back(), 'b');

  d.feed(std::string(600, 'n'), t0, KeyDecoder::Intake::Reader);
  d.feed("x", t0);
  EXPECT_EQ(drain(d), std::vector<int>(600, 'n'));
}

TEST(KeyDecoder, Latin1InputWhenTheLocaleIsNotUtf8) {
  EXPECT_EQ(decode("\xe9\xc4\x80", false), (std::vector<int>{130, 142}));
}

}  // namespace
}  // namespace zk
