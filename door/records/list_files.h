// Record access by position in VELDRIX.IDX (226-byte BbsRecords) and
// VELDRIX.DAT (375-byte CommentBlocks). Every call opens the file, works
// and closes it again, because several nodes share the home directory.
// Results are run-time fault codes (0 = success).
#pragma once

#include <string>
#include <vector>

#include "door/records/bbs_record.h"

namespace store {

inline const char* const kIdxName = "VELDRIX.IDX";
inline const char* const kDatName = "VELDRIX.DAT";

// Whole records in the file; a truncated tail does not count.
// A missing file has 0 records (and returns 0).
int IdxRecordCount(const std::string& idxPath, int& count);
int ReadIdxRecord(const std::string& idxPath, int position, BbsRecord& record);
int ReadIdxBytes(const std::string& idxPath, int position, RecordBytes& bytes);
// Position Count+1 appends; the file is created when missing.
int WriteIdxRecord(const std::string& idxPath, int position, const BbsRecord& record);
// Reads up to `limit` whole records from the start of the file.
int ReadIdxRecords(const std::string& idxPath, int limit, std::vector<BbsRecord>& records);
// Replaces the file's contents (temporary file + rename).
int WriteIdxFile(const std::string& idxPath, const std::vector<const BbsRecord*>& records);

int DatBlockCount(const std::string& datPath, int& count);
int ReadDatBlock(const std::string& datPath, int number, CommentBlock& block);
int ReadDatBytes(const std::string& datPath, int number, CommentBytes& bytes);
int WriteDatBlock(const std::string& datPath, int number, const CommentBlock& block);
// Blocks first, first + 1, ... in one write (many new blocks at the end).
int WriteDatBlocks(const std::string& datPath, int first, const std::vector<CommentBlock>& blocks);
// Cuts the file after `count` blocks.
int TruncateDat(const std::string& datPath, int count);
int TruncateIdx(const std::string& idxPath, int count);

}  // namespace store
