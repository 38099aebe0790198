// Deleting one entry: the view, its advertisement, its comment block and
// its record, with both list files compacted so that no gap remains.
#pragma once

namespace store {

struct DeleteOutcome {
  bool Deleted = false;            // i named an entry
  bool SearchViewEmptied = false;  // the search view lost its last line: the full list is shown
};

// Deletes the entry at list position i (1..Count). The last comment block
// moves into the freed block's place, so block numbers stay 1..n; an empty
// search view returns to the full list; an empty list gets the default
// entries. The caller draws what the change needs (the title line in place
// of the search-mode line after an emptied view).
DeleteOutcome DeleteEntry(int i);

}  // namespace store
