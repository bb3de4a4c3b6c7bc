// The scores tests' definition of the seam of table_steps.hpp where a system call of
// a table write can be made to fail.
#pragma once

#include <functional>
#include <map>

#include "scores/table_steps.hpp"

namespace zk {

// What the seam does at the nth call of each kind (0: the call goes ahead), and how
// many of each kind were asked for.
using CallFault = std::function<int(TableCall, int)>;
extern CallFault callFault;
extern std::map<TableCall, int> callsMade;

// The nth call of the kind fails with the error; the others go ahead.
inline CallFault failing(TableCall which, int error, int nth = 1) {
  return [=](TableCall call, int count) { return call == which && count == nth ? error : 0; };
}

}  // namespace zk
