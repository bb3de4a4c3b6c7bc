// Showing the table: the whole screen as a picture, damaged and odd files, and the
// fresh table written when there is none.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "console/routines.hpp"
#include "scores/screens.hpp"
#include "scores/table_file.hpp"
#include "table_fixture.hpp"

namespace zk {
namespace {

// Lays down a table file, lets showTable draw it into a screen in memory, and checks text and
// colours row by row. The script of keys decides how far a run gets: with none, the wait at the
// end throws and leaves the full picture to look at, and with one key showTable goes on to clear
// the field. When there is no table the run ends in a ProcessExit instead, after a fresh one is
// written. The last test calls createFreshTable directly, to see the file's mode under several
// creation masks.
struct ShowTest : TableDirTest {
  // Shows the table from the field HIGHSCORE leaves it, stopping at the key wait,
  // where the picture is complete.
  void showUntilTheKey() {
    CLEARFIELD(con);
    con.gotoxy(1, 1);
    EXPECT_THROW(showTable(con, dir), ScriptExhausted);
  }
};

TEST_F(ShowTest, TheWholeScreen) {
  Table table = freshTable();
  table[0] = {12345, "Ann"};
  // Nineteen characters are the longest name that still leaves room for the terminating zero in
  // its field of 20.
  table[1] = {700, "abcdefghijklmnopqrs"};
  table[2] = {-7, "Bo b"};
  Bytes bytes = toBytes(encodeTable(table));
  // The fourth record starts at byte 72 and its name 4 bytes later, behind the score. Filling all
  // 20 bytes leaves no terminating zero, so the reader has to stop at the end of the field.
  std::fill_n(bytes.begin() + 3 * kRecordBytes + 4, kNameField, std::uint8_t{'W'});
  writeTable(bytes);
  showUntilTheKey();

  const std::string blank(40, ' ');
  const std::vector<std::string> expected = {
      "                 OF  FAME               ",
      "████ ████                               ",
      " ██   ██    ███   ███   ███             ",
      " ██   ██   █   █   █     █              ",
      " ███████   █████   █     █              ",
      " ██   ██   █   █   █  █  █  █           ",
      "████ ████ ███ ███ █████ █████           ",
      blank,
      " Ann                  12345             ",
      " abcdefghijklmnopqrs    700             ",
      " Bo b                    -7             ",
      " WWWWWWWWWWWWWWWWWWWW     0             ",
      " <none>                   0             ",
      " <none>                   0             ",
      " <none>                   0             ",
      " <none>                   0             ",
      " <none>                   0             ",
      " <none>                   0             ",
      blank,
      blank,
      blank,
      blank,
      blank,
      blank,
      "Highscore - Press any key to continue   ",
  };
  for (int r = 1; r <= 25; ++r)
    EXPECT_EQ(row(r), expected[static_cast<std::size_t>(r - 1)]) << "row " << r;
  // A table line covers 30 columns: a blank, 20 for the name, 6 for the score set to the right,
  // and 3 blanks. The other 10 keep the field's background.
  EXPECT_EQ(rowBackgrounds(con.screen(), 9), std::string(30, '1') + std::string(10, '0'));
  EXPECT_EQ(rowForegrounds(con.screen(), 9, 1, 30), std::string(30, 'e'));
}

TEST_F(ShowTest, AKeyClearsTheFieldAndLeavesPanelColours) {
  writeTable(toBytes(encodeTable(freshTable())));
  backend.keys({'x'});
  showTable(con, dir);
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(row(r), std::string(40, ' ')) << "row " << r;
  EXPECT_EQ(con.screen().foreground(), 15);
  EXPECT_EQ(con.screen().background(), 0);
}

TEST_F(ShowTest, DamagedFilesShowTheirWholeRecordsOnly) {
  Bytes longer = toBytes(encodeTable(freshTable()));
  longer.push_back('Z');
  Bytes controls = toBytes(encodeTable(freshTable()));
  const std::string escape = "\x1b[2J\n\r\a";
  // One more than the size takes the terminating zero along, so the name ends after these seven
  // characters whatever follows. Each must appear as a glyph in one cell and not act on the
  // screen.
  std::copy_n(escape.c_str(), escape.size() + 1, controls.begin() + 4);

  const struct {
    const char* what;
    Bytes bytes;
    int lines;
    std::string first;
  } cases[] = {
      {"empty", {}, 0, ""},
      {"100 bytes", Bytes(100, 0), 4, "                          0   "},
      {"241 bytes", longer, 10, " <none>                   0   "},
      {"control bytes", controls, 10, " ←[2J◙♪•                  0   "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeTable(c.bytes);
    showUntilTheKey();
    // An empty file has no first line to compare, and the next check then wants row 9 itself
    // blank.
    if (c.lines > 0) {
      EXPECT_EQ(row(9, 1, 30), c.first);
    }
    // The row below the last whole record: 100 bytes hold four records of 24 and 4 bytes over, so
    // rows 9 to 12 are filled and row 13 is blank.
    EXPECT_EQ(row(9 + c.lines, 1, 30), std::string(30, ' '));
    EXPECT_EQ(row(25, 1, 9), "Highscore");
  }
}

TEST_F(ShowTest, WithoutATableTheFreshOneIsWrittenAndTheProgramEnds) {
  // One key is scripted, and the last check wants it taken before the program ends.
  backend.keys({'x'});
  try {
    showTable(con, dir);
    ADD_FAILURE() << "the program went on";
  } catch (const ProcessExit& exit) {
    EXPECT_EQ(exit.status, 1);
  }
  // The file must be complete although the program ends with an error status.
  EXPECT_EQ(readBack(), toBytes(encodeTable(freshTable())));
  EXPECT_EQ(row(1), "Schwerer Ausnahmefehler                 ");
  EXPECT_EQ(rowForegrounds(con.screen(), 1, 1, 23), std::string(23, 'f'));
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(rowBackgrounds(con.screen(), r), std::string(40, '1'));
  EXPECT_EQ(backend.queuedKeys(), 0u);
}

// Writable by the owner alone whatever the mask, readable as it allows, and the mask
// left as it was.
TEST_F(ShowTest, TheFreshTableIsMadeUnderTheCreationMask) {
  const struct {
    const char* what;
    mode_t mask;
    mode_t mode;
  } cases[] = {
      {"umask 022", 022, 0644},
      {"umask 077", 077, 0600},
      {"umask 027", 027, 0640},
      {"umask 000", 0, 0644},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // umask can only be read by setting it, so the old mask is kept here to be put back.
    const mode_t was = umask(c.mask);
    const int error = createFreshTable(dir);
    // Restores the old mask and in the same call returns the one createFreshTable left. It stands
    // before the ASSERT, which would leave the test with the case's mask still set.
    EXPECT_EQ(umask(was), c.mask) << "the mask was changed";
    ASSERT_EQ(error, 0);
    struct stat st;
    ASSERT_EQ(stat(table().c_str(), &st), 0);
    // The expected mode is 0644 without the bits of the mask: 027 takes away the read bit of
    // others and gives 0640, while a mask of 0 adds no write bit for anyone else.
    EXPECT_EQ(st.st_mode & 07777, c.mode) << "mode 0" << std::oct << (st.st_mode & 07777);
    // The mask matters only when a file is created, so the next case needs the table gone.
    std::filesystem::remove(table());
  }
}

}  // namespace
}  // namespace zk
