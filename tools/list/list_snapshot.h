// The list as its files hold it, read once for a command: the records of
// VELDRIX.IDX (at most 500, as the door loads them), the comment blocks of
// VELDRIX.DAT, the advertisement files the records name, and the board's
// own name from VELDRIX.CFG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "door/records/bbs_record.h"

namespace listtool {

struct ListBoard {
  store::BbsRecord Record;    // as stored (CommentNo is the number on disk)
  store::CommentBlock Comment;  // empty when the board names no block in the file
  bool HasAd = false;  // Record.AdId names a file under DATA/ and it was read
  std::string Ad;      // that file's bytes
};

struct ListSnapshot {
  std::vector<ListBoard> Boards;
  int Records = 0;        // whole records in VELDRIX.IDX (may be above 500)
  bool PartialRecord = false;  // VELDRIX.IDX ends in part of a record
  int Blocks = 0;         // whole blocks in VELDRIX.DAT
  bool PartialBlock = false;
  std::vector<store::CommentBlock> AllBlocks;  // every whole block, 1..Blocks
  std::string BbsName;    // from VELDRIX.CFG; "" without one
};

// Reads the list under `home` (with a trailing '/'); the ad files only with
// `withAds`. Returns a run-time fault code (0 = success); missing list files
// are an empty list.
int ReadSnapshot(const std::string& home, bool withAds, ListSnapshot& snapshot);

// The day a board was added, as the door shows it: a record without one
// takes its Verified day when loaded.
std::int32_t CreatedDay(const store::BbsRecord& record);

std::string IdxPathIn(const std::string& home);
std::string DatPathIn(const std::string& home);

}  // namespace listtool
