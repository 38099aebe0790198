// The list of boards in memory and the operations that keep VELDRIX.IDX and
// VELDRIX.DAT in step with it. Every operation opens the file it needs, does
// its work and closes it again: several nodes share the home directory, and
// the files must be complete whenever no operation runs (an external program
// may read them). A file error that is not handled here ends the door as a
// run-time fault.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "door/records/bbs_record.h"

namespace store {

constexpr int kMaxFilterWords = 20;
constexpr std::size_t kFilterWordLength = 30;

struct StoreState {
  bool operator==(const StoreState&) const = default;
  BbsList List;
  std::array<std::string, kMaxFilterWords> FilterList;  // upper case
  int FilterListCount = 0;
  std::int32_t LastVisit = 0;  // the caller's previous visit (today for a newcomer)
  int PhoneWidth = 14;         // the phone column of the list screens
  std::string SearchText;      // upper case
  std::uint8_t SearchFields = 1;  // bit 0 Name, 1 Phone, 2 Location, 3 Software, 4 SysOp
  int DaysBack = 0;               // 0 = text search, else entries created that recently
};

StoreState& TheStore();
BbsList& TheList();
void ResetStore();  // releases every entry and clears the state

// No search: the full list is shown, no search text or day count, and the
// fields a search looks in preset to `fields`.
void ResetSearch(std::uint8_t fields);
// The session's start-up hands the store what the list screens need.
void SetFilterWords(const std::vector<std::string>& words);  // upper case, at most 20
void SetLastVisit(std::int32_t day);
void UsePhoneMask(const std::string& phoneMask);  // sets the phone column's width

std::string IdxPath();  // HomeDir + "VELDRIX.IDX"
std::string DatPath();  // HomeDir + "VELDRIX.DAT"

// Creates (or empties) a file; a failure is a run-time fault.
void CreateEmptyFile(const std::string& path, const char* where);

// Reads up to 500 records of VELDRIX.IDX into the list (a missing file
// creates both list files empty; an empty list gets the default entries).
// The view becomes the whole list; SearchMode is left as it was. True when
// VELDRIX.IDX was missing and the list files were created.
bool LoadList();

// Reads entry i's comment block into the list's Comment, or clears it (and
// the entry's CommentNo in memory) when the entry has no block on disk.
void ReadComment(int i);

// Writes the list's Comment as entry i's block (a new block at the end of
// VELDRIX.DAT when the entry has none yet) and entry i as record i, in an
// order that survives a kill at any moment: the files then hold the entry as
// it was or as it is now (a new entry: the list without it, and perhaps a
// block at the end that no entry names), never a record with a comment that
// is not its own. A new comment for a block that another entry also names
// goes into a new block, so the other keeps its comment.
void SaveEntry(int i);

// Rewrites VELDRIX.IDX with entries 1..Count through a temporary file and a
// rename, so a crash or a kill while it runs leaves the old list whole.
void WriteList();

// Puts a copy of the record at position Count + 1 (false when the list is
// full); the view is left to the caller.
bool AppendEntry(const BbsRecord& record);

// A board being added: the record goes in at position Count + 1 and into
// the view at that place, and the working comment is emptied, so the entry
// editor can fill it in where every other entry is edited. Gives the
// position, or 0 when the list is full.
int OpenNewEntry(const BbsRecord& record);
// The add was given up: the entry OpenNewEntry put at Count goes again.
void DropNewEntry();
// The add was kept: the full list shows the new entry at once, a search
// view only once the search has stopped.
void KeepNewEntry();

// An abandoned edit: entry i and the working comment as they were before.
void RestoreEntry(int i, const BbsRecord& record, const CommentBlock& comment);
// Line n (1..5) of the working comment.
void SetCommentLine(int n, const std::string& text);

// While a child program runs the entries' memory is given back; ReloadList
// reads them again afterwards.
void ReleaseEntries();
// LoadList again after a child program (which may have changed the files),
// a search view rebuilt from the current search.
void ReloadList();

}  // namespace store
