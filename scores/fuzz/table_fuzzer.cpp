// Feeds arbitrary table files, names and scores to the table code: decode, rank,
// insert and encode in memory, then the same through the locked re-read and the
// replace (or the write in place) in a temporary directory. Every table written must
// be a valid one.
//
// Input: a little-endian int32 score; one byte whose low five bits give the name's
// length and whose high three the setting (0x20: the table has a second hard link,
// so it is written in place; 0x40: there is no table, so the fresh one is made first
// and the rest of the input is not used; 0x80: another descriptor holds the lock
// until the first wait); the name; and the rest as the contents of high.dat.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_require.hpp"
#include "scores/score_table.hpp"
#include "scores/table_file.hpp"
#include "scratch_dir.hpp"

namespace {

using zk::kNameField;
using zk::kRecordBytes;
using zk::kTableBytes;
using zk::kTableRecords;
using zk::require;

void requireValid(const std::vector<std::uint8_t>& image) {
  require(image.size() == kTableBytes, "a table is 240 bytes");
  for (std::size_t k = 0; k < kTableRecords; ++k) {
    const auto name = image.begin() + static_cast<std::ptrdiff_t>(k * kRecordBytes + 4);
    require(std::find(name, name + kNameField, 0) != name + kNameField,
            "a name ends within its 20 bytes");
  }
}

// Made on first use and removed when the run ends.
const std::filesystem::path& scratch() {
  static const zk::ScratchDir made("zk-fuzz");
  return made.path();
}

std::vector<std::uint8_t> slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

struct Input {
  zk::ScoreEntry entry;
  std::vector<std::uint8_t> file;
  bool secondLink = false;
  bool fresh = false;
  bool lockedElsewhere = false;
};

Input split(const std::uint8_t* data, std::size_t size) {
  Input input;
  if (size < 5) return input;
  input.entry.score = static_cast<std::int32_t>(data[0] | data[1] << 8 | data[2] << 16 |
                                                static_cast<std::uint32_t>(data[3]) << 24);
  input.secondLink = (data[4] & 0x20) != 0;
  input.fresh = (data[4] & 0x40) != 0;
  input.lockedElsewhere = (data[4] & 0x80) != 0;
  const std::size_t length = std::min<std::size_t>(data[4] % 32, size - 5);
  input.entry.name.assign(data + 5, data + 5 + length);
  input.file.assign(data + 5 + length, data + size);
  return input;
}

void inMemory(const Input& input) {
  zk::Table table = zk::completeTable(zk::decodeTable(input.file));
  const int slot = zk::findSlot(table, input.entry.score);
  require(slot >= 0 && slot <= kTableRecords, "a slot within the table or just below");
  zk::insertEntry(table, slot, input.entry);
  const zk::TableImage image = zk::encodeTable(table);
  requireValid({image.begin(), image.end()});
  require(zk::decodeTable(image).size() == kTableRecords, "ten records read back");
}

void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// The table as the input sets it up: what it holds before the recording.
std::vector<std::uint8_t> layTable(const Input& input, const std::filesystem::path& table) {
  std::filesystem::remove(scratch() / "link");
  if (input.fresh) {
    std::filesystem::remove(table);
    require(zk::createFreshTable(scratch()) == 0, "the fresh table is made where there is none");
  } else {
    writeFile(table, input.file);
  }
  if (input.secondLink) std::filesystem::create_hard_link(table, scratch() / "link");
  return slurp(table);
}

void onDisk(const Input& input) {
  const std::filesystem::path table = zk::tablePath(scratch());
  const std::vector<std::uint8_t> before = layTable(input, table);
  if (input.fresh) {
    const zk::TableImage fresh = zk::encodeTable(zk::freshTable());
    require(before == std::vector<std::uint8_t>(fresh.begin(), fresh.end()), "the fresh table");
  }
  zk::Descriptor holder;
  if (input.lockedElsewhere) {
    holder.reset(open(table.c_str(), O_RDONLY | O_CLOEXEC));
    require(flock(holder.get(), LOCK_EX | LOCK_NB) == 0, "the lock taken elsewhere");
  }
  int waits = 0;
  const zk::RecordOutcome outcome = zk::recordEntry(scratch(), input.entry, [&] {
    ++waits;
    holder.reset(-1);
    return waits < 3;
  });
  require(outcome.error == 0, "recording into a writable directory succeeds");
  require(outcome.unsure == zk::Unsure::Nothing, "nothing left unsure on a sound disk");
  require(input.lockedElsewhere == (waits > 0), "a wait only while the lock is held elsewhere");
  const std::vector<std::uint8_t> after = slurp(table);
  if (input.secondLink) require(slurp(scratch() / "link") == after, "the link shares the table");
  if (outcome.slot < kTableRecords) {
    requireValid(after);
    require(
        zk::decodeTable(after)[static_cast<std::size_t>(outcome.slot)].score == input.entry.score,
        "the entry at its slot");
  } else {
    require(after == before, "a score that does not make the table changes nothing");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Input input = split(data, size);
  inMemory(input);
  onDisk(input);
  return 0;
}
