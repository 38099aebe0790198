// upgrade04: repairs a 0.03 list so that every entry owns its own comment
// block: the first entry naming a block keeps it, later ones and entries
// naming a block past the end of VELDRIX.DAT get an unclaimed or a new
// empty block. Only CommentNo values change and VELDRIX.DAT only grows; a
// consistent list is left byte for byte as it was. Works in the current
// directory.
#pragma once

#include <cstdint>
#include <vector>

namespace upgrade {

// The repaired CommentNo of each record, given the old ones and the number
// of blocks in VELDRIX.DAT.
std::vector<std::uint16_t> RepairCommentNumbers(const std::vector<std::uint16_t>& numbers,
                                                int blocks);

// The whole program; returns the exit code (0 done, 1 without VELDRIX.IDX).
// File errors end through platform::RunError.
int RunUpgrade04();

}  // namespace upgrade
