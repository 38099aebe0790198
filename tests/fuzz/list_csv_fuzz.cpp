// veldrix-list's CSV reader on any file an import may be given.
#include <cstdint>
#include <string>

#include "tests/fuzz/list_export_fuzz.h"
#include "tools/list/board_csv.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  listtool::IncomingList list = listtool::ReadListCsv(std::string(reinterpret_cast<const char*>(data), size));
  if (!list.Error.empty()) return 0;
  listtool::ListSnapshot accepted = fuzz::Accepted(list);
  fuzz::SameBoards(accepted, listtool::ReadListCsv(listtool::ListCsv(accepted)), false);
  return 0;
}
