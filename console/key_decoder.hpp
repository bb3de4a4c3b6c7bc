// Turns the bytes a terminal sends for key presses into PC key codes: special keys
// as 0 and a second code, a lone Esc as 27, typed characters as their code page 437
// byte. Escape sequences are recognised by their syntax and looked up in one table;
// a complete sequence that is not in it yields nothing, so its bytes never leak out
// as codes. Time is a parameter: the caller says when bytes arrived and when to give
// up waiting for the rest of a sequence.
//
// Decoded keys wait in a queue the size of a PC keyboard buffer: 15 keystrokes, a
// special key (0 and its code) counting as one. Keys that arrive while it is full
// are dropped, except those handed to a reader already waiting for a key, so a word
// typed or pasted at a prompt arrives whole.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace zk {

class KeyDecoder {
 public:
  using Clock = std::chrono::steady_clock;

  // A lone ESC becomes Esc, and an unfinished sequence is dropped, when nothing
  // follows its last byte within this time.
  static constexpr std::chrono::milliseconds kEscTimeout{25};
  static constexpr std::size_t kQueuedKeys = 15;

  // Who the bytes are for: the queue (bounded), or a reader waiting for a key (all kept).
  enum class Intake { Queue, Reader };

  // utf8: input characters beyond ASCII arrive in UTF-8; otherwise in Latin-1.
  explicit KeyDecoder(bool utf8 = true) : utf8_(utf8) {}

  // Bytes that arrived at `now`. They always continue what is pending, however
  // late they come: only expire() ends a wait.
  void feed(std::string_view bytes, Clock::time_point now, Intake intake = Intake::Queue);
  // Ends what has waited too long by `now`: a lone ESC becomes Esc, an unfinished
  // sequence is dropped.
  void expire(Clock::time_point now);
  // When expire() would next act, if anything is pending.
  std::optional<Clock::time_point> deadline() const;

  bool hasCode() const { return !keys_.empty(); }
  std::uint8_t nextCode();  // precondition: hasCode()
  // Drops the decoded keys, but not the second code of a special key whose 0 has
  // been handed out; a sequence still arriving is kept so its rest can't leak.
  void discardCodes();

 private:
  enum class State { Ground, Esc, EscEsc, Sequence, Mouse, Utf8 };  // Sequence: CSI or SS3

  struct Keystroke {
    std::uint8_t code;
    bool extended;  // handed out as 0, then the code
  };

  void step(std::uint8_t byte);
  void ground(std::uint8_t byte);
  void afterEsc(std::uint8_t byte);
  void afterEscEsc(std::uint8_t byte);
  void inSequence(std::uint8_t byte);
  void inMouse(std::uint8_t byte);
  void inUtf8(std::uint8_t byte);
  void breakOff(std::uint8_t byte);
  void finishSequence();
  void emitCharacter(char32_t ch);
  void push(std::uint8_t code, bool extended = false);
  void reset();

  bool utf8_;
  State state_ = State::Ground;
  Clock::time_point lastByte_{};
  bool bounded_ = true;    // the intake of the bytes being fed
  std::string sequence_;   // the bytes after ESC of the sequence being read
  char32_t utf8Char_ = 0;  // the character being assembled, and its missing bytes
  int utf8Missing_ = 0;
  int mouseMissing_ = 0;
  std::deque<Keystroke> keys_;
  bool secondDue_ = false;  // the front key's 0 has been handed out
};

}  // namespace zk
