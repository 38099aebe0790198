// Deleting entries: the view, their advertisements, their comment blocks and
// their records, with both list files compacted so that no gap remains.
//
// The files change in an order that survives a kill at any moment: the list
// on disk is always the old one, the new one, or the new one with a comment
// block that no entry names (which the next start-up drops, in this same
// order).
//   1. VELDRIX.IDX is rewritten (temporary file and rename) without the
//      deleted entries; their blocks are now unnamed.
//   2. Each block that compaction moves is copied into its new place, which
//      was a deleted entry's block and so is unnamed.
//   3. VELDRIX.IDX is rewritten with the moved blocks' owners renumbered.
//   4. VELDRIX.DAT is cut after its last block still in use.
// The in-place compaction this replaces left the last board twice, or two
// boards on one block, when a kill fell between its steps.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "door/records/bbs_record.h"

namespace store {

struct DeleteOutcome {
  bool Deleted = false;            // i named an entry
  bool SearchViewEmptied = false;  // the search view lost its last line: the full list is shown
};

// Deletes the entry at list position i (1..Count). The last comment block
// moves into the freed block's place, so block numbers stay 1..n; an empty
// search view returns to the full list; an empty list gets the default
// entries. The caller draws what the change needs (the title line in place
// of the search-mode line after an emptied view).
DeleteOutcome DeleteEntry(int i);

// Several deletes as one change of the files (the start-up purge): each
// entry leaves the list in memory exactly as a single delete would take it,
// and FinishDeletes writes the files once, ending byte for byte where the
// single deletes one after another would have left them.
struct DeleteRun {
  int BlocksBefore = 0;  // in VELDRIX.DAT when the run began
  int Blocks = 0;        // as the deletes so far leave it
  std::vector<int> Source;  // Source[k]: the block, as the run found the file, now due at k
  std::map<const BbsRecord*, std::uint16_t> OldNumbers;  // renumbered owners: number on disk
  std::vector<std::uint32_t> AdIds;  // advertisements of the deleted entries
  bool Any = false;
};

DeleteRun BeginDeletes();
// Takes entry i out of the list in memory and logs it.
void DeleteInRun(DeleteRun& run, int i);
// Plans the comment blocks that no entry names out of VELDRIX.DAT: the
// named blocks beyond the ones kept move into the unnamed places and their
// owners are renumbered, in the order a delete makes its moves.
void PlanUnnamedBlocks(DeleteRun& run);
// Writes both files, removes advertisements no entry names any more.
void FinishDeletes(DeleteRun& run);

}  // namespace store
