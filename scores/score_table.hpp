// The high-score table in memory and its 240-byte file image: ten 24-byte records,
// each a little-endian signed 32-bit score and a 20-byte zero-terminated name, highest
// score first. Also where a new score ranks and how it is inserted.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zk {

struct ScoreEntry {
  std::int32_t score = 0;
  std::string name;  // at most 19 bytes when written; a damaged file may give 20
  friend bool operator==(const ScoreEntry&, const ScoreEntry&) = default;
};

inline constexpr int kTableRecords = 10;
inline constexpr std::size_t kRecordBytes = 24;
inline constexpr std::size_t kNameField = 20;
inline constexpr std::size_t kNameChars = kNameField - 1;
inline constexpr std::size_t kTableBytes = kRecordBytes * kTableRecords;

using Table = std::array<ScoreEntry, kTableRecords>;
using TableImage = std::array<std::uint8_t, kTableBytes>;

ScoreEntry freshEntry();  // 0, "<none>"
Table freshTable();

// The whole records the bytes hold, at most ten; a partial record is dropped. A name
// is the bytes up to the first zero, at most 20.
std::vector<ScoreEntry> decodeTable(std::span<const std::uint8_t> bytes);
// Ten records, the missing ones fresh.
Table completeTable(const std::vector<ScoreEntry>& entries);

// Names are cut to 19 bytes (and at any zero) and zero-filled to 20.
TableImage encodeTable(const Table& table);

// The slot 0-9 the score takes, or kTableRecords when it does not make the table.
// Searched from the bottom; of equal scores the earlier entry stays above.
int findSlot(const Table& table, std::int32_t score);
// The entry at its slot, those below one slot down, the old tenth dropped; a slot
// outside the table changes nothing.
void insertEntry(Table& table, int slot, ScoreEntry entry);

}  // namespace zk
