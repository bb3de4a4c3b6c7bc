// Turns the bytes a terminal sends for key presses into PC key codes: special keys
// as 0 and a second code, a lone Esc as 27, typed characters as their code page 437
// byte. Escape sequences are recognised by their syntax and looked up in one table;
// a complete sequence that is not in it yields nothing, so its bytes never leak out
// as codes. Time is a parameter: the caller says when bytes arrived and when to give
// up waiting for the rest of a sequence.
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

  // A lone ESC becomes Esc when nothing follows it within this time.
  static constexpr std::chrono::milliseconds kEscTimeout{25};
  // A sequence left unfinished this long is dropped.
  static constexpr std::chrono::milliseconds kSequenceTimeout{500};

  // utf8: input characters beyond ASCII arrive in UTF-8; otherwise in Latin-1.
  explicit KeyDecoder(bool utf8 = true) : utf8_(utf8) {}

  // Bytes that arrived at `now`. They always continue what is pending, however
  // late they come: only expire() ends a wait.
  void feed(std::string_view bytes, Clock::time_point now);
  // Ends what has waited too long by `now`: a lone ESC becomes Esc, an unfinished
  // sequence is dropped.
  void expire(Clock::time_point now);
  // When expire() would next act, if anything is pending.
  std::optional<Clock::time_point> deadline() const;

  bool hasCode() const { return !codes_.empty(); }
  std::uint8_t nextCode();  // precondition: hasCode()
  // Drops the decoded codes; a sequence still arriving is kept so its rest can't leak.
  void discardCodes() { codes_.clear(); }

 private:
  enum class State { Ground, Esc, Csi, Ss3, Text, TextEsc, Mouse, Utf8 };

  void step(std::uint8_t byte, Clock::time_point now);
  void ground(std::uint8_t byte, Clock::time_point now);
  void afterEsc(std::uint8_t byte, Clock::time_point now);
  void inSequence(std::uint8_t byte, Clock::time_point now);
  void inText(std::uint8_t byte);
  void inUtf8(std::uint8_t byte, Clock::time_point now);
  void finishSequence();
  void emitCharacter(char32_t ch);
  void start(State state, Clock::time_point now);
  void reset();

  bool utf8_;
  State state_ = State::Ground;
  Clock::time_point started_{};
  std::string sequence_;   // the bytes after ESC of the sequence being read
  char32_t utf8Char_ = 0;  // the character being assembled, and its missing bytes
  int utf8Missing_ = 0;
  int mouseMissing_ = 0;
  std::deque<std::uint8_t> codes_;
};

}  // namespace zk
