// VELDRIX.IDX and VELDRIX.DAT as a session finds them: the list is loaded,
// every comment read, the list sorted and rewritten, an entry deleted. The
// first two input bytes split the rest between the two files.
#include <cstdint>

#include "door/context/door_session.h"
#include "door/store/list_delete.h"
#include "door/store/list_sort.h"
#include "door/store/list_store.h"
#include "tests/fuzz/fuzz_home.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  std::size_t split = (static_cast<std::size_t>(data[0]) << 8 | data[1]) % (size - 1);
  fuzz::FuzzHome home;
  session::TheSession().LocalSession = true;
  home.Write("VELDRIX.IDX", fuzz::Bytes(data + 2, split));
  home.Write("VELDRIX.DAT", fuzz::Bytes(data + 2 + split, size - 2 - split));
  store::LoadList();
  store::BbsList& list = store::TheList();
  for (int i = 1; i <= list.Count; ++i) store::ReadComment(i);
  list.NeedsSort = true;
  store::SortList();
  store::DeleteEntry(1 + data[0] % list.Count);
  store::LoadList();
  return 0;
}
