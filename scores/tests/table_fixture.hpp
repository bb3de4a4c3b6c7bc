// A temporary directory per test for high.dat, helpers to lay down and read back
// table files, and a console on the in-memory backend.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "console/memory_backend.hpp"
#include "scores/score_table.hpp"
#include "scores/table_file.hpp"
#include "scratch_dir.hpp"

namespace zk {

using Bytes = std::vector<std::uint8_t>;

inline Bytes toBytes(const TableImage& image) { return Bytes(image.begin(), image.end()); }

// Ten scores that fill a table.
inline const std::vector<int> kTen = {100, 50, 45, 40, 35, 30, 25, 20, 15, 10};

inline void writeBytes(const std::filesystem::path& file, const Bytes& bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

inline Bytes readBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// A table of the given scores named "P<score>", the space after each terminator
// filled with junk, which means nothing but shows whether a record was rewritten.
inline Bytes tableWithJunk(const std::vector<int>& scores) {
  Table table = freshTable();
  for (std::size_t k = 0; k < scores.size(); ++k) {
    table[k] = ScoreEntry{scores[k], "P" + std::to_string(scores[k])};
  }
  Bytes bytes = toBytes(encodeTable(table));
  for (std::size_t k = 0; k < kTableRecords; ++k) {
    const std::size_t name = k * kRecordBytes + 4;
    for (std::size_t i = table[k].name.size() + 1; i < kNameField; ++i) bytes[name + i] = 0xAA;
  }
  return bytes;
}

struct TableDirTest : ::testing::Test {
  ScratchDir scratch{"zk-scores"};
  const std::filesystem::path& dir = scratch.path();
  MemoryBackend backend;
  Console con{backend};

  // Writable again, so that the scratch directory can be removed.
  void TearDown() override { std::filesystem::permissions(dir, std::filesystem::perms::owner_all); }

  std::filesystem::path table() const { return tablePath(dir); }
  void writeTable(const Bytes& bytes) const { writeBytes(table(), bytes); }
  Bytes readBack() const { return readBytes(table()); }
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string row(int r) const { return rowText(con.screen(), r); }
  std::string row(int r, int from, int to) const { return rowText(con.screen(), r, from, to); }
};

}  // namespace zk
