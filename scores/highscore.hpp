// The high-score table in high.dat: recording a result and showing the table.
#pragma once

#include "console/console.hpp"

namespace zk {

// score > 0 records a result, score < 0 shows the table, 0 does nothing more than
// set the field colours and home the cursor.
void HIGHSCORE(Console& con, int score);

}  // namespace zk
