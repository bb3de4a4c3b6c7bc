#include "frontend/shared_table.hpp"

#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

namespace zk {
namespace {

std::string describe(const GroupIds& ids) {
  return "real " + std::to_string(ids.real) + ", effective " + std::to_string(ids.effective) +
         ", saved " + std::to_string(ids.saved);
}

// Gives the group up and checks it is gone from all three ids; the failure, if any.
std::optional<GroupFailure> dropGroup(const GroupIds& before, const GroupCalls& calls) {
  const GroupIds player{before.real, before.real, before.real};
  if (const int error = calls.set(player); error != 0) {
    return GroupFailure{"cannot give up group " + std::to_string(before.effective) + ": " +
                        std::strerror(error)};
  }
  GroupIds after;
  if (const int error = calls.get(after); error != 0) {
    return GroupFailure{std::string("cannot check the group ids: ") + std::strerror(error)};
  }
  if (after.real != player.real || after.effective != player.real || after.saved != player.real) {
    return GroupFailure{"group " + std::to_string(before.effective) +
                        " still held after giving it up (" + describe(after) + ")"};
  }
  // A process the player could trace would let them write the held table at will.
  if (const int error = calls.keepFromTracing(); error != 0) {
    return GroupFailure{std::string("cannot keep the game from being traced: ") +
                        std::strerror(error)};
  }
  return std::nullopt;
}

// With one of them closed the table would be opened in its place, and the terminal's
// output written into it (the C library opens them for a set-group-id program; this
// holds should it not).
bool standardDescriptorsOpen() {
  constexpr std::array<int, 3> kStandard{STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO};
  return std::ranges::all_of(kStandard, [](int fd) { return fcntl(fd, F_GETFD) >= 0; });
}

}  // namespace

GroupCalls systemGroupCalls() {
  return GroupCalls{
      [](GroupIds& ids) {
        return getresgid(&ids.real, &ids.effective, &ids.saved) == 0 ? 0 : errno;
      },
      [](const GroupIds& ids) {
        return setresgid(ids.real, ids.effective, ids.saved) == 0 ? 0 : errno;
      },
      [] { return prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0 ? 0 : errno; },
  };
}

std::variant<TablePlace, GroupFailure> settleTable(std::string_view tableDir,
                                                   const GroupCalls& calls) {
  const std::filesystem::path dir = tableDir.empty() ? std::filesystem::path(".") : tableDir;
  GroupIds ids;
  if (const int error = calls.get(ids); error != 0) {
    return GroupFailure{std::string("cannot read the group ids: ") + std::strerror(error)};
  }
  if (ids.effective == ids.real) return TablePlace(dir);
  if (!standardDescriptorsOpen()) {
    return GroupFailure{"standard input, output or error is closed: the table is not opened"};
  }
  // Opened while the group is held, and only where the build chose the directory: the
  // working directory is the player's, and anything there could be theirs.
  TablePlace place = tableDir.empty() ? TablePlace(dir) : TablePlace::openHeld(dir);
  if (auto failure = dropGroup(ids, calls)) return *failure;
  return place;
}

}  // namespace zk
