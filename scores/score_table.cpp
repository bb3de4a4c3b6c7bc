// The table's records at explicit byte offsets, never as a written struct, so the
// file does not depend on padding or the machine's byte order.
#include "scores/score_table.hpp"

#include <algorithm>
#include <utility>

namespace zk {
namespace {

// Bytes are taken from the highest, index 3, down to 0, so the file is little-endian on every
// machine: 44, 1, 0, 0 reads as 300. Shifting is done unsigned to keep the sign bit out of it.
std::int32_t readScore(std::span<const std::uint8_t, kRecordBytes> bytes) {
  std::uint32_t bits = 0;
  for (int i = 3; i >= 0; --i) bits = (bits << 8) | bytes[static_cast<std::size_t>(i)];
  return static_cast<std::int32_t>(bits);
}

void writeRecord(std::span<std::uint8_t, kRecordBytes> out, const ScoreEntry& entry) {
  const auto bits = static_cast<std::uint32_t>(entry.score);
  for (std::size_t i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(bits >> (8 * i));
  // The name stops at its first zero byte or at kNameChars, whichever is sooner; find gives npos
  // without a zero, which min then ignores. kNameChars must stay below kNameField so that a
  // closing zero remains.
  const std::string_view name(entry.name.data(),
                              std::min({entry.name.size(), kNameChars, entry.name.find('\0')}));
  std::fill(out.begin() + 4, out.end(), std::uint8_t{0});
  std::copy(name.begin(), name.end(), out.begin() + 4);
}

// A field without a zero byte yields all its bytes as the name, never reading beyond the record.
ScoreEntry decodeRecord(std::span<const std::uint8_t, kRecordBytes> bytes) {
  const auto field = bytes.subspan<4, kNameField>();
  const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
  return ScoreEntry{readScore(bytes), std::string(field.begin(), end)};
}

}  // namespace

ScoreEntry freshEntry() { return ScoreEntry{0, "<none>"}; }

Table freshTable() {
  Table table;
  table.fill(freshEntry());
  return table;
}

std::vector<ScoreEntry> decodeTable(std::span<const std::uint8_t> bytes) {
  std::vector<ScoreEntry> entries;
  // A partial record at the end is dropped and anything past kTableRecords ignored, so an empty
  // file gives no entries.
  const std::size_t whole = std::min<std::size_t>(bytes.size() / kRecordBytes, kTableRecords);
  for (std::size_t k = 0; k < whole; ++k) {
    entries.push_back(decodeRecord(bytes.subspan(k * kRecordBytes).first<kRecordBytes>()));
  }
  return entries;
}

Table completeTable(const std::vector<ScoreEntry>& entries) {
  Table table = freshTable();
  const std::size_t count = std::min<std::size_t>(entries.size(), kTableRecords);
  std::copy_n(entries.begin(), count, table.begin());
  return table;
}

TableImage encodeTable(const Table& table) {
  TableImage image{};
  for (std::size_t k = 0; k < table.size(); ++k) {
    writeRecord(std::span(image).subspan(k * kRecordBytes).first<kRecordBytes>(), table[k]);
  }
  return image;
}

// Searches upwards from the last place and returns the slot below the first entry not beaten, so a
// tie ranks under the older score. With 90, 50, 50 and then zeros, 50 gets slot 3. A result of
// kTableRecords means no place.
int findSlot(const Table& table, std::int32_t score) {
  for (int k = kTableRecords - 1; k >= 0; --k) {
    if (score <= table[static_cast<std::size_t>(k)].score) return k + 1;
  }
  return 0;
}

void insertEntry(Table& table, int slot, ScoreEntry entry) {
  if (slot < 0 || slot >= kTableRecords) return;
  // The ranges overlap, so the move must run from the back. The last entry drops out.
  std::move_backward(table.begin() + slot, table.end() - 1, table.end());
  table[static_cast<std::size_t>(slot)] = std::move(entry);
}

}  // namespace zk
