// Key decoding: a byte-at-a-time state machine that finds where an escape sequence
// ends from its syntax (CSI and SS3 up to their final byte, the X10 mouse report's
// three bytes), then one table lookup. The program never asks the terminal for a
// report, so ESC with any other byte is Alt with a key, and gives nothing; ESC before
// a key's own sequence (rxvt's Alt with an arrow) is Alt too, and the key is the key,
// as it is with modifier parameters.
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

void KeyDecoder::feed(std::string_view bytes, Clock::time_point now, Intake intake) {
  bounded_ = intake == Intake::Queue;
  for (const char c : bytes) {
    lastByte_ = now;
    step(static_cast<std::uint8_t>(c));
  }
  bounded_ = true;
}

void KeyDecoder::expire(Clock::time_point now) {
  const auto due = deadline();
  if (!due || now < *due) return;
  if (state_ == State::EscEsc) push(kEsc);
  if (state_ == State::Esc || state_ == State::EscEsc) push(kEsc);
  reset();
}

std::optional<KeyDecoder::Clock::time_point> KeyDecoder::deadline() const {
  if (state_ == State::Ground) return std::nullopt;
  return lastByte_ + kEscTimeout;
}

std::uint8_t KeyDecoder::nextCode() {
  const Keystroke key = keys_.front();
  if (key.extended && !secondDue_) {
    secondDue_ = true;
    return kExtended;
  }
  keys_.pop_front();
  secondDue_ = false;
  return key.code;
}

void KeyDecoder::discardCodes() { keys_.erase(keys_.begin() + (secondDue_ ? 1 : 0), keys_.end()); }

void KeyDecoder::step(std::uint8_t byte) {
  switch (state_) {
    case State::Ground:
      return ground(byte);
    case State::Esc:
      return afterEsc(byte);
    case State::EscEsc:
      return afterEscEsc(byte);
    case State::Sequence:
      return inSequence(byte);
    case State::Mouse:
      return inMouse(byte);
    case State::Utf8:
      return inUtf8(byte);
  }
}

void KeyDecoder::ground(std::uint8_t byte) {
  if (byte == kEscByte) {
    state_ = State::Esc;
    return;
  }
  if (byte == 0) return;  // Ctrl-Space
  if (byte == 127 || byte == 8) return push(kBackspace);
  if (byte == '\n' || byte == '\r') return push(kEnter);
  if (byte < 128) return push(byte);
  if (!utf8_) return emitCharacter(byte);
  utf8Missing_ = utf8Length(byte);
  if (utf8Missing_ < 0) return;
  utf8Char_ = byte & (0x3f >> utf8Missing_);
  state_ = State::Utf8;
}

void KeyDecoder::afterEsc(std::uint8_t byte) {
  switch (byte) {
    case '[':
      sequence_ = "[";
      state_ = State::Sequence;
      return;
    case 'O':
      sequence_ = "O";
      state_ = State::Sequence;
      return;
    case kEscByte:
      state_ = State::EscEsc;
      return;
    default:  // Alt with a key: not a key of ours
      reset();
  }
}

// The first ESC is Alt's, where a sequence follows; otherwise it stood alone, and the
// second goes on as an ESC of its own.
void KeyDecoder::afterEscEsc(std::uint8_t byte) {
  if (byte != '[' && byte != 'O') push(kEsc);
  state_ = State::Esc;
  afterEsc(byte);
}

void KeyDecoder::inSequence(std::uint8_t byte) {
  // ESC [ [ and a letter are the Linux console's F1-F5: its second [ is not yet final.
  const bool linuxFunctionKey = sequence_ == "[[";
  if (isFinal(byte)) {
    sequence_.push_back(static_cast<char>(byte));
    if (!linuxFunctionKey && sequence_ == "[[") return;
    return finishSequence();
  }
  if (!linuxFunctionKey && (isParameter(byte) || isIntermediate(byte))) {
    // Past the longest kept, the rest is read and dropped: only the first parameter
    // names a key.
    if (sequence_.size() < kMaxSequence) sequence_.push_back(static_cast<char>(byte));
    return;
  }
  breakOff(byte);
}

// A mouse report's bytes are all printable: a control byte (an ESC above all) is a
// key of its own.
void KeyDecoder::inMouse(std::uint8_t byte) {
  if (byte < 0x20) return breakOff(byte);
  if (--mouseMissing_ == 0) reset();
}

void KeyDecoder::inUtf8(std::uint8_t byte) {
  if ((byte & 0xc0) != 0x80) return breakOff(byte);
  utf8Char_ = (utf8Char_ << 6) | (byte & 0x3f);
  if (--utf8Missing_ > 0) return;
  const char32_t ch = utf8Char_;
  reset();
  emitCharacter(ch);
}

// A byte that cannot continue the sequence breaks it off and counts anew.
void KeyDecoder::breakOff(std::uint8_t byte) {
  reset();
  step(byte);
}

void KeyDecoder::finishSequence() {
  if (sequence_ == "[M") {  // X10 mouse report: three raw bytes follow
    mouseMissing_ = 3;
    state_ = State::Mouse;
    return;
  }
  const KnownSequence* known = lookUp(sequence_);
  reset();
  if (known != nullptr) push(known->code, known->extended);
}

void KeyDecoder::emitCharacter(char32_t ch) {
  if (ch < 128) return;
  const std::uint8_t glyph = cp437::fromUnicode(ch);
  if (glyph != 0) push(glyph);
}

void KeyDecoder::push(std::uint8_t code, bool extended) {
  if (bounded_ && keys_.size() >= kQueuedKeys) return;
  keys_.push_back({code, extended});
}

void KeyDecoder::reset() {
  state_ = State::Ground;
  sequence_.clear();
  utf8Char_ = 0;
  utf8Missing_ = 0;
  mouseMissing_ = 0;
}

}  // namespace zk
