#include "door/store/list_delete.h"

#include <algorithm>
#include <set>

#include "door/context/activity_log.h"
#include "door/records/hex_id.h"
#include "door/records/list_files.h"
#include "door/store/default_list.h"
#include "door/store/list_store.h"
#include "door/store/list_view.h"
#include "platform/dos_file.h"
#include "platform/environment.h"
#include "platform/termination.h"

namespace store {

namespace {

void LeaveView(BbsList& list, int i) {
  if (!list.SearchMode) {
    --list.VisibleCount;
    return;
  }
  int line = 0;
  for (int k = 1; k <= list.VisibleCount && line == 0; ++k)
    if (list.View[k] == i) line = k;
  if (line != 0) {
    for (int k = line; k < list.VisibleCount; ++k) list.View[k] = list.View[k + 1];
    --list.VisibleCount;
  }
  for (int k = 1; k <= list.VisibleCount; ++k)
    if (list.View[k] > i) --list.View[k];
}

// The deleted entry's block k is refilled with the last block n, whose
// owner is renumbered; the run only notes the move, FinishDeletes makes it.
// A list may hold two boards on one block (a delete killed half-way could
// leave that): a shared block k stays with the other board, and every
// owner of a shared last block moves with it.
// Blocks at the end that no entry names (a kill or a refused save left
// them) are cut off with it rather than stop the compaction.
void PlanCompaction(DeleteRun& run, BbsList& list, int i) {
  int k = list.Entries[i]->CommentNo;
  int n = run.Blocks;
  if (k == 0 || k > n) return;
  int top = k;  // the last block still named, counting k
  for (int p = 1; p <= list.Count; ++p) {
    if (p == i) continue;
    int c = list.Entries[p]->CommentNo;
    if (c == k) return;
    if (c <= n && c > top) top = c;
  }
  n = top;
  std::vector<int> owners;  // of the last block
  for (int p = 1; p <= list.Count; ++p)
    if (p != i && list.Entries[p]->CommentNo == n) owners.push_back(p);
  if (k < n) {
    for (int owner : owners) {
      run.OldNumbers.try_emplace(list.Entries[owner].get(), static_cast<std::uint16_t>(n));
      list.Entries[owner]->CommentNo = static_cast<std::uint16_t>(k);
    }
    run.Source[k] = run.Source[n];
  }
  run.Blocks = n - 1;
}

void LeaveIndex(DeleteRun& run, BbsList& list, int i) {
  run.OldNumbers.erase(list.Entries[i].get());
  for (int p = i; p < list.Count; ++p) list.Entries[p] = std::move(list.Entries[p + 1]);
  list.Entries[list.Count].reset();
  --list.Count;
}

// The list as records, each owner the run renumbered still with the number
// on disk (`renumbered` false) or with its new one.
std::vector<BbsRecord> IndexRecords(const DeleteRun& run, const BbsList& list, bool renumbered) {
  std::vector<BbsRecord> records;
  for (int p = 1; p <= list.Count; ++p) {
    records.push_back(*list.Entries[p]);
    auto old = run.OldNumbers.find(list.Entries[p].get());
    if (!renumbered && old != run.OldNumbers.end()) records.back().CommentNo = old->second;
  }
  return records;
}

void RewriteIndex(const std::vector<BbsRecord>& records) {
  std::vector<const BbsRecord*> pointers;
  for (const BbsRecord& r : records) pointers.push_back(&r);
  platform::CheckIo(WriteIdxFile(IdxPath(), pointers), "DeleteEntry");
}

// A block only ever moves down (from the last place into a freed one), so
// copying in rising order reads every source before anything overwrites it;
// and a place that receives a block was a deleted entry's, so no entry on
// disk names it while it is written.
void MoveBlocks(const DeleteRun& run) {
  for (int k = 1; k <= run.Blocks; ++k) {
    if (run.Source[k] == k) continue;
    CommentBlock block;
    platform::CheckIo(ReadDatBlock(DatPath(), run.Source[k], block), "DeleteEntry");
    platform::CheckIo(WriteDatBlock(DatPath(), k, block), "DeleteEntry");
  }
}

// Two boards with byte-identical advertisements share one file; it goes
// only with the last entry that names it.
void DropAdvertisements(const DeleteRun& run, const BbsList& list) {
  for (std::uint32_t adId : run.AdIds) {
    bool named = false;
    for (int p = 1; p <= list.Count && !named; ++p) named = list.Entries[p]->AdId == adId;
    // The entry is gone either way; an advertisement that cannot be
    // removed (or is missing already) only takes disk space.
    if (!named) static_cast<void>(platform::FileDelete(AdFileName(platform::HomeDir(), adId)));
  }
}

}  // namespace

DeleteRun BeginDeletes() {
  DeleteRun run;
  if (platform::FileExists(DatPath())) platform::CheckIo(DatBlockCount(DatPath(), run.Blocks), "DeleteEntry");
  run.BlocksBefore = run.Blocks;
  run.Source.resize(static_cast<std::size_t>(run.Blocks) + 1);
  for (int k = 0; k <= run.Blocks; ++k) run.Source[k] = k;
  return run;
}

void DeleteInRun(DeleteRun& run, int i) {
  BbsList& list = TheList();
  if (i < 1 || i > list.Count) return;
  run.Any = true;
  session::WriteLog("BBS \"" + list.Entries[i]->Name.str() + "\" deleted.");
  LeaveView(list, i);
  std::uint32_t adId = list.Entries[i]->AdId;
  if (adId != 0 && std::find(run.AdIds.begin(), run.AdIds.end(), adId) == run.AdIds.end())
    run.AdIds.push_back(adId);
  PlanCompaction(run, list, i);
  LeaveIndex(run, list, i);
}

void PlanUnnamedBlocks(DeleteRun& run) {
  BbsList& list = TheList();
  std::set<int> named;
  for (int p = 1; p <= list.Count; ++p) {
    int c = list.Entries[p]->CommentNo;
    if (c >= 1 && c <= run.Blocks) named.insert(c);
  }
  const int kept = static_cast<int>(named.size());
  if (kept == run.Blocks) return;
  // Each named block beyond the ones kept moves down into a place no entry
  // names, the lowest first, as a delete moves its last block.
  int place = 1;
  for (int from : named) {
    if (from <= kept) continue;
    while (named.count(place) != 0) ++place;
    for (int p = 1; p <= list.Count; ++p) {
      if (list.Entries[p]->CommentNo != from) continue;
      run.OldNumbers.try_emplace(list.Entries[p].get(), static_cast<std::uint16_t>(from));
      list.Entries[p]->CommentNo = static_cast<std::uint16_t>(place);
    }
    run.Source[static_cast<std::size_t>(place)] = run.Source[static_cast<std::size_t>(from)];
    ++place;
  }
  run.Blocks = kept;
}

void FinishDeletes(DeleteRun& run) {
  if (!run.Any && run.Blocks == run.BlocksBefore) return;
  const BbsList& list = TheList();
  if (run.Any) RewriteIndex(IndexRecords(run, list, false));
  MoveBlocks(run);
  if (!run.OldNumbers.empty()) RewriteIndex(IndexRecords(run, list, true));
  if (run.Blocks < run.BlocksBefore) platform::CheckIo(TruncateDat(DatPath(), run.Blocks), "DeleteEntry");
  DropAdvertisements(run, list);
  run = DeleteRun{};
}

DeleteOutcome DeleteEntry(int i) {
  BbsList& list = TheList();
  DeleteOutcome outcome;
  if (i < 1 || i > list.Count) return outcome;
  outcome.Deleted = true;
  DeleteRun run = BeginDeletes();
  DeleteInRun(run, i);
  FinishDeletes(run);
  if (list.SearchMode && list.VisibleCount == 0) {
    ToggleView();
    outcome.SearchViewEmptied = true;
  }
  if (list.Count == 0) CreateDefaultList();
  return outcome;
}

}  // namespace store
