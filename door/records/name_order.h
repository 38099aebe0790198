// The order of the list by board name: the door sorts its list this way at
// a normal exit and before a download, and veldrix-list writes an imported
// list in the same order.
#pragma once

#include <cstddef>
#include <vector>

#include "door/records/bbs_record.h"

namespace store {

// The positions of `records` in name order. The names are compared a..z as
// upper case over the shorter name's length, so a name that is a prefix of
// another keeps its place, as do equal names. The order is that of the
// door's bubble sort itself (its comparison ends early once a pass has
// exchanged a pair), so a list sorted here matches a list sorted there.
std::vector<std::size_t> NameOrder(const std::vector<const BbsRecord*>& records);

}  // namespace store
