// veldrix-list's JSON reader on any document an import may be given.
#include <cstdint>
#include <string>

#include "tests/fuzz/list_export_fuzz.h"
#include "tools/list/board_json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  listtool::IncomingList list = listtool::ReadListJson(std::string(reinterpret_cast<const char*>(data), size));
  if (!list.Error.empty()) return 0;
  listtool::ListSnapshot accepted = fuzz::Accepted(list);
  fuzz::SameBoards(accepted, listtool::ReadListJson(listtool::ListJson(accepted, "1996-03-12T12:00:00")), true);
  return 0;
}
