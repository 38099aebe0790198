#include "door/store/list_sort.h"

#include <algorithm>

#include "door/store/list_store.h"

namespace store {

namespace {

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// One comparison of neighbours. Once a pass has exchanged a pair, equal
// characters end the comparison early; the next pass looks again, and only
// a pass without exchanges (which compares fully) ends the sort.
bool ExchangePair(const BbsRecord& a, const BbsRecord& b, bool swapped) {
  std::size_t m = std::min(a.Name.size(), b.Name.size());
  for (std::size_t j = 0; j < m; ++j) {
    unsigned char ca = static_cast<unsigned char>(Upper(a.Name[j]));
    unsigned char cb = static_cast<unsigned char>(Upper(b.Name[j]));
    if (ca > cb) return true;
    if (ca < cb || swapped) return false;
  }
  return false;
}

}  // namespace

void MarkUnsorted() { TheList().NeedsSort = true; }

void SortList() {
  BbsList& list = TheList();
  bool swapped = true;
  while (swapped) {
    swapped = false;
    for (int p = 1; p < list.Count; ++p) {
      if (ExchangePair(*list.Entries[p], *list.Entries[p + 1], swapped)) {
        std::swap(list.Entries[p], list.Entries[p + 1]);
        swapped = true;
      }
    }
  }
  list.NeedsSort = false;
  WriteList();
}

}  // namespace store
