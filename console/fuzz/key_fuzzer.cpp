// Drives the key decoder with any bytes at any timing: bytes fed for the queue or for
// a waiting reader, time passing, codes taken, queued codes discarded. Whatever
// happens, a 0 handed out is followed by its second code (never itself a 0), and
// nothing waits longer than the timeout after its last byte.
//
// Input: a run of steps, each one byte. Its low two bits choose the step, the rest
// (0-63) is its parameter: feed the next parameter+1 bytes (0: for the queue, 1: for
// a reader), let parameter milliseconds pass and expire, or take up to parameter
// codes (63: discard instead).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "console/key_decoder.hpp"
#include "fuzz_require.hpp"

namespace {

using zk::KeyDecoder;
using zk::require;
using Clock = KeyDecoder::Clock;

class Run {
 public:
  void step(std::uint8_t op, std::string_view& rest) {
    const int parameter = op >> 2;
    switch (op & 3) {
      case 0:
      case 1:
        feed(rest, static_cast<std::size_t>(parameter) + 1,
             (op & 3) == 0 ? KeyDecoder::Intake::Queue : KeyDecoder::Intake::Reader);
        break;
      case 2:
        now_ += std::chrono::milliseconds(parameter);
        decoder_.expire(now_);
        if (lastByte_ && now_ >= *lastByte_ + KeyDecoder::kEscTimeout) {
          require(!decoder_.deadline(), "nothing waits past the timeout after its last byte");
        }
        break;
      default:
        if (parameter == 63) {
          decoder_.discardCodes();
        } else {
          take(parameter);
        }
    }
    require(!secondDue_ || decoder_.hasCode(), "a 0 is followed by its second code");
    if (const auto due = decoder_.deadline()) {
      require(lastByte_ && *due <= *lastByte_ + KeyDecoder::kEscTimeout,
              "a deadline is at most the timeout after the last byte");
    }
  }

 private:
  void feed(std::string_view& rest, std::size_t count, KeyDecoder::Intake intake) {
    const std::string_view bytes = rest.substr(0, count);
    rest.remove_prefix(bytes.size());
    if (bytes.empty()) return;
    decoder_.feed(bytes, now_, intake);
    lastByte_ = now_;
  }

  void take(int count) {
    for (int i = 0; i < count && decoder_.hasCode(); ++i) {
      const std::uint8_t code = decoder_.nextCode();
      if (secondDue_) require(code != 0, "a second code is never 0");
      secondDue_ = !secondDue_ && code == 0;
    }
  }

  KeyDecoder decoder_;
  Clock::time_point now_{std::chrono::hours(1)};
  std::optional<Clock::time_point> lastByte_;
  bool secondDue_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  Run run;
  while (!rest.empty()) {
    const auto op = static_cast<std::uint8_t>(rest.front());
    rest.remove_prefix(1);
    run.step(op, rest);
  }
  return 0;
}
