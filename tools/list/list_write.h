// Writing a changed list back in an order that survives a kill at any file
// operation, as the door's own saves do: the files hold the old list, or
// the new one, or either with comment blocks no board names (which check
// --repair removes).
//   1. New advertisement files go under DATA/ (each through a temporary
//      file and a rename); no board names them yet.
//   2. The new boards' comments, and a spare copy of each new comment for
//      a board that keeps its block, are appended to VELDRIX.DAT: unnamed.
//   3. VELDRIX.IDX is rewritten (temporary file and rename) with the new
//      boards and the changed ones, the latter on their spare blocks. This
//      rename is the moment the new list takes over.
//   4. Each such board's own block, which nothing names now, gets its new
//      comment; VELDRIX.IDX is rewritten with the boards on their own
//      blocks again, and the spares are cut off.
//   5. Advertisement files that no board names any more are removed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/list/list_merge.h"

namespace listtool {

// `blocksOnDisk`: the whole blocks VELDRIX.DAT holds now; `oldAdIds`: the
// ads the boards named before. A failing file operation ends the program
// as a run-time fault (the files are then as a kill there would leave them).
void WriteBoards(const std::string& home, int blocksOnDisk, const std::vector<MergedBoard>& boards,
                 const std::vector<std::uint32_t>& oldAdIds);

// True when the plan changes anything at all.
bool ChangesAnything(const std::vector<MergedBoard>& boards);

}  // namespace listtool
