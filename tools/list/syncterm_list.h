// A SyncTERM dialing directory (its list file, syncterm.lst): an INI file
// with one section per board, named after the board, that dials the
// board's phone number through SyncTERM's modem connection.
#pragma once

#include <string>

#include "tools/list/list_snapshot.h"

namespace listtool {

std::string SyncTermList(const ListSnapshot& snapshot);

}  // namespace listtool
