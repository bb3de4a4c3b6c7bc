// The table a game plays with, settled first thing in main. A game built with a table
// directory keeps its table there; one that is also set-group-id (an installed
// package's) opens that table with the group, then gives the group up for good, real,
// effective and saved id alike, before it reads anything else (the command line, the
// terminal's description, a key): the group opens that one file and does nothing else.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include "scores/table_place.hpp"

namespace zk {

struct GroupIds {
  gid_t real = 0;
  gid_t effective = 0;
  gid_t saved = 0;
};

// The system calls the group is given up with, so that tests can stand in for them;
// each returns 0 or an errno value.
struct GroupCalls {
  std::function<int(GroupIds&)> get;        // getresgid
  std::function<int(const GroupIds&)> set;  // setresgid
  std::function<int()> keepFromTracing;     // the process no longer dumpable
};
GroupCalls systemGroupCalls();

// Why a set-group-id game could not give its group up, for one line on standard error.
struct GroupFailure {
  std::string what;
};

// The status of a game ended that way (sysexits' EX_OSERR).
inline constexpr int kGroupFailure = 71;

// tableDir is the directory the game was built with (empty: the working directory).
// Not set-group-id: the table by name there. Set-group-id: the group is given up in
// any case; with a table directory, its high.dat is opened first and held.
std::variant<TablePlace, GroupFailure> settleTable(std::string_view tableDir,
                                                   const GroupCalls& calls);

}  // namespace zk
