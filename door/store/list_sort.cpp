#include "door/store/list_sort.h"

#include <memory>
#include <vector>

#include "door/records/name_order.h"
#include "door/store/list_store.h"

namespace store {

void MarkUnsorted() { TheList().NeedsSort = true; }

void SortList() {
  BbsList& list = TheList();
  std::vector<const BbsRecord*> records;
  for (int p = 1; p <= list.Count; ++p) records.push_back(list.Entries[p].get());
  const std::vector<std::size_t> order = NameOrder(records);
  std::vector<std::unique_ptr<BbsRecord>> sorted;
  for (std::size_t k : order) sorted.push_back(std::move(list.Entries[k + 1]));
  for (std::size_t k = 0; k < sorted.size(); ++k) list.Entries[k + 1] = std::move(sorted[k]);
  list.NeedsSort = false;
  WriteList();
}

}  // namespace store
