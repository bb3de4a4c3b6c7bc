// Where the game's table is. Usually a directory, whose high.dat is found by name at
// each use and made fresh where there is none. In a set-group-id game it is the table
// opened once at start, while the group was held: that descriptor is all the game has
// of it, so it is read and written in place through it, never found by name again and
// never made; where the open failed, why is kept and is what every use reports.
#pragma once

#include <filesystem>

#include "scores/table_file.hpp"
#include "scores/table_open.hpp"

namespace zk {

class TablePlace {
 public:
  // The table by name in a directory (implicit: a directory is the usual place).
  TablePlace(std::filesystem::path dir);
  // The dir's high.dat opened for the whole run: for reading and writing, never
  // through a symbolic link (refused as kNotAFile), and without waiting on what is not
  // a regular file. On failure the place keeps the error.
  static TablePlace openHeld(const std::filesystem::path& dir);

  bool held() const { return held_; }
  int heldError() const { return heldError_; }
  int heldDescriptor() const { return fd_.get(); }

  TableRead read(TableAccess access) const;
  RecordOutcome record(const ScoreEntry& entry, const LockWait& wait) const;
  // Only a directory gets a fresh table: a held table's directory is not the
  // player's to write in.
  bool mayCreate() const { return !held_; }
  int createFresh() const;

 private:
  TablePlace() = default;

  std::filesystem::path dir_;
  bool held_ = false;
  Descriptor fd_;
  int heldError_ = 0;
};

}  // namespace zk
