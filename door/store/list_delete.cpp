#include "door/store/list_delete.h"

#include <vector>

#include "door/session/activity_log.h"
#include "door/store/default_list.h"
#include "door/store/hex_id.h"
#include "door/store/list_files.h"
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

// Two boards with byte-identical advertisements share one file; it goes
// only with the last entry that names it.
void DropAdvertisement(const BbsList& list, int i) {
  std::uint32_t adId = list.Entries[i]->AdId;
  if (adId == 0) return;
  for (int p = 1; p <= list.Count; ++p)
    if (p != i && list.Entries[p]->AdId == adId) return;
  platform::FileDelete(AdFileName(platform::HomeDir(), adId));
}

// The deleted entry's block k is refilled with the last block n, whose
// owner is renumbered. The block is written to its new place and the owner's
// record updated before the file is cut, so a crash in between leaves every
// surviving comment readable.
void CompactComments(BbsList& list, int i, int k) {
  if (!platform::FileExists(DatPath())) return;
  int n = 0;
  platform::CheckIo(DatBlockCount(DatPath(), n), "DeleteEntry");
  if (k == 0 || k > n) return;
  if (k < n) {
    int owner = 0;
    for (int p = 1; p <= list.Count && owner == 0; ++p)
      if (p != i && list.Entries[p]->CommentNo == n) owner = p;
    // A last block that no entry claims is left alone rather than guessed at.
    if (owner == 0) return;
    CommentBlock moved;
    platform::CheckIo(ReadDatBlock(DatPath(), n, moved), "DeleteEntry");
    platform::CheckIo(WriteDatBlock(DatPath(), k, moved), "DeleteEntry");
    list.Entries[owner]->CommentNo = static_cast<std::uint16_t>(k);
    platform::CheckIo(WriteIdxRecord(IdxPath(), owner, *list.Entries[owner]), "DeleteEntry");
  }
  platform::CheckIo(TruncateDat(DatPath(), n - 1), "DeleteEntry");
}

void CompactIndex(BbsList& list, int i) {
  std::vector<const BbsRecord*> moved;
  for (int p = i; p < list.Count; ++p) {
    list.Entries[p] = std::move(list.Entries[p + 1]);
    moved.push_back(list.Entries[p].get());
  }
  list.Entries[list.Count].reset();
  platform::CheckIo(WriteIdxRecords(IdxPath(), i, moved), "DeleteEntry");
  platform::CheckIo(TruncateIdx(IdxPath(), list.Count - 1), "DeleteEntry");
  --list.Count;
}

}  // namespace

DeleteOutcome DeleteEntry(int i) {
  BbsList& list = TheList();
  DeleteOutcome outcome;
  if (i < 1 || i > list.Count) return outcome;
  outcome.Deleted = true;
  int k = list.Entries[i]->CommentNo;
  session::WriteLog("BBS \"" + list.Entries[i]->Name.str() + "\" deleted.");
  LeaveView(list, i);
  DropAdvertisement(list, i);
  CompactComments(list, i, k);
  CompactIndex(list, i);
  if (list.SearchMode && list.VisibleCount == 0) {
    ToggleView();
    outcome.SearchViewEmptied = true;
  }
  if (list.Count == 0) CreateDefaultList();
  return outcome;
}

}  // namespace store
