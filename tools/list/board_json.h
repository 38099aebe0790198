// The JSON export of the list (schema in docs): one document with the
// format's name and version, the exporting board's name, the export time
// and one object per board, its ad's bytes in base64.
#pragma once

#include <string>

#include "tools/list/incoming_board.h"
#include "tools/list/list_snapshot.h"

namespace listtool {

constexpr const char* kJsonFormat = "veldrix-list";
constexpr int kJsonVersion = 1;

// `exported` is the export time as ISO 8601 local time.
std::string ListJson(const ListSnapshot& snapshot, const std::string& exported);

// Reads a document ListJson wrote (here or on another board); every board
// checked value by value.
IncomingList ReadListJson(const std::string& text);

}  // namespace listtool
