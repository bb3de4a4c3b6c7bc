// The high-score table in high.dat: recording a result and showing the table.
#pragma once

#include "console/console.hpp"
#include "scores/table_place.hpp"

namespace zk {

// score > 0 records a result, score < 0 shows the table, 0 does nothing more than
// set the field colours and home the cursor. The table is high.dat in the working
// directory unless the game was built to keep it elsewhere.
void HIGHSCORE(Console& con, int score, const TablePlace& place = TablePlace("."));

}  // namespace zk
