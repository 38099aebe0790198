#include "door/store/list_store.h"

#include <vector>

#include "door/records/list_files.h"
#include "door/store/default_list.h"
#include "door/store/list_view.h"
#include "door/store/store_start.h"
#include "platform/dos_file.h"
#include "platform/environment.h"
#include "platform/termination.h"

namespace store {

namespace {

StoreState state;

// The number of comment blocks, creating VELDRIX.DAT empty when missing.
int DatBlocks(const char* where) {
  if (!platform::FileExists(DatPath())) CreateEmptyFile(DatPath(), where);
  int blocks = 0;
  platform::CheckIo(DatBlockCount(DatPath(), blocks), where);
  return blocks;
}

// The number for a new block: one past the file, or past that while an
// entry still holds the number (the file was cut short during the session).
std::uint16_t FreeBlockNumber(const BbsList& list, int blocks) {
  int number = blocks + 1;
  for (bool held = true; held;) {
    held = false;
    for (int p = 1; p <= list.Count && !held; ++p) held = list.Entries[p]->CommentNo == number;
    if (held) ++number;
  }
  return static_cast<std::uint16_t>(number);
}

// Whether another entry names entry i's comment block.
bool BlockShared(const BbsList& list, int i) {
  for (int p = 1; p <= list.Count; ++p)
    if (p != i && list.Entries[p]->CommentNo == list.Entries[i]->CommentNo) return true;
  return false;
}

}  // namespace

StoreState& TheStore() { return state; }
BbsList& TheList() { return state.List; }

void ResetStore() { state = StoreState{}; }

void ResetSearch(std::uint8_t fields) {
  state.SearchText.clear();
  state.DaysBack = 0;
  state.SearchFields = fields;
  state.List.SearchMode = false;
}

void SetFilterWords(const std::vector<std::string>& words) {
  state.FilterListCount = 0;
  for (const std::string& word : words) {
    if (state.FilterListCount == kMaxFilterWords) break;
    state.FilterList[static_cast<std::size_t>(state.FilterListCount++)] = word;
  }
}

void SetLastVisit(std::int32_t day) { state.LastVisit = day; }

void UsePhoneMask(const std::string& phoneMask) { state.PhoneWidth = PhoneWidthFor(phoneMask); }

std::string IdxPath() { return platform::HomeDir() + kIdxName; }
std::string DatPath() { return platform::HomeDir() + kDatName; }

void CreateEmptyFile(const std::string& path, const char* where) {
  platform::DosFile file;
  platform::CheckIo(platform::FileCreate(file, path), where);
  platform::CheckIo(platform::FileClose(file), where);
}

bool LoadList() {
  BbsList& list = state.List;
  bool created = !platform::FileExists(IdxPath());
  if (created) {
    CreateEmptyFile(IdxPath(), "LoadList");
    CreateEmptyFile(DatPath(), "LoadList");
  }
  // A rewrite killed in an earlier session left its temporary file behind;
  // it goes now rather than at the next rewrite, which may be far off.
  platform::RemoveStaleTemporaries(IdxPath());
  std::vector<BbsRecord> records;
  platform::CheckIo(ReadIdxRecords(IdxPath(), kMaxEntries, records), "LoadList");
  for (auto& entry : list.Entries) entry.reset();
  list.Count = static_cast<int>(records.size());
  list.VisibleCount = list.Count;
  // A number beyond VELDRIX.DAT (a file cut short or lost) names no
  // comment; left standing, it would be the number the next new block gets,
  // and its entry would show another board's comment. It is cleared, and on
  // disk too, so no later save hands the number out twice.
  int blocks = 0;
  if (platform::FileExists(DatPath())) platform::CheckIo(DatBlockCount(DatPath(), blocks), "LoadList");
  bool cleared = false;
  for (int i = 1; i <= list.Count; ++i) {
    list.View[i] = static_cast<std::uint16_t>(i);
    list.Entries[i] = std::make_unique<BbsRecord>(records[i - 1]);
    if (list.Entries[i]->Created == 0) list.Entries[i]->Created = list.Entries[i]->Verified;
    if (list.Entries[i]->CommentNo > blocks) {
      list.Entries[i]->CommentNo = 0;
      cleared = true;
    }
  }
  if (cleared) WriteList();
  if (list.Count == 0) CreateDefaultList();
  return created;
}

void ReadComment(int i) {
  BbsList& list = state.List;
  if (i < 1 || i > list.Count) return;
  BbsRecord& entry = *list.Entries[i];
  int blocks = DatBlocks("ReadComment");
  if (entry.CommentNo >= 1 && entry.CommentNo <= blocks) {
    platform::CheckIo(ReadDatBlock(DatPath(), entry.CommentNo, list.Comment), "ReadComment");
  } else {
    list.Comment = CommentBlock{};
    entry.CommentNo = 0;
  }
}

void SaveEntry(int i) {
  BbsList& list = state.List;
  if (i < 1 || i > list.Count) return;
  BbsRecord& entry = *list.Entries[i];
  const int blocks = DatBlocks("SaveEntry");
  int records = 0;
  platform::CheckIo(IdxRecordCount(IdxPath(), records), "SaveEntry");
  // A number beyond the file points at no block, and an entry not yet on
  // disk owns none: the comment is appended anew rather than written past
  // the end (a gap) or over a block another board may own.
  bool newBlock = entry.CommentNo == 0 || entry.CommentNo > blocks || i > records;
  CommentBytes commentOnDisk{};
  RecordBytes recordOnDisk{};
  bool commentChanged = true, recordChanged = true;
  if (!newBlock) {
    platform::CheckIo(ReadDatBytes(DatPath(), entry.CommentNo, commentOnDisk), "SaveEntry");
    platform::CheckIo(ReadIdxBytes(IdxPath(), i, recordOnDisk), "SaveEntry");
    commentChanged = commentOnDisk != EncodeComment(list.Comment);
    recordChanged = recordOnDisk != EncodeRecord(entry);
    // A list may hold two boards on one block (a delete killed half-way
    // could leave that); a new comment for one of them goes into a block of
    // its own instead of replacing the other's.
    newBlock = commentChanged && BlockShared(list, i);
  }
  if (newBlock) {
    entry.CommentNo = 0;
    entry.CommentNo = FreeBlockNumber(list, blocks);
    platform::CheckIo(WriteDatBlock(DatPath(), entry.CommentNo, list.Comment), "SaveEntry");
    platform::CheckIo(WriteIdxRecord(IdxPath(), i, entry), "SaveEntry");
    return;
  }
  if (!commentChanged) {
    if (recordChanged) platform::CheckIo(WriteIdxRecord(IdxPath(), i, entry), "SaveEntry");
    return;
  }
  if (!recordChanged) {
    platform::CheckIo(WriteDatBlock(DatPath(), entry.CommentNo, list.Comment), "SaveEntry");
    return;
  }
  // Both change. Written one after the other in place, a kill between the
  // two writes would leave the new comment under the old record. So the
  // record is switched to a copy of the new comment in a spare block at the
  // end, the entry's own block rewritten while nothing names it, the record
  // switched back and the spare cut off: each write changes one thing, and
  // the files end byte for byte as the two writes would have left them.
  BbsRecord switched = entry;
  switched.CommentNo = FreeBlockNumber(list, blocks);
  platform::CheckIo(WriteDatBlock(DatPath(), switched.CommentNo, list.Comment), "SaveEntry");
  platform::CheckIo(WriteIdxRecord(IdxPath(), i, switched), "SaveEntry");
  platform::CheckIo(WriteDatBlock(DatPath(), entry.CommentNo, list.Comment), "SaveEntry");
  platform::CheckIo(WriteIdxRecord(IdxPath(), i, entry), "SaveEntry");
  platform::CheckIo(TruncateDat(DatPath(), blocks), "SaveEntry");
}

void WriteList() {
  const BbsList& list = state.List;
  std::vector<const BbsRecord*> records;
  for (int i = 1; i <= list.Count; ++i) records.push_back(list.Entries[i].get());
  platform::CheckIo(WriteIdxFile(IdxPath(), records), "WriteList");
}

bool AppendEntry(const BbsRecord& record) {
  BbsList& list = state.List;
  if (list.Count >= kMaxEntries) return false;
  ++list.Count;
  list.Entries[list.Count] = std::make_unique<BbsRecord>(record);
  return true;
}

int OpenNewEntry(const BbsRecord& record) {
  if (!AppendEntry(record)) return 0;
  BbsList& list = state.List;
  list.View[static_cast<std::size_t>(list.Count)] = static_cast<std::uint16_t>(list.Count);
  list.Comment = CommentBlock{};
  return list.Count;
}

void DropNewEntry() {
  BbsList& list = state.List;
  if (list.Count < 1) return;
  list.Entries[static_cast<std::size_t>(list.Count)].reset();
  --list.Count;
}

void KeepNewEntry() {
  if (!state.List.SearchMode) ++state.List.VisibleCount;
}

void RestoreEntry(int i, const BbsRecord& record, const CommentBlock& comment) {
  BbsList& list = state.List;
  if (i < 1 || i > list.Count) return;
  *list.Entries[static_cast<std::size_t>(i)] = record;
  list.Comment = comment;
}

void SetCommentLine(int n, const std::string& text) {
  if (n < 1 || n > kCommentLines) return;
  state.List.Comment.Lines[static_cast<std::size_t>(n - 1)] = text;
}

void ReleaseEntries() {
  for (auto& entry : state.List.Entries) entry.reset();
}

void ReloadList() {
  const bool searching = state.List.SearchMode;
  LoadList();
  if (searching) {
    state.List.SearchMode = false;
    ToggleView();
  }
}

}  // namespace store
