// The nine list entries a good-bye screen shows, read from VELDRIX.IDX.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "door/records/bbs_record.h"

namespace exitart {

constexpr int kEntryCount = 9;
using Entries = std::array<store::BbsRecord, kEntryCount>;  // entries 1-9 at [0]..[8]

// Nine distinct record numbers from 1..n (n > 9), ascending.
std::vector<int> DrawRecordNumbers(int n);

// Fills the entries from the file: nine records drawn at random, in file
// order, or all records when there are nine or fewer (the rest stay zero).
// A run-time fault code (0 = success).
int LoadEntries(const std::string& idxPath, Entries& entries);

}  // namespace exitart
