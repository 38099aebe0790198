#include "door/records/name_order.h"

#include <algorithm>
#include <numeric>
#include <utility>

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

std::vector<std::size_t> NameOrder(const std::vector<const BbsRecord*>& records) {
  std::vector<std::size_t> order(records.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  bool swapped = true;
  while (swapped) {
    swapped = false;
    for (std::size_t p = 0; p + 1 < order.size(); ++p) {
      if (ExchangePair(*records[order[p]], *records[order[p + 1]], swapped)) {
        std::swap(order[p], order[p + 1]);
        swapped = true;
      }
    }
  }
  return order;
}

}  // namespace store
