// Checks the list files against what the door keeps true, and mends what
// can be mended without guessing:
//   - VELDRIX.IDX holds whole records, at most 500 (more: reported only,
//     the door drops them at its next rewrite);
//   - every board has its Created day (mended: its Verified day, as the
//     door reads it);
//   - every CommentNo lies within VELDRIX.DAT (mended: 0, no comment, as
//     the door reads it) and names a block no other board names (mended:
//     the second board gets a copy of the block);
//   - every block is named by a board (mended: unused blocks are dropped,
//     the last blocks moving into their places), and VELDRIX.DAT holds
//     whole blocks;
//   - every AdId has its file under DATA/ (mended: the AdId is cleared),
//     and every ad file there is named by a board (mended: removed when
//     its content is the ad its name says; another file is left alone).
// Repairs are written in a kill-safe order (see list_write.h).
#pragma once

#include <string>
#include <vector>

#include "tools/list/list_snapshot.h"

namespace listtool {

// The problems, one line each; none when the list is sound.
std::vector<std::string> CheckList(const std::string& home, const ListSnapshot& snapshot);

// Mends the list; returns what was done, one line each.
std::vector<std::string> RepairList(const std::string& home, const ListSnapshot& snapshot);

}  // namespace listtool
