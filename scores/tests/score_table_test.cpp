// The file image: a golden table byte for byte, and what damaged images decode to.
#include "scores/score_table.hpp"

#include <gtest/gtest.h>

#include <string>

#include "table_fixture.hpp"

namespace zk {
namespace {

// Checks the conversion between tables and file images in memory, without touching a file.
// Expected images are built record by record from a four-byte score and a zero-padded name field,
// independently of encodeTable, so an error there cannot hide in the expectation. Damaged images
// then go through decodeTable, and completeTable fills the result up to ten records before it is
// encoded again.
void appendRecord(Bytes& out, std::initializer_list<std::uint8_t> score, std::string_view name) {
  out.insert(out.end(), score);
  out.insert(out.end(), name.begin(), name.end());
  out.insert(out.end(), kNameField - name.size(), 0);
}

TEST(ScoreTableImage, MatchesTheGoldenBytes) {
  Table table = freshTable();
  // Scores are stored lowest byte first, so this one becomes 04 03 02 01, and -2 becomes FE FF FF
  // FF.
  table[0] = {0x01020304, "Zed"};
  table[1] = {-2, "Ann"};
  // The explicit length keeps the zero byte inside the string; encoding must stop there and store
  // only "Lo".
  table[2] = {7, std::string("Lo\0ng", 5)};
  table[3] = {9, "abcdefghijklmnopqrstuvwxyz"};

  Bytes golden;
  appendRecord(golden, {0x04, 0x03, 0x02, 0x01}, "Zed");
  appendRecord(golden, {0xFE, 0xFF, 0xFF, 0xFF}, "Ann");
  appendRecord(golden, {7, 0, 0, 0}, "Lo");
  appendRecord(golden, {9, 0, 0, 0}, "abcdefghijklmnopqrs");
  for (int k = 4; k < kTableRecords; ++k) appendRecord(golden, {0, 0, 0, 0}, "<none>");

  EXPECT_EQ(toBytes(encodeTable(table)), golden);
  const std::vector<ScoreEntry> back = decodeTable(golden);
  ASSERT_EQ(back.size(), 10u);
  EXPECT_EQ(back[0], (ScoreEntry{0x01020304, "Zed"}));
  EXPECT_EQ(back[1], (ScoreEntry{-2, "Ann"}));
  EXPECT_EQ(back[3].name, "abcdefghijklmnopqrs");
  EXPECT_EQ(back[9], freshEntry());
}

TEST(ScoreTableImage, DamagedImagesGiveTheirWholeRecords) {
  Bytes unterminated = toBytes(encodeTable(freshTable()));
  std::fill_n(unterminated.begin() + 4, kNameField, std::uint8_t{'N'});
  Bytes controls = toBytes(encodeTable(freshTable()));
  const std::string escape = "\x1b[2J\n";
  std::copy_n(escape.c_str(), escape.size() + 1, controls.begin() + 4);
  Bytes longer = toBytes(encodeTable(freshTable()));
  longer.push_back(0x55);

  // Records take 24 bytes and a partial one is dropped: 100 bytes hold four and leave 4 over, 23
  // bytes hold none.
  const struct {
    const char* what;
    Bytes bytes;
    std::size_t records;
    std::string firstName;
  } cases[] = {
      {"empty", {}, 0, ""},
      {"100 bytes", Bytes(100, 0), 4, ""},
      {"23 bytes", Bytes(23, 'x'), 0, ""},
      {"241 bytes", longer, 10, "<none>"},
      {"name without terminator", unterminated, 10, std::string(20, 'N')},
      {"control bytes", controls, 10, escape},
  };
  for (const auto& c : cases) {
    const std::vector<ScoreEntry> entries = decodeTable(c.bytes);
    EXPECT_EQ(entries.size(), c.records) << c.what;
    if (!entries.empty()) {
      EXPECT_EQ(entries[0].name, c.firstName) << c.what;
    }
  }
}

TEST(ScoreTableImage, AnUnterminatedNameIsWrittenBackTerminated) {
  Bytes bytes = toBytes(encodeTable(freshTable()));
  std::fill_n(bytes.begin() + 4, kNameField, std::uint8_t{'N'});
  const TableImage again = encodeTable(completeTable(decodeTable(bytes)));
  // Decoding gives all 20 letters, but encoding keeps 19 and puts the terminator in the last byte
  // of the field.
  EXPECT_EQ(std::string(again.begin() + 4, again.begin() + 24), std::string(19, 'N') + '\0');
}

TEST(ScoreTableImage, MissingRecordsCountAsFresh) {
  const Table table = completeTable(decodeTable(Bytes(48, 0)));
  EXPECT_EQ(table[1], (ScoreEntry{0, ""}));
  EXPECT_EQ(table[2], freshEntry());
  EXPECT_EQ(table[9], freshEntry());
}

}  // namespace
}  // namespace zk
