// Sorting the list by name at a normal exit (and before a download).
#pragma once

namespace store {

// The order changed (an entry added or renamed): the list is sorted and
// rewritten at a normal exit.
void MarkUnsorted();

// Sorts the entries in name order (store::NameOrder: a..z compared as upper
// case over the shorter name's length, so a name that is a prefix of
// another stays where it is), clears NeedsSort and rewrites VELDRIX.IDX.
// The view is not rebuilt.
void SortList();

}  // namespace store
