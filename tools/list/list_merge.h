// Merging boards read from an export into the list: which are added, which
// update a board of the list, which change nothing and which are refused.
// Nothing here touches a file; list_write makes the plan real.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/list/incoming_board.h"
#include "tools/list/list_snapshot.h"

namespace listtool {

// The door's own name: the author of boards that came from elsewhere (only
// the sysop may edit them in the door).
constexpr const char* kDoorName = "Veldrix";

enum class BoardChange { None, Record, RecordAndComment, New };

struct MergedBoard {
  ListBoard Board;  // the board as it is to be (CommentNo as on disk; 0 for a new one)
  BoardChange Change = BoardChange::None;
};

struct MergeReport {
  std::vector<std::string> Added, Updated, Unchanged;
  std::vector<std::string> Refused;  // "place "name": reason"
};

struct MergePlan {
  std::vector<MergedBoard> Boards;  // the list's boards and the new ones, in the door's name order
  MergeReport Report;
};

// A board matches an entry whose name is the same ignoring case, or whose
// phone number is the same exactly; a match is updated only by a later
// Verified day, keeping its AddedBy, Created and comment block; a board
// matching two entries is refused; a new board is added as of `today` by
// the door, while the list has room.
MergePlan PlanMerge(const ListSnapshot& list, const IncomingList& incoming, std::int32_t today);

}  // namespace listtool
