// The browser's view of the list: every entry, or the entries that match
// the current search (text in chosen fields, or created within DaysBack days).
#pragma once

#include "door/store/bbs_record.h"

namespace store {

// Switches between the full list and the search view built from
// SearchText, SearchFields and DaysBack.
void ToggleView();

// Whether the entry matches the current search.
bool MatchesSearch(const BbsRecord& entry);

// The text as the search compares it: a..z upper-cased, nothing else changed.
std::string SearchUpper(std::string text);

}  // namespace store
