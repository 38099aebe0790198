// upgrade03: turns the one-file list of release 0.02 (601-byte records
// holding a board and its comments together) into VELDRIX.IDX and
// VELDRIX.DAT, keeping the old file as DAT.OLD. Works in the current
// directory.
#pragma once

#include <array>
#include <cstdint>

#include "door/records/bbs_record.h"

namespace upgrade {

constexpr int kOldRecordBytes = 601;

struct ConvertedEntry {
  store::BbsRecord record;
  store::CommentBytes comment;
};

// Old record `number` (1-based) as a new record and its comment block.
ConvertedEntry ConvertOldRecord(const std::uint8_t* old, int number);

// The whole program; returns the exit code (0 after a conversion, 1 when
// nothing was done). Other file errors end through platform::RunError.
int RunUpgrade03();

}  // namespace upgrade
