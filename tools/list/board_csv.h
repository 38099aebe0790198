// The CSV export (RFC 4180, UTF-8): a header row, then one row per board,
// the five comment lines as five columns, no advertisement bytes.
#pragma once

#include <string>
#include <vector>

#include "tools/list/incoming_board.h"
#include "tools/list/list_snapshot.h"

namespace listtool {

std::string ListCsv(const ListSnapshot& snapshot);

// Reads a CSV export: columns found by their header names (in any order,
// unknown ones ignored), quoted fields with embedded quotes and line ends,
// CR LF or LF, a byte-order mark at the start.
IncomingList ReadListCsv(const std::string& text);

// The column names, in the order ListCsv writes them.
const std::vector<std::string>& CsvColumns();

}  // namespace listtool
