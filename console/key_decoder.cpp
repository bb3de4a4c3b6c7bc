// Key decoding: a byte-at-a-time state machine that finds where an escape sequence
// ends from its syntax (CSI and SS3 up to their final byte, OSC/DCS/APC/PM/SOS up
// to their terminator, the X10 mouse report's three bytes), then one table lookup.
#include "console/key_decoder.hpp"

#include <algorithm>
#include <iterator>

#include "console/cp437.hpp"
#include "console/keys.hpp"

namespace zk {
namespace {

constexpr std::uint8_t kEscByte = 0x1b;
constexpr std::size_t kMaxSequence = 64;

struct KnownSequence {
  std::string_view bytes;  // after the ESC, modifier parameters removed
  bool extended;           // the code comes after a 0
  std::uint8_t code;
};

// The usual xterm, VT220, rxvt and Linux console forms.
constexpr KnownSequence kKnown[] = {
    {"[A", true, kUp},       {"[B", true, kDown},     {"[C", true, kRight},
    {"[D", true, kLeft},     {"OA", true, kUp},       {"OB", true, kDown},
    {"OC", true, kRight},    {"OD", true, kLeft},     {"[H", true, kHome},
    {"OH", true, kHome},     {"[1~", true, kHome},    {"[7~", true, kHome},
    {"[F", true, kEnd},      {"OF", true, kEnd},      {"[4~", true, kEnd},
    {"[8~", true, kEnd},     {"[2~", true, kIns},     {"[3~", true, kDel},
    {"[5~", true, kPgUp},    {"[6~", true, kPgDn},    {"OP", true, kF1},
    {"OQ", true, kF1 + 1},   {"OR", true, kF1 + 2},   {"OS", true, kF1 + 3},
    {"[P", true, kF1},       {"[Q", true, kF1 + 1},   {"[R", true, kF1 + 2},
    {"[S", true, kF1 + 3},   {"[11~", true, kF1},     {"[12~", true, kF1 + 1},
    {"[13~", true, kF1 + 2}, {"[14~", true, kF1 + 3}, {"[15~", true, kF1 + 4},
    {"[17~", true, kF1 + 5}, {"[18~", true, kF1 + 6}, {"[19~", true, kF1 + 7},
    {"[20~", true, kF1 + 8}, {"[21~", true, kF10},    {"[[A", true, kF1},
    {"[[B", true, kF1 + 1},  {"[[C", true, kF1 + 2},  {"[[D", true, kF1 + 3},
    {"[[E", true, kF1 + 4},  {"OM", false, kEnter},
};

bool isParameter(std::uint8_t b) { return b >= 0x30 && b <= 0x3f; }
bool isIntermediate(std::uint8_t b) { return b >= 0x20 && b <= 0x2f; }
bool isFinal(std::uint8_t b) { return b >= 0x40 && b <= 0x7e; }

// "[1;5A" -> "[A", "[5;3~" -> "[5~", "O5P" -> "OP": modifiers do not change the key.
std::string withoutModifiers(std::string_view seq) {
  const char introducer = seq.front();
  const char final = seq.back();
  std::string_view params = seq.substr(1, seq.size() - 2);
  params = params.substr(0, params.find(';'));
  if (final != '~' && (params == "1" || introducer == 'O')) params = {};
  std::string result(1, introducer);
  result.append(params);
  result.push_back(final);
  return result;
}

const KnownSequence* lookUp(std::string_view seq) {
  const std::string key = withoutModifiers(seq);
  const auto* it = std::find_if(std::begin(kKnown), std::end(kKnown),
                                [&](const KnownSequence& k) { return k.bytes == key; });
  return it == std::end(kKnown) ? nullptr : it;
}

// How many continuation bytes a leading UTF-8 byte announces (-1: not a leading byte).
int utf8Length(std::uint8_t lead) {
  if (lead >= 0xc2 && lead <= 0xdf) return 1;
  if (lead >= 0xe0 && lead <= 0xef) return 2;
  if (lead >= 0xf0 && lead <= 0xf4) return 3;
  return -1;
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes, Clock::time_point now) {
  for (const char c : bytes) step(static_cast<std::uint8_t>(c), now);
}

void KeyDecoder::expire(Clock::time_point now) {
  const auto due = deadline();
  if (!due || now < *due) return;
  if (state_ == State::Esc) codes_.push_back(kEsc);
  reset();
}

std::optional<KeyDecoder::Clock::time_point> KeyDecoder::deadline() const {
  if (state_ == State::Ground) return std::nullopt;
  return started_ +
         (state_ == State::Esc ? Clock::duration(kEscTimeout) : Clock::duration(kSequenceTimeout));
}

std::uint8_t KeyDecoder::nextCode() {
  const std::uint8_t code = codes_.front();
  codes_.pop_front();
  return code;
}

void KeyDecoder::step(std::uint8_t byte, Clock::time_point now) {
  switch (state_) {
    case State::Ground:
      return ground(byte, now);
    case State::Esc:
      return afterEsc(byte, now);
    case State::Csi:
    case State::Ss3:
      return inSequence(byte, now);
    case State::Text:
    case State::TextEsc:
      return inText(byte);
    case State::Mouse:
      if (--mouseMissing_ == 0) reset();
      return;
    case State::Utf8:
      return inUtf8(byte, now);
  }
}

void KeyDecoder::ground(std::uint8_t byte, Clock::time_point now) {
  if (byte == kEscByte) return start(State::Esc, now);
  if (byte == 0) return;  // Ctrl-Space
  if (byte == 127 || byte == 8) return codes_.push_back(kBackspace);
  if (byte == '\n' || byte == '\r') return codes_.push_back(kEnter);
  if (byte < 128) return codes_.push_back(byte);
  if (!utf8_) return emitCharacter(byte);
  utf8Missing_ = utf8Length(byte);
  if (utf8Missing_ < 0) return;
  utf8Char_ = byte & (0x3f >> utf8Missing_);
  start(State::Utf8, now);
}

void KeyDecoder::afterEsc(std::uint8_t byte, Clock::time_point now) {
  switch (byte) {
    case '[':
      sequence_ = "[";
      state_ = State::Csi;
      return;
    case 'O':
      sequence_ = "O";
      state_ = State::Ss3;
      return;
    case ']':
    case 'P':
    case '_':
    case '^':
    case 'X':
      state_ = State::Text;
      return;
    case kEscByte:  // the first ESC stood alone
      codes_.push_back(kEsc);
      return start(State::Esc, now);
    default:  // Alt with a key: not a key of ours
      reset();
  }
}

void KeyDecoder::inSequence(std::uint8_t byte, Clock::time_point now) {
  const bool linuxFunctionKey = sequence_ == "[[";
  if (linuxFunctionKey || isFinal(byte)) {
    sequence_.push_back(static_cast<char>(byte));
    if (sequence_ == "[[") return;  // Linux console F1-F5: ESC [ [ letter
    return finishSequence();
  }
  if ((isParameter(byte) || isIntermediate(byte)) && sequence_.size() < kMaxSequence) {
    sequence_.push_back(static_cast<char>(byte));
    return;
  }
  // A control byte or an overlong run breaks the sequence off; the byte counts anew.
  reset();
  step(byte, now);
}

void KeyDecoder::inText(std::uint8_t byte) {
  if (byte == 0x07) return reset();
  if (state_ == State::TextEsc && byte == '\\') return reset();
  state_ = byte == kEscByte ? State::TextEsc : State::Text;
}

void KeyDecoder::inUtf8(std::uint8_t byte, Clock::time_point now) {
  if ((byte & 0xc0) != 0x80) {
    reset();
    return step(byte, now);
  }
  utf8Char_ = (utf8Char_ << 6) | (byte & 0x3f);
  if (--utf8Missing_ > 0) return;
  const char32_t ch = utf8Char_;
  reset();
  emitCharacter(ch);
}

void KeyDecoder::finishSequence() {
  if (sequence_ == "[M") {  // X10 mouse report: three raw bytes follow
    mouseMissing_ = 3;
    state_ = State::Mouse;
    return;
  }
  const KnownSequence* known = lookUp(sequence_);
  reset();
  if (known == nullptr) return;
  if (known->extended) codes_.push_back(kExtended);
  codes_.push_back(known->code);
}

void KeyDecoder::emitCharacter(char32_t ch) {
  if (ch < 128) return;
  const std::uint8_t glyph = cp437::fromUnicode(ch);
  if (glyph != 0) codes_.push_back(glyph);
}

void KeyDecoder::start(State state, Clock::time_point now) {
  state_ = state;
  started_ = now;
}

void KeyDecoder::reset() {
  state_ = State::Ground;
  sequence_.clear();
  utf8Char_ = 0;
  utf8Missing_ = 0;
  mouseMissing_ = 0;
}

}  // namespace zk
